/*
 * Maps each navigator button index to its flag name, hint and picture name through one table, and
 * keeps the visible set as one bit per index. Set and SetBits call Changed only when a bit really
 * changes; Changed tells the owner at once, or, while updates are open, marks the change pending
 * so the final EndUpdate sends a single notice.
 */
#include "framework/navigator/visiblebuttons.h"

namespace {

struct ButtonText {
    const char* flag;
    const char* hint;
    const char* resource;
};

// Each lookup indexes this table by the enum's value, so the rows must follow the TswEventButton
// order.
constexpr ButtonText kButtons[kNavButtonCount] = {
    {"snbFirst", "First record", "FIRST"},     {"snbPrior", "Prior record", "PRIOR"},
    {"snbPageUp", "Page Up", "PAGEUP"},        {"snbPageDn", "Page Down", "PAGEDN"},
    {"snbNext", "Next record", "NEXT"},        {"snbLast", "Last record", "LAST"},
    {"snbInsert", "Insert record", "INSERT"},  {"snbDelete", "Delete record", "DELETE"},
    {"snbEdit", "Edit record", "EDIT"},        {"snbPost", "Save changes", "POST"},
    {"snbCancel", "Cancel changes", "CANCEL"}, {"snbRefresh", "Refresh data", "REFRESH"},
    {"snbSearch", "Search", "SEARCH"},
};

// One bit per button: for 13 buttons, (1 << 13) - 1 = 0x1FFF.
constexpr quint16 kAllButtons = (1u << kNavButtonCount) - 1;

bool Valid(int index) { return index >= 0 && index < kNavButtonCount; }

}  // namespace

QString DefaultButtonHint(TswEventButton button) {
    return Valid(button) ? QString::fromLatin1(kButtons[button].hint) : QString();
}

QString ButtonFlagName(TswEventButton button) {
    return Valid(button) ? QString::fromLatin1(kButtons[button].flag) : QString();
}

QString ButtonResourceName(TswEventButton button) {
    return Valid(button)
               ? QStringLiteral("HKWDBN_%1").arg(QString::fromLatin1(kButtons[button].resource))
               : QString();
}

// 0x1FFF without bits 2 and 3 (Page Up, Page Down) gives 0x1FF3.
TVisibleButtons::TVisibleButtons()
    : bits_(kAllButtons & ~((1u << snbPageUp) | (1u << snbPageDn))) {}

bool TVisibleButtons::Get(int index) const { return Valid(index) && (bits_ >> index) & 1u; }

void TVisibleButtons::Set(int index, bool visible) {
    if (!Valid(index) || Get(index) == visible) return;
    if (visible)
        bits_ |= quint16(1u << index);
    else
        bits_ &= quint16(~(1u << index));
    Changed();
}

void TVisibleButtons::SetBits(quint16 bits) {
    // Bits above the last button are dropped, so Bits() reports only existing buttons.
    bits &= kAllButtons;
    if (bits == bits_) return;
    bits_ = bits;
    Changed();
}

void TVisibleButtons::Changed() {
    if (updating_ > 0) {
        pending_ = true;
        return;
    }
    if (notify_) notify_();
}

void TVisibleButtons::EndUpdate() {
    // An EndUpdate with no open update is ignored; only the call that brings the count to zero
    // sends the pending notice.
    if (updating_ > 0 && --updating_ == 0 && pending_) {
        pending_ = false;
        if (notify_) notify_();
    }
}
