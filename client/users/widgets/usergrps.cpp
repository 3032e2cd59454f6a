/*
 * Edits support groups through the TUserGroups dataset and its UserGroups source, with a members
 * grid on TGroupMembers and a TRightsPage over the group's TRightsEditor. TUserGroupsAfterScroll
 * decides what those pages show. It closes them while the current group is missing, new or being
 * edited, and it reopens the members only when the group differs from shownCode_ or the pages were
 * closed. UserGroupsStateChange calls it again whenever the edit state and shownOpen_ disagree.
 * UpdateRights creates the rights editor only while the Rights tab is current. Deleting a group
 * and adding members go through TUserAccounts.
 */
#include "client/users/widgets/usergrps.h"

#include "client/users/rightseditor.h"
#include "client/users/useraccounts.h"
#include "client/users/userrows.h"
#include "client/users/widgets/rightspage.h"
#include "client/users/widgets/userpickers.h"
#include "client/users/widgets/userwindowparts.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/reservedpages.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

TSUserGroups::TSUserGroups(TLoginContext& context, QWidget* parent, TWindowHost* host)
    : TModuleWindow(context, host, parent),
      TUserGroups(&context.Db()),
      TGroupMembers(&context.Db()),
      context_(context) {
    setupUi(this);
    // accounts_ is created before the navigators, whose delete and insert hooks use it.
    accounts_ = std::make_unique<TUserAccounts>(context.Db(), context.UserCode, context.IsAdmin,
                                                AuditThrough(context_));

    PrepareGroups(TUserGroups);
    UserGroups.setObjectName(QStringLiteral("UserGroups"));
    UserGroups.SetDataSet(&TUserGroups);
    PrepareGroupMembers(TGroupMembers, context);
    GroupMembers.setObjectName(QStringLiteral("GroupMembers"));
    GroupMembers.SetDataSet(&TGroupMembers);

    BindFields(&UserGroups, {{EditCODE, "code"},
                             {EditDESC, "grpdesc"},
                             {cbNewDefault, "newdefault"},
                             {EdEmailAd, "emailad"},
                             {EdPagerId, "pagerid"}});
    KeepUpperCase(EditCODE);
    SetUpEmailLookup(lkEmailSys, context_, &UserGroups, QStringLiteral("emailsys"),
                     QStringLiteral("Description"));
    SetUpUserLookup(lkSupervisor, context_, &UserGroups, QStringLiteral("supervisor"),
                    QStringLiteral("Surname"), false);

    DBGrid1->SetColumns({{QStringLiteral("usrcode"), QStringLiteral("Member Code"), 120},
                         {QStringLiteral("fullname"), QStringLiteral("Member Name"), 278}});
    DBGrid1->SetDataSource(&GroupMembers);
    SetUpNavigators();

    RightsPage = new TRightsPage(tvRights, sbGrantRevoke, sbAddAll, sbDeleteAll, this);

    connect(&UserGroups, &TDataSource::scrolled, this, &TSUserGroups::TUserGroupsAfterScroll);
    connect(&UserGroups, &TDataSource::stateChanged, this, &TSUserGroups::UserGroupsStateChange);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TSUserGroups::PageControl1Change);
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);
}

TSUserGroups::~TSUserGroups() { DeleteControls(); }

void TSUserGroups::FirstShow() {
    // The group dataset opens on the first record only at first show; FormShow then applies rights
    // and pages for that record.
    UserGroups.Open();
    UserGroups.First();
    FormShow();
}

void TSUserGroups::SetUpNavigators() {
    Configure(swDBNavigator, &UserGroups,
              RecordNavigator(QStringLiteral("SPSG"), EditCODE, EditDESC));
    // A group goes with its members and its rights, in one transaction.
    swDBNavigator->OnClick = [this](Tswdbnavigator& n, TswEventButton b, bool& go) {
        // Deletes made while the group is being edited keep the navigator's own handling.
        // Otherwise the default delete is stopped through go, and DeleteGroup runs instead.
        if (b != snbDelete || TUserGroups.Editing()) return;
        go = false;
        DeleteGroup(n);
    };

    Configure(swdbnavigator1, &GroupMembers, MembershipNavigator(QStringLiteral("SPSGGM")));
    swdbnavigator1->DisplayColumns = {QStringLiteral("fullname")};
    // Adding a member goes through the user picker rather than a blank grid row.
    InsertThrough(swdbnavigator1, this, [this] { swdbnavigator1InsertClick(); });

    swDBNavigator->Loaded();
    swdbnavigator1->Loaded();
}

void TSUserGroups::DeleteGroup(Tswdbnavigator& nav) {
    // Nothing happens when the dataset is closed or empty, or when the user declines the
    // confirmation.
    if (!TUserGroups.Active() || TUserGroups.IsEmpty()) return;
    if (!ui::ConfirmOkCancel(QStringLiteral("Delete record?"), this)) return;
    ReportingErrors(this, [&] {
        // The record's own delete is passed as a callback, so accounts_->DeleteGroup runs it
        // together with removing the group's members and rights.
        accounts_->DeleteGroup(CurrentCode(), [&nav] { nav.Rules().DeleteRecord(); });
    });
    // These run even when the delete failed, so the pages follow whichever record is now current.
    UserGroups.Notify();
    TUserGroupsAfterScroll();
}

QString TSUserGroups::CurrentCode() const {
    auto& d = const_cast<TOEDataSet&>(TUserGroups);
    // A record being inserted has no code yet, so it reads as empty, as does a closed or empty
    // dataset. The code is trimmed before any use or comparison.
    if (!d.Active() || d.IsEmpty() || d.GetState() == TOEDataSet::dsInsert) return QString();
    return d.FieldByName(QStringLiteral("code")).AsString().trimmed();
}

void TSUserGroups::FormShow() {
    RightsPage->SetRights(context_.HasRight(QStringLiteral("SPSGGRAD")),
                          context_.HasRight(QStringLiteral("SPSGGRDL")));
    PageControl1->setCurrentWidget(tsMembers);
    ShowReservedPages(PageControl1, {{tsMembers, context_.HasRight(QStringLiteral("SPSGGM"))},
                                     {tsRights, context_.HasRight(QStringLiteral("SPSGGR"))}});
    TUserGroupsAfterScroll();
}

void TSUserGroups::TUserGroupsAfterScroll() {
    const bool editing = TUserGroups.Editing();
    const QString code = CurrentCode();
    // With no group, or while editing, both pages close and shownCode_ is forgotten, so the next
    // group shown always reopens them.
    if (code.isEmpty() || editing) {
        GroupMembers.Close();
        RightsPage->Clear();
        shownCode_.clear();
        shownOpen_ = false;
    } else if (code != shownCode_ || !shownOpen_) {
        // The members dataset is closed before its parameter changes, so reopening reads the new
        // group's members.
        TGroupMembers.Close();
        TGroupMembers.ParamByName(QStringLiteral("code")) = code;
        GroupMembers.Open();
        GroupMembers.First();
        shownCode_ = code;
        shownOpen_ = true;
        // The old group's rights editor is dropped, so UpdateRights builds one for the new code.
        RightsPage->Clear();
    }
    DBGrid1->Rebuild();
    UserGroupsStateChange();
    UpdateRights();
}

void TSUserGroups::UserGroupsStateChange() {
    const bool editing = TUserGroups.Editing();
    // Starting an edit while the pages are open reruns the after-scroll to close them. That run
    // calls back here with the states in agreement, so neither branch fires again.
    if (editing && shownOpen_) {
        TUserGroupsAfterScroll();
        return;
    }
    // Ending an edit on a saved group reopens the pages the edit had closed.
    if (!editing && !shownOpen_ && !CurrentCode().isEmpty()) {
        TUserGroupsAfterScroll();
        return;
    }
    tvRights->setVisible(!editing);
    if (editing) {
        sbGrantRevoke->hide();
        sbAddAll->hide();
        sbDeleteAll->hide();
    } else {
        RightsPage->SetRights(context_.HasRight(QStringLiteral("SPSGGRAD")),
                              context_.HasRight(QStringLiteral("SPSGGRDL")));
    }
    // Members can be added only when not editing and while a group's members are open.
    swdbnavigator1->setEnabled(!editing && shownOpen_);
}

void TSUserGroups::UpdateRights() {
    if (PageControl1->currentWidget() != tsRights || !shownOpen_) return;
    // An existing editor is kept. The after-scroll clears it when the group changes, and
    // PageControl1Change clears it whenever the Rights tab is entered.
    if (RightsPage->Rights()) return;
    // markRows is false here, so only the current event receives a mark.
    RightsPage->Show(std::make_unique<TRightsEditor>(context_.Db(), TRightsEditor::Group,
                                                     shownCode_, AuditThrough(context_)),
                     context_.Db(), false);
}

void TSUserGroups::PageControl1Change() {
    // Entering the Rights tab always drops the editor, so the rights are read afresh each time the
    // tab opens.
    if (PageControl1->currentWidget() == tsRights) RightsPage->Clear();
    UpdateRights();
}

void TSUserGroups::swdbnavigator1InsertClick() {
    const QString code = CurrentCode();
    if (code.isEmpty() || TUserGroups.Editing()) return;
    // Only users outside this group are offered; with none, the user is told and no picker opens.
    const QList<TCodeName> users = accounts_->UsersOutside(code, UserFullName(context_));
    if (users.isEmpty()) {
        ui::ShowError(QStringLiteral("No more users available to give group membership to"), this);
        return;
    }
    QList<TPickEntry> entries;
    for (const TCodeName& u : users) entries << TPickEntry{u.code, {u.name}};
    TUsrPopup pick(entries, this);
    // A cancelled dialog or an empty pick adds nothing.
    if (pick.exec() != QDialog::Accepted || pick.PickedCode.isEmpty()) return;
    accounts_->AddMembership(code, pick.PickedCode, false);
    GroupMembers.Refresh();
    // After the refresh the grid moves to the new member, and the source is notified only when
    // Locate finds it.
    if (TGroupMembers.Locate(QStringLiteral("usrcode"), pick.PickedCode)) GroupMembers.Notify();
    DBGrid1->Rebuild();
}
