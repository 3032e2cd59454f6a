/*
 * Runs the support users window: a user data set bound to the detail editors and a second data set
 * holding the current user's group memberships, each with its own navigator. Every change in the
 * user data source ends in DataSource1DataChange, which empties the password boxes outside editing
 * and works out the visible tabs from the rights read in FormShow and the current row. Writes pass
 * through BeforeWrite, where TUserAccounts checks the save and may return a password digest to
 * store; deletes and new memberships also go through TUserAccounts. The call types tab fills two
 * lists from the major type combo and writes skill edits straight to the database.
 */
#include "client/users/widgets/uusers.h"

#include "client/users/rightseditor.h"
#include "client/users/useraccounts.h"
#include "client/users/usercalltypes.h"
#include "client/users/userrows.h"
#include "client/users/widgets/rightspage.h"
#include "client/users/widgets/userpickers.h"
#include "client/users/widgets/userwindowparts.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/recordruleerror.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "framework/widgets/reservedpages.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

TUsers::TUsers(TLoginContext& context, QWidget* parent, TWindowHost* host)
    : TModuleWindow(context, host, parent),
      TUsersData(&context.Db()),
      TUserGroups(&context.Db()),
      context_(context) {
    setupUi(this);
    // Saved layouts rearrange the user details page only.
    setProperty("designArea", QStringLiteral("tsDetails"));

    // accounts_ is built before the navigators are configured, because their handlers and
    // BeforeWrite call it.
    accounts_ = std::make_unique<TUserAccounts>(context.Db(), context.UserCode, context.IsAdmin,
                                                AuditThrough(context_));

    PrepareUsers(TUsersData, context);
    Users.setObjectName(QStringLiteral("DataSource1"));
    Users.SetDataSet(&TUsersData);

    PrepareUserMemberships(TUserGroups);
    UserGroups.setObjectName(QStringLiteral("UserGroups"));
    UserGroups.SetDataSet(&TUserGroups);

    BindFields(&Users, {{EditCODE, "code"},
                        {EditSURNAME, "sname"},
                        {EditFIRSTNAME, "firstname"},
                        {EdMaxApp, "maxapp"},
                        {EdWorkPhone, "workphone"},
                        {EdHomePhone, "homephone"},
                        {EditEMAIL, "email"},
                        {EdPgUnit, "pg_unit"},
                        {cbIsAdmin, "isadmin"},
                        {cbAllCalls, "allcalls"},
                        {cbAcptCalls, "acptcalls"}});
    KeepUpperCase(EditCODE);
    // Only an administrator gives or takes administration.
    if (!context.IsAdmin) {
        // The box is made inert rather than disabled: mouse events pass through it and it takes no
        // focus, so its value still shows normally.
        cbIsAdmin->setAttribute(Qt::WA_TransparentForMouseEvents);
        cbIsAdmin->setFocusPolicy(Qt::NoFocus);
    }
    SetUpEmailLookup(lkEmailSys, context_, &Users, QStringLiteral("email_sys"),
                     QStringLiteral("Email System"));
    SetUpUserLookup(lkManager, context_, &Users, QStringLiteral("manager"), QStringLiteral("Name"),
                    true);

    DBGrid1->SetColumns({{QStringLiteral("grpdesc"), QStringLiteral("Group Membership"), -1}});
    DBGrid1->SetDataSource(&UserGroups);
    SetUpNavigators();

    RightsPage = new TRightsPage(tvRights, sbGrantRevoke, sbAddAll, sbDeleteAll, this);

    ConnectHandlers();

    // Each item keeps its major call type code as item data, which the call type and skill
    // routines read back with currentData.
    for (const TCodeName& major : MajorCallTypes(context.Db()))
        RxDBLCMajorCallType->addItem(major.name, major.code);
}

TUsers::~TUsers() { DeleteControls(); }

// Opens the user rows and moves to the first before FormShow, because FormShow's UpdatePages reads
// the current row's code and flags.
void TUsers::FirstShow() {
    Users.Open();
    Users.First();
    FormShow();
}

void TUsers::ConnectHandlers() {
    // Scrolling, state changes and field changes all end in DataSource1DataChange, so the tabs and
    // password boxes follow every move and edit.
    connect(&Users, &TDataSource::scrolled, this, &TUsers::DataSource1DataChange);
    connect(&Users, &TDataSource::stateChanged, this, &TUsers::DataSource1DataChange);
    connect(&Users, &TDataSource::dataChanged, this, &TUsers::DataSource1DataChange);
    connect(pcUsers, &QTabWidget::currentChanged, this, &TUsers::pcUsersChange);
    // Typing in either box marks a password as typed; BeforeWrite hands this flag to CheckSave,
    // and starting an edit or finishing a post resets it.
    connect(EdPassword, &QLineEdit::textEdited, this, [this] { passwordTyped_ = true; });
    connect(EdVerify, &QLineEdit::textEdited, this, [this] { passwordTyped_ = true; });
    connect(RxDBLCMajorCallType, &QComboBox::activated, this, &TUsers::RxDBLCMajorCallTypeChange);
    // Errors raised by handlers connected this way are shown over this window instead of leaving
    // the signal.
    ConnectReporting(btnAssociate, &QPushButton::clicked, this, &TUsers::btnAssociateClick);
    ConnectReporting(btnDisassociate, &QPushButton::clicked, this, &TUsers::btnDisassociateClick);
    connect(lbUserTypes, &QListWidget::currentRowChanged, this, &TUsers::UserTypeChanged);
    ConnectReporting(EdSkillLevel, &QSpinBox::editingFinished, this, &TUsers::SaveSkill);
    ConnectReporting(EdSkillComments, &QLineEdit::editingFinished, this, &TUsers::SaveSkill);
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);
}

void TUsers::SetUpNavigators() {
    Tswdbnavigator* nav = swDBNavigator;
    Configure(nav, &Users, RecordNavigator(QStringLiteral("SPSP"), EditCODE, EditSURNAME));
    nav->DisplayColumns = {QStringLiteral("fullname")};
    // Runs before the navigator acts on a button; setting go to false stops the navigator's own
    // action.
    nav->OnClick = [this](Tswdbnavigator& n, TswEventButton b, bool& go) {
        try {
            // A new user starts with empty boxes and the typed flag set, so CheckSave is told a
            // password was given even when the boxes stay empty.
            if (b == snbInsert) {
                EdPassword->clear();
                EdVerify->clear();
                passwordTyped_ = true;
            } else if (b == snbEdit && !TUsersData.Editing()) {
                // If CheckEdit raises on the row's lckfile value, the catch below sets go to false
                // and the edit does not start.
                accounts_->CheckEdit(Column("lckfile"));
                EdPassword->clear();
                EdVerify->clear();
                passwordTyped_ = false;
            } else if (b == snbDelete && !TUsersData.Editing()) {
                // Delete is always done here and never by the navigator: DeleteUser runs the
                // navigator's own DeleteRecord as the step that removes the row.
                go = false;
                // With the data set closed or empty there is nothing to delete, and nothing is
                // shown.
                if (!TUsersData.Active() || TUsersData.IsEmpty()) return;
                accounts_->CheckDelete(CurrentCode(), Column("lckfile"));
                if (!ui::ConfirmOkCancel(QStringLiteral("Delete record?"), this)) return;
                accounts_->DeleteUser(CurrentCode(), [&n] { n.Rules().DeleteRecord(); });
                Users.Notify();
            } else if (b == snbPost) {
                // Focus moves to the navigator before the post, so it leaves the editor that was
                // being typed in.
                n.setFocus();
            }
        } catch (const std::exception& e) {
            // Any error cancels the button's action, refreshes the bound controls and is shown
            // here instead of being passed on.
            go = false;
            Users.Notify();
            ui::ShowError(ExceptionMessage(e), this);
        }
    };
    nav->BeforeWrite = [this](Tswdbnavigator&) { BeforeWrite(); };
    // After a post the boxes are emptied and the flag is reset, so the next edit starts without
    // the old password text.
    nav->AfterPost = [this](Tswdbnavigator&) {
        EdPassword->clear();
        EdVerify->clear();
        passwordTyped_ = false;
        UpdatePages();
    };

    Tswdbnavigator* members = swdbnavigator1;
    // The membership navigator follows the user row through usrcode, and its Insert opens the
    // group picker in swdbnavigator1InsertClick instead of adding a row.
    TNavigatorSetup membership = MembershipNavigator(QStringLiteral("SPSPGM"));
    membership.Master = &Users;
    membership.MasterField = QStringLiteral("usrcode");
    Configure(members, &UserGroups, membership);
    members->DisplayColumns = {QStringLiteral("grpdesc")};
    InsertThrough(members, this, [this] { swdbnavigator1InsertClick(); });

    // Loaded is called on both navigators only after all their settings and handlers are in place.
    nav->Loaded();
    members->Loaded();
}

// Returns the trimmed text of a user field. It is empty when the data set is closed, when it has
// no such field, or when it is empty and not in edit or insert, so a row being inserted is still
// read.
QString TUsers::Column(const char* name) const {
    auto& d = const_cast<TOEDataSet&>(TUsersData);
    if (!d.Active() || (d.IsEmpty() && !d.Editing())) return QString();
    const TField* f = d.FindField(QString::fromLatin1(name));
    return f ? f->AsString().trimmed() : QString();
}

QString TUsers::CurrentCode() const { return Column("code"); }

// Reads the rights on each show: the add and delete rights go to the rights page and the call type
// buttons, and the three view rights go into the flags that UpdatePages uses.
void TUsers::FormShow() {
    RightsPage->SetRights(context_.HasRight(QStringLiteral("SPSPRIAD")),
                          context_.HasRight(QStringLiteral("SPSPRIDL")));
    btnAssociate->setVisible(context_.HasRight(QStringLiteral("SPSPCTAD")));
    btnDisassociate->setVisible(context_.HasRight(QStringLiteral("SPSPCTDL")));
    canSeeRights_ = context_.HasRight(QStringLiteral("SPSPRI"));
    canSeeCallTypes_ = context_.HasRight(QStringLiteral("SPSPCT"));
    canSeeGroups_ = context_.HasRight(QStringLiteral("SPSPGM"));
    UpdatePages();
    pcUsers->setCurrentWidget(tsDetails);
}

void TUsers::DataSource1DataChange() {
    // filling_ is true only while ShowUserTypes rebuilds the user type list.
    if (filling_) return;
    if (!TUsersData.Editing()) {
        EdPassword->clear();
        EdVerify->clear();
        passwordTyped_ = false;
    }
    UpdatePages();
}

void TUsers::UpdatePages() {
    // Example: while inserting, all three tabs are hidden. A user whose isadmin is T never shows
    // Permissions, and one whose allcalls is T never shows Call Types, whatever the viewer's
    // rights.
    const bool inserting = TUsersData.GetState() == TOEDataSet::dsInsert;
    const bool hasCode = !CurrentCode().isEmpty();
    ShowReservedPages(pcUsers, {{tsPermissions, canSeeRights_ && hasCode && !inserting &&
                                                    Column("isadmin") != QLatin1String("T")},
                                {tsCallTypes, canSeeCallTypes_ && hasCode && !inserting &&
                                                  Column("allcalls") != QLatin1String("T")},
                                {tsGroups, canSeeGroups_ && !inserting}});
    UpdatePasswordBoxes();
}

// An account counts as an administrator by its isadmin flag or by the code ADMIN in any letter
// case.
void TUsers::UpdatePasswordBoxes() {
    // Only an administrator sets an administrator's password.
    const bool adminAccount =
        Column("isadmin") == QLatin1String("T") ||
        CurrentCode().compare(QLatin1String("ADMIN"), Qt::CaseInsensitive) == 0;
    // Example: outside edit or insert the boxes are always read-only. A non-administrator editing
    // ADMIN gets read-only boxes, while the same person inserting a user or editing a plain user
    // gets writable ones.
    const bool open =
        TUsersData.Editing() &&
        (context_.IsAdmin || TUsersData.GetState() == TOEDataSet::dsInsert || !adminAccount);
    EdPassword->setReadOnly(!open);
    EdVerify->setReadOnly(!open);
}

// Called by the navigator before a write. It passes the row's code, admin flag, both boxes and the
// typed flag to CheckSave and stores any digest it returns in the password field; with no digest
// the password field is left untouched.
void TUsers::BeforeWrite() {
    TUserSave save;
    save.inserting = TUsersData.GetState() == TOEDataSet::dsInsert;
    save.code = CurrentCode();
    save.makeAdmin = Column("isadmin") == QLatin1String("T");
    save.password = EdPassword->text();
    save.verify = EdVerify->text();
    save.passwordTyped = passwordTyped_;
    try {
        const std::optional<QString> digest = accounts_->CheckSave(save);
        if (digest) TUsersData.FieldByName(QStringLiteral("password")).SetAsString(*digest);
    } catch (const TRecordRuleError& e) {
        // A rule error that names no field opens and focuses the password boxes, and it is always
        // rethrown so the write stops.
        if (e.FieldName().isEmpty()) {
            EdPassword->setReadOnly(false);
            EdVerify->setReadOnly(false);
            EdPassword->setFocus();
        }
        throw;
    }
}

void TUsers::pcUsersChange() {
    QWidget* page = pcUsers->currentWidget();
    // The record navigator works only on the details tab.
    swDBNavigator->setEnabled(page == tsDetails);
    if (page == tsCallTypes) {
        RxDBLCMajorCallTypeChange();
    } else if (page == tsPermissions) {
        // Each visit to Permissions builds a new rights editor for the current code and hands it
        // to the rights page.
        RightsPage->Show(std::make_unique<TRightsEditor>(context_.Db(), TRightsEditor::User,
                                                         CurrentCode(), AuditThrough(context_)),
                         context_.Db(), true);
    }
}

void TUsers::RxDBLCMajorCallTypeChange() {
    const QString major = RxDBLCMajorCallType->currentData().toString();
    lbMinorTypes->clear();
    if (!major.isEmpty()) {
        for (const TCodeName& minor : MinorCallTypes(context_.Db(), major)) {
            auto* item = new QListWidgetItem(minor.name, lbMinorTypes);
            item->setData(Qt::UserRole, minor.code);
        }
    }
    // The first minor type is selected so that Associate has an item to act on.
    if (lbMinorTypes->count() > 0) lbMinorTypes->setCurrentRow(0);
    // Associate and Disassociate are enabled only when a major type exists and it has minor types.
    const bool both = RxDBLCMajorCallType->count() > 0 && lbMinorTypes->count() > 0;
    btnAssociate->setEnabled(both);
    btnDisassociate->setEnabled(both);
    ShowUserTypes();
}

void TUsers::ShowUserTypes() {
    const QString major = RxDBLCMajorCallType->currentData().toString();
    // filling_ stays true while items are added, so UserTypeChanged and SaveSkill ignore the row
    // changes caused by the rebuild; UserTypeChanged is then called once after it.
    filling_ = true;
    lbUserTypes->clear();
    if (!major.isEmpty() && !CurrentCode().isEmpty()) {
        // Each item keeps the minor code, skill level and comments under UserRole, UserRole+1 and
        // UserRole+2, which the skill handlers read and compare.
        TUserCallTypes skills(context_.Db(), CurrentCode(), {});
        for (const TUserCallType& t : skills.Of(major)) {
            auto* item =
                new QListWidgetItem(t.description.isEmpty() ? t.minor : t.description, lbUserTypes);
            item->setData(Qt::UserRole, t.minor);
            item->setData(Qt::UserRole + 1, t.skillLevel);
            item->setData(Qt::UserRole + 2, t.comments);
        }
    }
    filling_ = false;
    if (lbUserTypes->count() > 0) lbUserTypes->setCurrentRow(0);
    UserTypeChanged();
}

void TUsers::UserTypeChanged() {
    if (filling_) return;
    QListWidgetItem* item = lbUserTypes->currentItem();
    EdSkillLevel->setEnabled(item != nullptr);
    EdSkillComments->setEnabled(item != nullptr);
    // Signals are blocked while the editors are filled, so loading an item's values raises none of
    // their signals.
    const QSignalBlocker a(EdSkillLevel), b(EdSkillComments);
    EdSkillLevel->setValue(item ? item->data(Qt::UserRole + 1).toInt() : 0);
    EdSkillComments->setText(item ? item->data(Qt::UserRole + 2).toString() : QString());
}

void TUsers::SaveSkill() {
    QListWidgetItem* item = lbUserTypes->currentItem();
    if (!item || filling_) return;
    // Nothing is written when the level and comments equal what the item holds, so editingFinished
    // from either editor without a change costs no write.
    if (item->data(Qt::UserRole + 1).toInt() == EdSkillLevel->value() &&
        item->data(Qt::UserRole + 2).toString() == EdSkillComments->text())
        return;
    TUserCallTypes(context_.Db(), CurrentCode(), {})
        .SetSkill(RxDBLCMajorCallType->currentData().toString(),
                  item->data(Qt::UserRole).toString(), EdSkillLevel->value(),
                  EdSkillComments->text());
    // The item takes the saved values, so the next comparison starts from what was written.
    item->setData(Qt::UserRole + 1, EdSkillLevel->value());
    item->setData(Qt::UserRole + 2, EdSkillComments->text());
}

void TUsers::btnAssociateClick() {
    QListWidgetItem* minor = lbMinorTypes->currentItem();
    if (!minor) return;
    const QString code = minor->data(Qt::UserRole).toString();
    // The list is rebuilt after associating, and the row whose minor code matches is selected.
    TUserCallTypes(context_.Db(), CurrentCode(), AuditThrough(context_))
        .Associate(RxDBLCMajorCallType->currentData().toString(), code);
    ShowUserTypes();
    for (int i = 0; i < lbUserTypes->count(); ++i)
        if (lbUserTypes->item(i)->data(Qt::UserRole).toString() == code)
            lbUserTypes->setCurrentRow(i);
}

void TUsers::btnDisassociateClick() {
    QListWidgetItem* item = lbUserTypes->currentItem();
    if (!item) return;
    // The row index is kept so that the selection lands in the same place after the rebuild.
    // Example: removing row 3 of rows 0..3 leaves three rows and selects row 2.
    const int row = lbUserTypes->currentRow();
    TUserCallTypes(context_.Db(), CurrentCode(), AuditThrough(context_))
        .Disassociate(RxDBLCMajorCallType->currentData().toString(),
                      item->data(Qt::UserRole).toString());
    ShowUserTypes();
    if (lbUserTypes->count() > 0) lbUserTypes->setCurrentRow(qMin(row, lbUserTypes->count() - 1));
}

void TUsers::swdbnavigator1InsertClick() {
    const QString code = CurrentCode();
    // No picker opens without a user code or while the user row is in edit or insert.
    if (code.isEmpty() || TUsersData.Editing()) return;
    const QList<TCodeName> groups = accounts_->GroupsWithout(code);
    if (groups.isEmpty()) {
        ui::ShowError(QStringLiteral("No more groups available to make the user a member of"),
                      this);
        return;
    }
    QList<TPickEntry> entries;
    // Each group becomes a picker entry keyed by its code, with its name as the one shown column.
    for (const TCodeName& g : groups) entries << TPickEntry{g.code, {g.name}};
    TGrpPopup pick(entries, this);
    if (pick.exec() != QDialog::Accepted || pick.PickedCode.isEmpty()) return;
    accounts_->AddMembership(pick.PickedCode, code, true);
    // The membership rows are read again, and the cursor moves to the new group when it is found.
    UserGroups.Refresh();
    if (TUserGroups.Locate(QStringLiteral("grpcode"), pick.PickedCode)) UserGroups.Notify();
}
