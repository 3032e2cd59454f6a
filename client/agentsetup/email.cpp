/*
 * Builds the e-mail systems window over qx_email. The constructor takes the widgets from the
 * generated form, binds each to a column of the one data source, sets up the lookups and the
 * shared navigator, and then opens the rows. The two "use for" check boxes decide which option
 * tabs are visible. UpdatePages runs again on each click, data change, scroll and state change, so
 * the tabs follow the current row. Before every write the navigator calls ValidateSave, which
 * copies the edited row into a TEmailSystemEntry and refuses the save through RefuseSave when
 * CheckEmailSystem reports a problem.
 */
#include "client/agentsetup/email.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "client/agentsetup/agentform.h"
#include "client/agentsetup/agentlookup.h"
#include "client/agentsetup/emailsystemrules.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/lookup/widgets/searchdialog.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/field.h"
#include "ui_email.h"

TSEmail::TSEmail(TLoginContext& context, TCallWindowHost* host, QWidget* parent)
    : TReferenceWindow(parent, host), TEmailSystems(&context.Db()), context_(context) {
    // The window deletes itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // The generated form is a local: only the widget pointers copied below outlive the
    // constructor.
    Ui::TSEmail form;
    form.setupUi(this);
    swDBNavigator1 = form.swDBNavigator1;
    SpeedButton1 = form.SpeedButton1;
    PageControl1 = form.PageControl1;
    EdCode = form.EdCode;
    EdSysDesc = form.EdSysDesc;
    EdParam1 = form.EdParam1;
    EdParam2 = form.EdParam2;
    EdParam3 = form.EdParam3;
    EdUserID = form.EdUserID;
    EdPassword = form.EdPassword;
    DBCBUseForIn = form.DBCBUseForIn;
    DBCBUseForOut = form.DBCBUseForOut;
    EdHeaderText = form.EdHeaderText;
    DefOpenBy = form.DefOpenBy;
    DefAssign = form.DefAssign;
    DefSever = form.DefSever;
    DefMajor = form.DefMajor;
    DefMinor = form.DefMinor;
    EdAttachDir = form.EdAttachDir;
    MemClsText = form.MemClsText;
    CbClsEmail = form.CbClsEmail;
    MemActText = form.MemActText;
    CbActEmail = form.CbActEmail;

    // The SQL and update key must be in place before EmailSystems.Open at the end of the
    // constructor. Updates are keyed on code alone.
    TEmailSystems.SetSQL(QStringLiteral("select * from qx_email order by code"));
    TEmailSystems.SetUpdateTarget(QStringLiteral("qx_email"), {QStringLiteral("code")});
    EmailSystems.setObjectName(QStringLiteral("EmailSystems"));
    EmailSystems.SetDataSet(&TEmailSystems);

    // Each item carries the code A, O or N as its data beside the shown text; the outgoing options
    // use the same three codes.
    CbClsEmail->addItem(QStringLiteral("Automatically email Client when their call is closed"),
                        QStringLiteral("A"));
    CbClsEmail->addItem(
        QStringLiteral("Operator has option to automatically email client when a call is closed"),
        QStringLiteral("O"));
    CbClsEmail->addItem(QStringLiteral("Never automatically email Client when call is closed"),
                        QStringLiteral("N"));
    CbActEmail->addItem(QStringLiteral("Automatically email Client when a call action is entered"),
                        QStringLiteral("A"));
    CbActEmail->addItem(
        QStringLiteral("Operator has option to automatically email client when action performed"),
        QStringLiteral("O"));
    CbActEmail->addItem(
        QStringLiteral("Never automatically email Client when a call action is entered"),
        QStringLiteral("N"));

    // One table binds all the plain line edits to their columns, including the masked password
    // box.
    const struct {
        QLineEdit* editor;
        const char* field;
    } lines[] = {
        {EdCode, "code"},         {EdSysDesc, "sysdesc"},       {EdParam1, "param1"},
        {EdParam2, "param2"},     {EdParam3, "param3"},         {EdUserID, "userid"},
        {EdPassword, "password"}, {EdHeaderText, "headertext"}, {EdAttachDir, "attachdir"}};
    for (const auto& l : lines)
        TFieldBinding::Bind(l.editor, &EmailSystems, QString::fromLatin1(l.field));
    KeepUpperCase(EdCode);
    TFieldBinding::Bind(DBCBUseForIn, &EmailSystems, QStringLiteral("doincoming"));
    TFieldBinding::Bind(DBCBUseForOut, &EmailSystems, QStringLiteral("dooutgoing"));
    TFieldBinding::Bind(MemClsText, &EmailSystems, QStringLiteral("cls_text"));
    TFieldBinding::Bind(CbClsEmail, &EmailSystems, QStringLiteral("cls_email"));
    TFieldBinding::Bind(MemActText, &EmailSystems, QStringLiteral("act_text"));
    TFieldBinding::Bind(CbActEmail, &EmailSystems, QStringLiteral("act_email"));

    const TSqlDialect& dialect = context_.Dialect();
    const QString code = QStringLiteral("Code");
    const QString name = QStringLiteral("Name");
    // Each lookup names the bound column, then, for the last three, the table, its key and the
    // column shown beside the code; the first two are built by UserLookup.
    SetUpAgentLookup(DefOpenBy, &EmailSystems, UserLookup(QStringLiteral("def_openby"), dialect),
                     code, name);
    SetUpAgentLookup(DefAssign, &EmailSystems, UserLookup(QStringLiteral("def_assign"), dialect),
                     code, name);
    SetUpAgentLookup(DefSever, &EmailSystems,
                     {QStringLiteral("def_sever"), QStringLiteral("qxsevrtp"),
                      QStringLiteral("code"), QStringLiteral("descript")},
                     code, name);
    SetUpAgentLookup(DefMajor, &EmailSystems,
                     {QStringLiteral("def_major"), QStringLiteral("qxptmajr"),
                      QStringLiteral("code"), QStringLiteral("descmajr")},
                     code, name);
    SetUpAgentLookup(DefMinor, &EmailSystems,
                     {QStringLiteral("def_minor"), QStringLiteral("qxptminr"),
                      QStringLiteral("code"), QStringLiteral("descminr")},
                     code, name);

    Tswdbnavigator* n = swDBNavigator1;
    // ADAGEMES is the rights and audit key. Insert and edit go through swDBNavigator1Click, and
    // every write goes through ValidateSave.
    SetUpAgentNavigator(
        n, &EmailSystems, QStringLiteral("ADAGEMES"), this, EdCode, EdSysDesc,
        [this](TswEventButton b, bool& go) { swDBNavigator1Click(b, go); },
        [this] { ValidateSave(); });
    // The password is not a column anyone searches by.
    n->OnSearch = [](Tswdbnavigator& nav) {
        // Search covers every column but password.
        SearchNavigatedTable(nav, {QStringLiteral("password")});
    };
    n->Loaded();

    connect(DBCBUseForIn, &QCheckBox::clicked, this, &TSEmail::DBCBUseForInClick);
    connect(DBCBUseForOut, &QCheckBox::clicked, this, &TSEmail::DBCBUseForOutClick);
    // The tabs are refreshed on edits, on moves between rows and on state changes, so they always
    // match the current row's check boxes.
    connect(&EmailSystems, &TDataSource::dataChanged, this, &TSEmail::UpdatePages);
    connect(&EmailSystems, &TDataSource::scrolled, this, &TSEmail::UpdatePages);
    connect(&EmailSystems, &TDataSource::stateChanged, this, &TSEmail::UpdatePages);
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);
    // Opened only after every binding and signal exists. UpdatePages then sets the tabs for the
    // first row.
    EmailSystems.Open();
    UpdatePages();
}

TSEmail::~TSEmail() { DeleteControls(); }

void TSEmail::DBCBUseForInClick() { UpdatePages(); }

void TSEmail::DBCBUseForOutClick() { UpdatePages(); }

void TSEmail::UpdatePages() {
    const struct {
        const char* page;
        QCheckBox* box;
    } pages[] = {{kEmailIncomingPage, DBCBUseForIn}, {kEmailOutgoingPage, DBCBUseForOut}};
    for (const auto& p : pages) {
        // Pages are found by object name. Only a fully checked box shows its page, so a partially
        // checked box hides it.
        QWidget* page = PageControl1->findChild<QWidget*>(QLatin1String(p.page));
        PageControl1->setTabVisible(PageControl1->indexOf(page),
                                    p.box->checkState() == Qt::Checked);
    }
}

// False when no page has that name or its tab is hidden.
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
    // Inserting or editing starts on the details page, where the code and description are. The
    // action always goes on.
    if (button == snbInsert || button == snbEdit) ShowPage(QLatin1String(kEmailDetailsPage));
}

void TSEmail::ValidateSave() {
    // Outside an edit there is nothing to check, and the write goes on.
    if (!EmailSystems.Editing()) return;
    // Pushes what is typed in the controls into the row, so the checks see unsaved input.
    EmailSystems.UpdateRecord();
    const auto text = [this](const char* name) {
        return TEmailSystems.FieldByName(QLatin1String(name)).AsString();
    };
    TEmailSystemEntry entry;
    entry.Code = text("code");
    entry.SysDesc = text("sysdesc");
    entry.UserId = text("userid");
    // Incoming is true only when the value is "T" after trimming.
    entry.Incoming = text("doincoming").trimmed() == QLatin1String("T");
    entry.OpenBy = text("def_openby");
    entry.AssignTo = text("def_assign");
    entry.Severity = text("def_sever");
    entry.Major = text("def_major");
    entry.Minor = text("def_minor");
    entry.AttachDir = text("attachdir");
    const TSaveCheckResult problem = CheckEmailSystem(context_.Db(), entry);
    // RefuseSave throws, so the line below runs only when every check passes, returning the user
    // to the details page.
    if (problem) RefuseSave(this, PageControl1, *problem);
    ShowPage(QLatin1String(kEmailDetailsPage));
}
