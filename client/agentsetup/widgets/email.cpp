/*
 * Runs the Email Systems window. A data set on the login's database feeds the EmailSystems source,
 * which binds the editors and code lookups and drives the record navigator. The navigator's
 * BeforeWrite hook runs ValidateSave, which copies the edited row into an entry, checks it against
 * the database and refuses the write through RefuseSave. UpdatePages shows the incoming and
 * outgoing tabs from the two Use for boxes, and rows are loaded only in FirstShow.
 */
#include "client/agentsetup/widgets/email.h"

#include "client/agentsetup/emailsystemrules.h"
#include "client/agentsetup/widgets/agentform.h"
#include "client/agentsetup/widgets/agentlookup.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/searchdialog.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "platform/odbc/field.h"

// setupUi must come first, because every later step binds, configures or connects the widgets it
// creates; the data set is attached to EmailSystems before the editors and lookups are bound to
// it.
TSEmail::TSEmail(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent), TEmailSystems(&context.Db()) {
    setupUi(this);
    PrepareEmailSystems(TEmailSystems);
    EmailSystems.setObjectName(QStringLiteral("EmailSystems"));
    EmailSystems.SetDataSet(&TEmailSystems);
    SetUpEditors();
    SetUpLookups();

    TNavigatorSetup setup = RecordNavigator(QStringLiteral("ADAGEMES"), EdCode, EdSysDesc);
    // Validate is switched off, and this window's checks run as ValidateSave through the
    // BeforeWrite hook set below.
    setup.Validate = false;
    Configure(swDBNavigator1, &EmailSystems, setup);
    swDBNavigator1->OnClick = [this](Tswdbnavigator&, TswEventButton b, bool& go) {
        swDBNavigator1Click(b, go);
    };
    swDBNavigator1->BeforeWrite = [this](Tswdbnavigator&) { ValidateSave(); };
    // The password is not a column anyone searches by.
    swDBNavigator1->OnSearch = [](Tswdbnavigator& nav) {
        SearchNavigatedTable(nav, {QStringLiteral("password")});
    };
    swDBNavigator1->Loaded();

    connect(DBCBUseForIn, &QCheckBox::clicked, this, &TSEmail::DBCBUseForInClick);
    connect(DBCBUseForOut, &QCheckBox::clicked, this, &TSEmail::DBCBUseForOutClick);
    // Any data change, move to another row or state change recomputes the tabs, so moving between
    // systems or cancelling an edit brings them in line with the row shown.
    for (auto signal :
         {&TDataSource::dataChanged, &TDataSource::scrolled, &TDataSource::stateChanged})
        connect(&EmailSystems, signal, this, &TSEmail::UpdatePages);
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);
    // Run once so the tabs match the boxes before any rows are opened; FirstShow runs it again
    // after Open.
    UpdatePages();
}

TSEmail::~TSEmail() { DeleteControls(); }

void TSEmail::SetUpEditors() {
    // The bound column stores only the one-letter value, A, O or N, while the box shows the
    // sentence.
    AddChoices(CbClsEmail,
               {{"Automatically email Client when their call is closed", "A"},
                {"Operator has option to automatically email client when a call is closed", "O"},
                {"Never automatically email Client when call is closed", "N"}});
    AddChoices(CbActEmail,
               {{"Automatically email Client when a call action is entered", "A"},
                {"Operator has option to automatically email client when action performed", "O"},
                {"Never automatically email Client when a call action is entered", "N"}});
    BindFields(&EmailSystems, {{EdCode, "code"},
                               {EdSysDesc, "sysdesc"},
                               {EdParam1, "param1"},
                               {EdParam2, "param2"},
                               {EdParam3, "param3"},
                               {EdUserID, "userid"},
                               {EdPassword, "password"},
                               {EdHeaderText, "headertext"},
                               {EdAttachDir, "attachdir"},
                               {DBCBUseForIn, "doincoming"},
                               {DBCBUseForOut, "dooutgoing"},
                               {MemClsText, "cls_text"},
                               {CbClsEmail, "cls_email"},
                               {MemActText, "act_text"},
                               {CbActEmail, "act_email"}});
    KeepUpperCase(EdCode);
}

// Five lookups share one set-up: two on users, shown by full name, and three on code tables. Each
// is bound to its column of EmailSystems, with Code and Name as the column titles.
void TSEmail::SetUpLookups() {
    const TSqlDialect& dialect = Context().Dialect();
    const struct {
        THKWDBReference* lookup;
        TAgentLookup spec;
    } lookups[] = {
        {DefOpenBy, UserLookup(QStringLiteral("def_openby"), dialect)},
        {DefAssign, UserLookup(QStringLiteral("def_assign"), dialect)},
        {DefSever,
         {QStringLiteral("def_sever"), QStringLiteral("qxsevrtp"), QStringLiteral("code"),
          QStringLiteral("descript")}},
        {DefMajor,
         {QStringLiteral("def_major"), QStringLiteral("qxptmajr"), QStringLiteral("code"),
          QStringLiteral("descmajr")}},
        {DefMinor,
         {QStringLiteral("def_minor"), QStringLiteral("qxptminr"), QStringLiteral("code"),
          QStringLiteral("descminr")}},
    };
    for (const auto& l : lookups)
        SetUpAgentLookup(l.lookup, &EmailSystems, l.spec, QStringLiteral("Code"),
                         QStringLiteral("Name"));
}

void TSEmail::FirstShow() {
    EmailSystems.Open();
    UpdatePages();
}

void TSEmail::DBCBUseForInClick() { UpdatePages(); }

void TSEmail::DBCBUseForOutClick() { UpdatePages(); }

// A page's tab is visible only while its box is Checked; an unchecked or partially checked box
// hides it.
void TSEmail::UpdatePages() {
    const struct {
        const char* page;
        QCheckBox* box;
    } pages[] = {{kEmailIncomingPage, DBCBUseForIn}, {kEmailOutgoingPage, DBCBUseForOut}};
    for (const auto& p : pages) {
        QWidget* page = PageControl1->findChild<QWidget*>(QLatin1String(p.page));
        PageControl1->setTabVisible(PageControl1->indexOf(page),
                                    p.box->checkState() == Qt::Checked);
    }
}

// False when no page has that object name; otherwise it tells whether that page's tab is visible.
bool TSEmail::PageShown(const QString& pageName) const {
    QWidget* page = PageControl1->findChild<QWidget*>(pageName);
    return page && PageControl1->isTabVisible(PageControl1->indexOf(page));
}

void TSEmail::ShowPage(const QString& pageName) {
    if (QWidget* page = PageControl1->findChild<QWidget*>(pageName))
        PageControl1->setCurrentWidget(page);
}

void TSEmail::swDBNavigator1Click(TswEventButton button, bool& continueAction) {
    Q_UNUSED(continueAction);
    // Both Insert and Edit bring the details page forward.
    if (button == snbInsert || button == snbEdit) ShowPage(QLatin1String(kEmailDetailsPage));
}

// Nothing is checked unless the source is in edit. UpdateRecord runs first so that the fields read
// below hold the values in the editors.
void TSEmail::ValidateSave() {
    if (!EmailSystems.Editing()) return;
    EmailSystems.UpdateRecord();
    const auto text = [this](const char* name) {
        return TEmailSystems.FieldByName(QLatin1String(name)).AsString();
    };
    TEmailSystemEntry entry;
    entry.Code = text("code");
    entry.SysDesc = text("sysdesc");
    entry.UserId = text("userid");
    // Only a value that is T after trimming counts as incoming; F, an empty value or anything else
    // does not.
    entry.Incoming = text("doincoming").trimmed() == QLatin1String("T");
    entry.OpenBy = text("def_openby");
    entry.AssignTo = text("def_assign");
    entry.Severity = text("def_sever");
    entry.Major = text("def_major");
    entry.Minor = text("def_minor");
    entry.AttachDir = text("attachdir");
    // A set result holds the problem, and RefuseSave throws, so the details page comes forward
    // only when every check passes.
    const TSaveCheckResult problem = CheckEmailSystem(Context().Db(), entry);
    if (problem) RefuseSave(this, PageControl1, *problem);
    ShowPage(QLatin1String(kEmailDetailsPage));
}
