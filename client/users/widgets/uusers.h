// TUsers: "Quenrix! Users", the support users of qxusers with their
// details and password, their own rights on the events of the event tree,
// the call types they are skilled in and their support groups. The window
// browses a user data set of its own, so no other window moves or posts an
// edit in progress here. The rules it applies are TUserAccounts,
// TRightsEditor and TUserCallTypes.
#pragma once

#include <memory>

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_uusers.h"

class TRightsPage;
class TUserAccounts;

class TUsers : public TModuleWindow, public Ui::TUsers {
    Q_OBJECT
public:
    explicit TUsers(TLoginContext& context, QWidget* parent = nullptr, TWindowHost* host = nullptr);
    ~TUsers() override;

    void FormShow();
    void pcUsersChange();
    void DataSource1DataChange();
    void RxDBLCMajorCallTypeChange();
    void btnAssociateClick();
    void btnDisassociateClick();
    void swdbnavigator1InsertClick();
    QString CurrentCode() const;

    TOEDataSet TUsersData;  // the window's own user rows
    TDataSource Users;
    TOEDataSet TUserGroups;
    TDataSource UserGroups;

    TRightsPage* RightsPage;

protected:
    void FirstShow() override;

private:
    void SetUpNavigators();
    void ConnectHandlers();
    void UpdatePages();
    void UpdatePasswordBoxes();
    void ShowUserTypes();
    void UserTypeChanged();
    void SaveSkill();
    void BeforeWrite();
    QString Column(const char* name) const;

    TLoginContext& context_;
    std::unique_ptr<TUserAccounts> accounts_;
    bool passwordTyped_ = false;
    bool canSeeRights_ = false;
    bool canSeeCallTypes_ = false;
    bool canSeeGroups_ = false;
    bool filling_ = false;
};
