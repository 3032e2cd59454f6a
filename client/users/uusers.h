// TUsers: "Quenrix! Users", the support users of qxusers with their
// details and password, their own rights on the events of the event tree,
// the call types they are skilled in and their support groups. The window
// browses a user data set of its own, so no other window moves or posts an
// edit in progress here. The rules it applies are TUserAccounts,
// TRightsEditor and TUserCallTypes.
#pragma once

#include <memory>

#include "client/reference/referencewindow.h"
#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TCallWindowHost;
class TDataGrid;
class TEventTree;
class THKWDBReference;
class TLoginContext;
class TRightsPage;
class TUserAccounts;
class Tswdbnavigator;

class TUsers : public TReferenceWindow {
    Q_OBJECT
public:
    explicit TUsers(TLoginContext& context, QWidget* parent = nullptr,
                    TCallWindowHost* host = nullptr);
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

    Tswdbnavigator* swDBNavigator;
    Tswdbnavigator* swdbnavigator1;
    QTabWidget* pcUsers;
    QWidget* tsDetails;
    QWidget* tsPermissions;
    QWidget* tsCallTypes;
    QWidget* tsGroups;
    QLineEdit* EditCODE;
    QLineEdit* EditSURNAME;
    QLineEdit* EdPassword;
    QLineEdit* EdVerify;
    QCheckBox* cbIsAdmin;
    QCheckBox* cbAllCalls;
    THKWDBReference* lkEmailSys;
    THKWDBReference* lkManager;
    TEventTree* tvRights;
    QPushButton* sbGrantRevoke;
    QPushButton* sbAddAll;
    QPushButton* sbDeleteAll;
    QComboBox* RxDBLCMajorCallType;
    QListWidget* lbMinorTypes;
    QListWidget* lbUserTypes;
    QPushButton* btnAssociate;
    QPushButton* btnDisassociate;
    QSpinBox* EdSkillLevel;
    QLineEdit* EdSkillComments;
    TDataGrid* DBGrid1;
    QPushButton* SpeedButton1;
    TRightsPage* RightsPage;

private:
    void SetUpNavigators();
    void SetUpLookups();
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
