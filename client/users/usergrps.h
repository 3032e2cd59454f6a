// TSUserGroups: "Support Groups", the support groups of qx_grps with their
// members and the rights every member inherits from the group. The member
// and rights pages follow the current group and close while the group itself
// is edited. The rules it applies are TUserAccounts and TRightsEditor.
#pragma once

#include <memory>

#include "client/reference/referencewindow.h"
#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TCallWindowHost;
class TDataGrid;
class TEventTree;
class THKWDBReference;
class TLoginContext;
class TRightsPage;
class TUserAccounts;
class Tswdbnavigator;

class TSUserGroups : public TReferenceWindow {
    Q_OBJECT
public:
    explicit TSUserGroups(TLoginContext& context, QWidget* parent = nullptr,
                          TCallWindowHost* host = nullptr);
    ~TSUserGroups() override;

    void FormShow();
    void PageControl1Change();
    void UserGroupsStateChange();
    void TUserGroupsAfterScroll();
    void UpdateRights();
    void swdbnavigator1InsertClick();
    QString CurrentCode() const;

    TOEDataSet TUserGroups;
    TDataSource UserGroups;
    TOEDataSet TGroupMembers;
    TDataSource GroupMembers;

    Tswdbnavigator* swDBNavigator;
    Tswdbnavigator* swdbnavigator1;
    QTabWidget* PageControl1;
    QWidget* tsMembers;
    QWidget* tsRights;
    QLineEdit* EditCODE;
    QLineEdit* EditDESC;
    QCheckBox* cbNewDefault;
    THKWDBReference* lkEmailSys;
    THKWDBReference* lkSupervisor;
    TDataGrid* DBGrid1;
    TEventTree* tvRights;
    QPushButton* sbGrantRevoke;
    QPushButton* sbAddAll;
    QPushButton* sbDeleteAll;
    QPushButton* SpeedButton1;
    TRightsPage* RightsPage;

private:
    void SetUpNavigators();
    void SetUpLookups();

    TLoginContext& context_;
    std::unique_ptr<TUserAccounts> accounts_;
    QString shownCode_;  // the group the member and rights pages show
    bool shownOpen_ = false;
};
