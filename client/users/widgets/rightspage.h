// TRightsPage: the event tree of a rights page with its "Grant/Revoke",
// "Add All" and "Delete All" buttons, over the TRightsEditor of the user or
// group the page shows. The users and the groups windows both use it.
//
//   TRightsPage page(ui.tvRights, ui.sbGrantRevoke, ui.sbAddAll, ui.sbDeleteAll, this);
//   page.SetRights(canGrant, canRevoke);
//   page.Show(std::make_unique<TRightsEditor>(db, TRightsEditor::User, code, audit), db, true);
#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

class QPushButton;
class TEventTree;
class THdbc;
class TRightsEditor;

class TRightsPage : public QObject {
    Q_OBJECT
public:
    TRightsPage(TEventTree* tree, QPushButton* grantRevoke, QPushButton* addAll,
                QPushButton* deleteAll, QObject* parent = nullptr);
    ~TRightsPage() override;

    void SetRights(bool canGrant, bool canRevoke);
    // Rebuilds the tree for the holder; with markRows every event the holder
    // has a row for (whatever its allow) starts with state image 1.
    void Show(std::unique_ptr<TRightsEditor> rights, THdbc& db, bool markRows);
    // Forgets the holder: the buttons hide.
    void Clear();
    TRightsEditor* Rights() const { return rights_.get(); }
    bool Granted() const { return granted_; }

    void CurrentEventChanged();
    void sbGrantRevokeClick();
    void sbAddAllClick();
    void sbDeleteAllClick();

private:
    void Rebuild();

    TEventTree* tree_;
    QPushButton* grantRevoke_;
    QPushButton* addAll_;
    QPushButton* deleteAll_;
    std::unique_ptr<TRightsEditor> rights_;
    THdbc* db_ = nullptr;
    bool markRows_ = false;
    bool canGrant_ = false;
    bool canRevoke_ = false;
    bool granted_ = false;
    QStringList eventIds_;
};
