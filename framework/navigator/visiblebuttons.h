// The record navigator's buttons: their indexes, default hints, and the set
// of buttons that exist on a navigator (TVisibleButtons).
//
//   nav->VisibleButtons().Set(snbDelete, false);   // the navigator re-lays out
//   {
//       TVisibleButtons::Updating u(nav->VisibleButtons());  // one re-layout for several
//       ...
//   }
#pragma once

#include <QString>
#include <functional>

enum TswEventButton {
    snbFirst = 0,
    snbPrior,
    snbPageUp,
    snbPageDn,
    snbNext,
    snbLast,
    snbInsert,
    snbDelete,
    snbEdit,
    snbPost,
    snbCancel,
    snbRefresh,
    snbSearch,
};
constexpr int kNavButtonCount = 13;

enum TswOrientation { snboHorizontal, snboVertical };

// "First record" ... "Search".
QString DefaultButtonHint(TswEventButton button);
// "snbFirst" ... "snbSearch": the flag's name, also the button's object name.
QString ButtonFlagName(TswEventButton button);
// "HKWDBN_FIRST" ... "HKWDBN_SEARCH": the name of the button's picture.
QString ButtonResourceName(TswEventButton button);

class TVisibleButtons {
public:
    // All buttons but Page Up and Page Down.
    TVisibleButtons();

    bool Get(int index) const;
    void Set(int index, bool visible);
    bool operator[](int index) const { return Get(index); }
    quint16 Bits() const { return bits_; }
    void SetBits(quint16 bits);
    void Assign(const TVisibleButtons& other) { SetBits(other.bits_); }

    // Told after every change made while not updating.
    void SetOwnerNotify(std::function<void()> notify) { notify_ = std::move(notify); }

    void BeginUpdate() { ++updating_; }
    void EndUpdate();

    class Updating {
    public:
        explicit Updating(TVisibleButtons& b) : b_(b) { b_.BeginUpdate(); }
        ~Updating() { b_.EndUpdate(); }

    private:
        TVisibleButtons& b_;
    };

private:
    void Changed();
    quint16 bits_;
    int updating_ = 0;
    bool pending_ = false;
    std::function<void()> notify_;
};
