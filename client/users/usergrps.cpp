/*
 * Runs the support groups window: a group data set with its source, and a member data set whose
 * :code parameter follows the current group. shownCode_ and shownOpen_ record which group the
 * members and rights pages show. TUserGroupsAfterScroll and UserGroupsStateChange call each other
 * so that those pages are open only for a saved group that is not being edited. Deleting a group
 * and adding a member both go through accounts_. Rights are built lazily by UpdateRights when the
 * rights tab is showing.
 */
#include "client/users/usergrps.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "client/users/eventtree.h"
#include "client/users/rightseditor.h"
#include "client/users/rightspage.h"
#include "client/users/useraccounts.h"
#include "client/users/userpickers.h"
#include "client/users/userwindowparts.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "framework/widgets/reservedpages.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"
#include "ui_usergrps.h"

// The widget pointers are copied from the form first, because everything after them uses them.
// accounts_ must exist before the navigators, whose handlers call it. Open and First come last, so
// FormShow finds a current row.
TSUserGroups::TSUserGroups(TLoginContext& context, QWidget* parent, TCallWindowHost* host)
    : TReferenceWindow(parent, host),
      TUserGroups(&context.Db()),
      TGroupMembers(&context.Db()),
      context_(context) {
    Ui::SUserGroups form;
    form.setupUi(this);
    swDBNavigator = form.swDBNavigator;
    swdbnavigator1 = form.swdbnavigator1;
    PageControl1 = form.PageControl1;
    tsMembers = form.tsMembers;
    tsRights = form.tsRights;
    EditCODE = form.EditCODE;
    EditDESC = form.EditDESC;
    cbNewDefault = form.cbNewDefault;
    lkEmailSys = form.lkEmailSys;
    lkSupervisor = form.lkSupervisor;
    DBGrid1 = form.DBGrid1;
    tvRights = form.tvRights;
    sbGrantRevoke = form.sbGrantRevoke;
    sbAddAll = form.sbAddAll;
    sbDeleteAll = form.sbDeleteAll;
    SpeedButton1 = form.SpeedButton1;

    // accounts_ is used by the group delete handler and by the member picker.
    accounts_ = std::make_unique<TUserAccounts>(context.Db(), context.UserCode, context.IsAdmin,
                                                AuditThrough(context_));

    TUserGroups.SetSQL(QStringLiteral("select * from qx_grps order by code"));
    TUserGroups.SetUpdateTarget(QStringLiteral("qx_grps"), {QStringLiteral("code")});
    // A new group takes no new users until it is marked for them.
    TUserGroups.AfterInsert = [](TOEDataSet& d) {
        d.FieldByName(QStringLiteral("newdefault")).SetAsString(QStringLiteral("F"));
    };
    UserGroups.setObjectName(QStringLiteral("UserGroups"));
    UserGroups.SetDataSet(&TUserGroups);

    // The member statement is parameterised by :code; TUserGroupsAfterScroll sets it before each
    // open.
    TGroupMembers.SetSQL(
        QStringLiteral("select qxgrpusr.grpcode, qxgrpusr.usrcode, %1 fullname from qxgrpusr "
                       "left outer join qxusers on qxgrpusr.usrcode = qxusers.code "
                       "where qxgrpusr.grpcode = :code order by qxgrpusr.usrcode")
            .arg(UserFullName(context)));
    TGroupMembers.SetUpdateTarget(QStringLiteral("qxgrpusr"),
                                  {QStringLiteral("grpcode"), QStringLiteral("usrcode")});
    GroupMembers.setObjectName(QStringLiteral("GroupMembers"));
    GroupMembers.SetDataSet(&TGroupMembers);

    TFieldBinding::Bind(EditCODE, &UserGroups, QStringLiteral("code"));
    TFieldBinding::Bind(EditDESC, &UserGroups, QStringLiteral("grpdesc"));
    TFieldBinding::Bind(cbNewDefault, &UserGroups, QStringLiteral("newdefault"));
    TFieldBinding::Bind(findChild<QLineEdit*>(QStringLiteral("EdEmailAd")), &UserGroups,
                        QStringLiteral("emailad"));
    TFieldBinding::Bind(findChild<QLineEdit*>(QStringLiteral("EdPagerId")), &UserGroups,
                        QStringLiteral("pagerid"));
    // Group codes are kept in upper case as they are typed.
    KeepUpperCase(EditCODE);
    SetUpLookups();

    DBGrid1->SetColumns({{QStringLiteral("usrcode"), QStringLiteral("Member Code"), 120},
                         {QStringLiteral("fullname"), QStringLiteral("Member Name"), 278}});
    DBGrid1->SetDataSource(&GroupMembers);
    SetUpNavigators();

    // The rights page drives the event tree and the three grant buttons; it is parented to this
    // window.
    RightsPage = new TRightsPage(tvRights, sbGrantRevoke, sbAddAll, sbDeleteAll, this);

    // Scrolling and state changes of the group source drive the member and rights pages.
    connect(&UserGroups, &TDataSource::scrolled, this, &TSUserGroups::TUserGroupsAfterScroll);
    connect(&UserGroups, &TDataSource::stateChanged, this, &TSUserGroups::UserGroupsStateChange);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TSUserGroups::PageControl1Change);
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);

    UserGroups.Open();
    UserGroups.First();
    FormShow();
}

TSUserGroups::~TSUserGroups() { DeleteControls(); }

void TSUserGroups::SetUpLookups() {
    SetUpEmailLookup(lkEmailSys, context_, &UserGroups, QStringLiteral("emailsys"),
                     QStringLiteral("Description"));
    SetUpUserLookup(lkSupervisor, context_, &UserGroups, QStringLiteral("supervisor"),
                    QStringLiteral("Surname"), false);
}

void TSUserGroups::SetUpNavigators() {
    Tswdbnavigator* nav = swDBNavigator;
    SetUpAccountNavigator(nav, this, &UserGroups, QStringLiteral("SPSG"), EditCODE, EditDESC);
    // A group goes with its members and its rights, in one transaction.
    nav->OnClick = [this](Tswdbnavigator& n, TswEventButton b, bool& go) {
        // Only Delete on a browsing row is taken over. Every other button, and Delete during an
        // edit, leaves go unchanged so the navigator handles it.
        if (b != snbDelete || TUserGroups.Editing()) return;
        go = false;
        if (!TUserGroups.Active() || TUserGroups.IsEmpty()) return;
        if (!ui::ConfirmOkCancel(QStringLiteral("Delete record?"), this)) return;
        try {
            // DeleteGroup is given the code and a callback that lets the navigator's rules delete
            // the row. Notify and the scroll handler below run whether or not it threw, so the
            // pages match the row that is now current.
            accounts_->DeleteGroup(CurrentCode(), [&n] { n.Rules().DeleteRecord(); });
        } catch (const std::exception& e) {
            ui::ShowError(ExceptionMessage(e), this);
        }
        UserGroups.Notify();
        TUserGroupsAfterScroll();
    };

    Tswdbnavigator* members = swdbnavigator1;
    // The member navigator's Insert opens the user picker instead of inserting a blank row.
    SetUpMembershipNavigator(members, this, &GroupMembers, QStringLiteral("SPSGGM"),
                             QStringLiteral("fullname"), [this] { swdbnavigator1InsertClick(); });

    // Loaded is called only after all properties and handlers are set.
    nav->Loaded();
    members->Loaded();
}

QString TSUserGroups::CurrentCode() const {
    // The const_cast is needed because the data set's accessors are not const.
    auto& d = const_cast<TOEDataSet&>(TUserGroups);
    // An empty code stands for a closed or empty set or an unsaved inserted row, and every caller
    // treats it as no group.
    if (!d.Active() || d.IsEmpty() || d.GetState() == TOEDataSet::dsInsert) return QString();
    return d.FieldByName(QStringLiteral("code")).AsString().trimmed();
}

void TSUserGroups::FormShow() {
    // Add and delete rights on group rights come from the logged-in user's SPSGGRAD and SPSGGRDL
    // rights.
    RightsPage->SetRights(context_.HasRight(QStringLiteral("SPSGGRAD")),
                          context_.HasRight(QStringLiteral("SPSGGRDL")));
    PageControl1->setCurrentWidget(tsMembers);
    // Each page is shown only if the user holds its right: SPSGGM for members, SPSGGR for rights.
    ShowReservedPages(PageControl1, {{tsMembers, context_.HasRight(QStringLiteral("SPSGGM"))},
                                     {tsRights, context_.HasRight(QStringLiteral("SPSGGR"))}});
    TUserGroupsAfterScroll();
}

void TSUserGroups::TUserGroupsAfterScroll() {
    const bool editing = TUserGroups.Editing();
    const QString code = CurrentCode();
    // There are three cases. With no saved group, or while editing, the pages are closed and
    // cleared. With a different group, or with pages closed, the members are reopened for the
    // code. With the same group already open, the members are left as they are.
    if (code.isEmpty() || editing) {
        GroupMembers.Close();
        RightsPage->Clear();
        shownCode_.clear();
        shownOpen_ = false;
    } else if (code != shownCode_ || !shownOpen_) {
        TGroupMembers.Close();
        TGroupMembers.ParamByName(QStringLiteral("code")) = code;
        GroupMembers.Open();
        GroupMembers.First();
        shownCode_ = code;
        shownOpen_ = true;
        // Clearing the rights matters because UpdateRights keeps an existing editor and builds
        // only when none is loaded.
        RightsPage->Clear();
    }
    DBGrid1->Rebuild();
    UserGroupsStateChange();
    UpdateRights();
}

void TSUserGroups::UserGroupsStateChange() {
    const bool editing = TUserGroups.Editing();
    // Editing that begins while the pages are open, or ends on a saved group while they are
    // closed, is handed to TUserGroupsAfterScroll. That call changes shownOpen_ and calls back
    // here, where neither test matches, so the calls do not loop.
    if (editing && shownOpen_) {
        TUserGroupsAfterScroll();
        return;
    }
    if (!editing && !shownOpen_ && !CurrentCode().isEmpty()) {
        TUserGroupsAfterScroll();
        return;
    }
    // While a group is edited, the rights tree and its buttons are hidden. Afterwards SetRights
    // restores the buttons according to the user's rights.
    tvRights->setVisible(!editing);
    if (editing) {
        sbGrantRevoke->hide();
        sbAddAll->hide();
        sbDeleteAll->hide();
    } else {
        RightsPage->SetRights(context_.HasRight(QStringLiteral("SPSGGRAD")),
                              context_.HasRight(QStringLiteral("SPSGGRDL")));
    }
    // Members can be added or removed only for a shown group that is not being edited.
    swdbnavigator1->setEnabled(!editing && shownOpen_);
}

void TSUserGroups::UpdateRights() {
    // Rights are built only when the rights tab is current and a group is shown.
    if (PageControl1->currentWidget() != tsRights || !shownOpen_) return;
    if (RightsPage->Rights()) return;
    RightsPage->Show(std::make_unique<TRightsEditor>(context_.Db(), TRightsEditor::Group,
                                                     shownCode_, AuditThrough(context_)),
                     context_.Db(), false);
}

void TSUserGroups::PageControl1Change() {
    // Switching to the rights tab drops any earlier editor, so the group's rights are read afresh.
    if (PageControl1->currentWidget() == tsRights) RightsPage->Clear();
    UpdateRights();
}

void TSUserGroups::swdbnavigator1InsertClick() {
    const QString code = CurrentCode();
    // No member can be added to an unsaved group or while the group is edited.
    if (code.isEmpty() || TUserGroups.Editing()) return;
    try {
        const QList<TCodeName> users = accounts_->UsersOutside(code, UserFullName(context_));
        if (users.isEmpty()) {
            ui::ShowError(QStringLiteral("No more users available to give group membership to"),
                          this);
            return;
        }
        QList<TPickEntry> entries;
        for (const TCodeName& u : users) entries << TPickEntry{u.code, {u.name}};
        TUsrPopup pick(entries, this);
        // A cancelled dialog or an empty pick adds nothing.
        if (pick.exec() != QDialog::Accepted || pick.PickedCode.isEmpty()) return;
        accounts_->AddMembership(code, pick.PickedCode, false);
        // After the refresh, the grid is moved to the new member when it is found.
        GroupMembers.Refresh();
        if (TGroupMembers.Locate(QStringLiteral("usrcode"), pick.PickedCode)) GroupMembers.Notify();
        DBGrid1->Rebuild();
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
    }
}
