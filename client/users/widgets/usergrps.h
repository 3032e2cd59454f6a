// TSUserGroups: "Support Groups", the support groups of qx_grps with their
// members and the rights every member inherits from the group. The member
// and rights pages follow the current group and close while the group itself
// is edited. The rules it applies are TUserAccounts and TRightsEditor.
#pragma once

#include <memory>

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_usergrps.h"

class TRightsPage;
class TUserAccounts;

class TSUserGroups : public TModuleWindow, public Ui::TSUserGroups {
    Q_OBJECT
public:
    explicit TSUserGroups(TLoginContext& context, QWidget* parent = nullptr,
                          TWindowHost* host = nullptr);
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

    TRightsPage* RightsPage;

protected:
    void FirstShow() override;

private:
    void SetUpNavigators();
    void DeleteGroup(Tswdbnavigator& nav);

    TLoginContext& context_;
    std::unique_ptr<TUserAccounts> accounts_;
    QString shownCode_;  // the group the member and rights pages show
    bool shownOpen_ = false;
};
