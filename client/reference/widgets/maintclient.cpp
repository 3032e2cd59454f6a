/*
 * Maintains three levels in one window: companies (OClients/Clients), their departments
 * (OClientDepts/ClientDepts) and contacts (OClientPersonel/ClientPersonel), each with its own
 * bindings, lookups and navigator. The departments navigator uses Clients as its master on
 * cl_code, and the contacts navigator uses ClientDepts, matching depcode to cldp_code. A state
 * change on any level re-runs ShowPages. Scrolling a level or changing tab re-runs
 * PageControl1Change, which sets the title, the visible navigator and the move button. Moving a
 * contact goes through the contacts navigator's Edit and Post, with moveTo_ set only around the
 * Post so that BeforePost can move the contact's held resources.
 */
#include "client/reference/widgets/maintclient.h"

#include "client/reference/clientregister.h"
#include "client/reference/clientrows.h"
#include "client/reference/inventorylink.h"
#include "client/reference/widgets/cligroup.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/recordruleerror.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/sql/fullname.h"
#include "framework/widgets/reservedpages.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"

namespace {

// Tab indexes of PageControl1; kPageRights is indexed by the same numbers.
enum { kCompaniesPage = 0, kDepartmentsPage = 1, kContactsPage = 2 };

// The right needed for each page, in page order: companies, departments, contacts.
const char* const kPageRights[] = {"MSCLCO", "MSCLDP", "MSCLPE"};

// Shared last steps for every lookup: Loaded runs after the caller has set the table, columns and
// data field. The binding then gets a callback that calls LinkChanged and one that reports
// ReferenceIsValid.
void BindLookup(THKWDBReference* c, TDataSource* source, const QString& field) {
    c->SetAllowTyping(true);
    c->SetBrowsingUpdatePanel(true);
    c->Loaded();
    TFieldBinding::BindControl(
        c, source, field, [c] { c->LinkChanged(); }, [c] { return c->ReferenceIsValid(); });
}

}  // namespace

TMaintClient::TMaintClient(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent),
      OClients(&context.Db()),
      OClientDepts(&context.Db()),
      OClientPersonel(&context.Db()) {
    setupUi(this);
    // Data comes first because the bindings, lookups and navigators all take the datasets and
    // sources that BuildData prepares.
    BuildData();
    BuildBindings();
    BuildLookups();
    BuildNavigators();

    connect(&Clients, &TDataSource::stateChanged, this, &TMaintClient::ClientsStateChange);
    connect(&ClientDepts, &TDataSource::stateChanged, this, &TMaintClient::ClientDeptsStateChange);
    connect(&ClientPersonel, &TDataSource::stateChanged, this,
            &TMaintClient::ClientPersonelStateChange);
    // Scrolling any level changes the company or department shown in the title and whether a
    // contact can be moved, so each level refreshes the page state.
    for (TDataSource* s : {&Clients, &ClientDepts, &ClientPersonel})
        connect(s, &TDataSource::scrolled, this, &TMaintClient::PageControl1Change);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TMaintClient::PageControl1Change);
    ConnectReporting(BtnMoveDept, &QPushButton::clicked, this, &TMaintClient::BtnMoveDeptClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TMaintClient::SpeedButton1Click);
}

TMaintClient::~TMaintClient() { DeleteControls(); }

void TMaintClient::BuildData() {
    Clients.setObjectName(QStringLiteral("Clients"));
    ClientDepts.setObjectName(QStringLiteral("ClientDepts"));
    ClientPersonel.setObjectName(QStringLiteral("ClientPersonel"));
    // Each dataset is prepared before it is handed to its data source.
    PrepareClients(OClients);
    PrepareClientDepartments(OClientDepts);
    PrepareClientContacts(OClientPersonel);
    Clients.SetDataSet(&OClients);
    ClientDepts.SetDataSet(&OClientDepts);
    ClientPersonel.SetDataSet(&OClientPersonel);

    // A new contact belongs to the current company.
    OClientPersonel.AfterInsert = [this](TOEDataSet& d) {
        // With no open, non-empty company, cl_code is left as the insert made it.
        if (OClients.Active() && !OClients.IsEmpty())
            d.FieldByName(QStringLiteral("cl_code"))
                .SetAsString(OClients.FieldByName(QStringLiteral("code")).AsString().trimmed());
    };
    // A contact moved to another department takes the resources he holds
    // with him, in the same transaction as his own row.
    OClientPersonel.PostInTransaction = true;
    OClientPersonel.BeforePost = [this](TOEDataSet& d) {
        // moveTo_ is empty on every ordinary post, so held resources move only during
        // BtnMoveDeptClick.
        if (moveTo_.isEmpty()) return;
        // The arguments are the contact's company, the contact's own code and the target
        // department.
        TClientRegister(Context().Db())
            .MoveHeldResources(d.FieldByName(QStringLiteral("cl_code")).AsString(),
                               d.FieldByName(QStringLiteral("clpercode")).AsString(), moveTo_);
    };
    // Set before the navigator reopens the contacts for the department.
    auto contactCompany = [this] {
        // FindField is guarded so that a closed or fieldless department set leaves the parameter
        // empty rather than failing.
        const TField* f =
            OClientDepts.Active() ? OClientDepts.FindField(QStringLiteral("cl_code")) : nullptr;
        // For example, a current department with cl_code "C01 " sets clcode to "C01". With no
        // department row, clcode is set to an empty string.
        OClientPersonel.ParamByName(QStringLiteral("clcode")) =
            f && !OClientDepts.IsEmpty() ? f->AsString().trimmed() : QString();
    };
    connect(&ClientDepts, &TDataSource::scrolled, this, contactCompany);
    connect(&ClientDepts, &TDataSource::cancelled, this, contactCompany);
}

void TMaintClient::BuildBindings() {
    BindFields(&Clients, {{EditCODE, "code"},
                          {EdClName, "clname"},
                          {EdAD1, "ad1"},
                          {EdAD2, "ad2"},
                          {EdAD3, "ad3"},
                          {EdAD4, "ad4"},
                          {EdAD5, "ad5"},
                          {EdCity, "city"},
                          {EdState, "state"},
                          {EdPozip, "pozip"},
                          {EdCountry, "country"},
                          {EdPhone, "phone"},
                          {EdFax, "fax"},
                          {EdImpRate, "imprate"},
                          {EdImpDesc, "impdesc"}});
    // The department edits use the same field names as the company edits, but against ClientDepts.
    BindFields(&ClientDepts, {{EditCode1, "depcode"},
                              {EdDepName, "depname"},
                              {EdAD11, "ad1"},
                              {EdAD21, "ad2"},
                              {EdAD31, "ad3"},
                              {EdAD41, "ad4"},
                              {EdAD51, "ad5"},
                              {EdCity1, "city"},
                              {EdState1, "state"},
                              {EdPozip1, "pozip"},
                              {EdCountry1, "country"},
                              {EdPhone1, "phone"},
                              {EdFax1, "fax"},
                              {EdImpRate1, "imprate"},
                              {EdImpDesc1, "impdesc"}});
    BindFields(&ClientPersonel, {{EditCode2, "clpercode"},
                                 {EdSurname, "surname"},
                                 {EdFirstName, "firstname"},
                                 {EdTitle, "title"},
                                 {EdPosition, "position"},
                                 {EdWorkPhone, "workphone"},
                                 {EdMoblPhone, "moblphone"},
                                 {EdHomePhone, "homephone"},
                                 {EdFax2, "fax"},
                                 {EdEmail, "email"},
                                 {EdImpRate2, "imprate"},
                                 {EdImpDesc2, "impdesc"},
                                 {EdRcParam, "rcparam"},
                                 {EdComments, "comments"},
                                 {EdDob, "dob"}});
    // All three key edits, one per level, keep their codes in capitals.
    for (QLineEdit* code : {EditCODE, EditCode1, EditCode2}) KeepUpperCase(code);
}

void TMaintClient::BuildLookups() {
    // The dialect's full-name expression over surname, used both as the display and as a column,
    // aliased fullname.
    const QString contactName =
        FullNameExpression(Context().Dialect(), QString(), QStringLiteral("surname"));
    struct Lookup {
        THKWDBReference* lookup;
        const char* field;
        TOEDataSet* data;
        TDataSource* source;
        const char* companyField;  // the company code on the looked-up row's level
    };
    // Company lookups filter on the company's own code, department lookups on the department's
    // cl_code. Either way the list is held to contacts of the same company.
    const QList<Lookup> lookups = {
        {lkPSalesCon, "psalescon", &OClients, &Clients, "code"},
        {lkSSalesCon, "ssalescon", &OClients, &Clients, "code"},
        {lkPAcCon, "paccon", &OClients, &Clients, "code"},
        {lkSAcCon, "saccon", &OClients, &Clients, "code"},
        {lkPSalesCon1, "psalecon", &OClientDepts, &ClientDepts, "cl_code"},
        {lkSSalesCon1, "ssalecon", &OClientDepts, &ClientDepts, "cl_code"},
        {lkPAcCon1, "paccon", &OClientDepts, &ClientDepts, "cl_code"},
        {lkSAcCon1, "saccon", &OClientDepts, &ClientDepts, "cl_code"},
    };
    for (const Lookup& l : lookups) {
        THKWDBReference* c = l.lookup;
        c->SetHdbc(&Context().Db());
        c->SetTable(QStringLiteral("qxclicon"));
        c->SetLookupField(QStringLiteral("clpercode"));
        c->SetLookupDisplay(contactName + QStringLiteral(" fullname"));
        c->SetColumns({{QStringLiteral("clpercode"), QStringLiteral("Code"), 0},
                       {contactName + QStringLiteral(" fullname"), QStringLiteral("Name"), 0}});
        // The filter ties the looked-up qxclicon rows' cl_code to companyField of l.data's current
        // row.
        c->SetFltSelectionSource(l.data);
        c->SetFltSelectionSourceField(QString::fromLatin1(l.companyField));
        c->SetFltSelectionField(QStringLiteral("cl_code"));
        c->SetDataSet(l.data);
        c->SetDataField(QString::fromLatin1(l.field));
        BindLookup(c, l.source, QString::fromLatin1(l.field));
    }
    // The email system lookup reads qx_email by code and has no company filter.
    THKWDBReference* mail = lkEmailSys;
    mail->SetHdbc(&Context().Db());
    mail->SetTable(QStringLiteral("qx_email"));
    mail->SetLookupField(QStringLiteral("code"));
    mail->SetLookupDisplay(QStringLiteral("sysdesc"));
    mail->SetColumns({{QStringLiteral("code"), QStringLiteral("Code"), 0},
                      {QStringLiteral("sysdesc"), QStringLiteral("Description"), 0}});
    mail->SetDataSet(&OClientPersonel);
    mail->SetDataField(QStringLiteral("email_sys"));
    BindLookup(mail, &ClientPersonel, QStringLiteral("email_sys"));

    // The remote-control parameter and its label are shown only when RemoteControlEnabled reports
    // true for this database.
    const bool remote = RemoteControlEnabled(Context().Db());
    lbRcParam->setVisible(remote);
    EdRcParam->setVisible(remote);
    BuildInventoryLookup();
}

void TMaintClient::BuildInventoryLookup() {
    // The inventory node is looked up in the inventory database, over the
    // window's own connection, only while the product is integrated.
    lbOstwickId->hide();
    // Both stay hidden unless a connection below succeeds.
    lkOstwickId->hide();
    const TInventoryLink link = TInventoryLink::Read(Context().Db());
    if (link.Enabled) {
        // A failed connection is shown to the user and the window carries on; inventory_ then
        // stays null and the lookup stays hidden.
        try {
            inventory_ = link.Connect();
        } catch (const std::exception& e) {
            ui::ShowError(ExceptionMessage(e), this);
        }
    }
    // The lookup is given the connection that inventory_ owns, a member of the window.
    if (inventory_) {
        lkOstwickId->SetHdbc(inventory_.get());
        lkOstwickId->SetTable(QStringLiteral("NETNODES"));
        lkOstwickId->SetLookupField(QStringLiteral("NodeID"));
        lkOstwickId->SetLookupDisplay(QStringLiteral("AssignedUser"));
        lkOstwickId->SetColumns({{QStringLiteral("NodeID"), QStringLiteral("Node"), 0},
                                 {QStringLiteral("AssignedUser"), QStringLiteral("User"), 0}});
        lkOstwickId->SetDataSet(&OClientPersonel);
        lkOstwickId->SetDataField(QStringLiteral("ostwick_id"));
        BindLookup(lkOstwickId, &ClientPersonel, QStringLiteral("ostwick_id"));
        lbOstwickId->show();
        lkOstwickId->show();
    }
}

void TMaintClient::BuildNavigators() {
    // Each navigator gets its level's right code and the level's code and name edits.
    TNavigatorSetup companies = RecordNavigator(QStringLiteral("MSCLCO"), EditCODE, EdClName);
    TNavigatorSetup departments = RecordNavigator(QStringLiteral("MSCLDP"), EditCode1, EdDepName);
    // The departments follow the current company by cl_code; the contacts follow the current
    // department, whose depcode is matched against the contacts' cldp_code.
    departments.Master = &Clients;
    departments.MasterField = QStringLiteral("cl_code");
    TNavigatorSetup contacts = RecordNavigator(QStringLiteral("MSCLPE"), EditCode2, EdSurname);
    contacts.Master = &ClientDepts;
    contacts.MasterKey = QStringLiteral("depcode");
    contacts.MasterField = QStringLiteral("cldp_code");
    for (TNavigatorSetup* s : {&companies, &departments, &contacts}) s->Owner = this;
    Configure(navClients, &Clients, companies);
    Configure(navClientDepts, &ClientDepts, departments);
    Configure(navClientContacts, &ClientPersonel, contacts);
    // The dictionary makes contacts details of the company, not of the
    // department: a department keeps its contacts from being orphaned.
    navClientDepts->OnClick = [this](Tswdbnavigator&, TswEventButton b, bool& go) {
        // Only deleting a stored department is checked; a row still being inserted, or an empty or
        // closed set, passes straight through.
        if (b != snbDelete || !OClientDepts.Active() || OClientDepts.IsEmpty() ||
            OClientDepts.GetState() == TOEDataSet::dsInsert)
            return;
        // When CheckDepartmentDelete throws TRecordRuleError, its message is shown and go is
        // cleared so that the delete does not go ahead. Other exceptions are not caught here.
        try {
            TClientRegister(Context().Db())
                .CheckDepartmentDelete(
                    OClientDepts.FieldByName(QStringLiteral("cl_code")).AsString(),
                    OClientDepts.FieldByName(QStringLiteral("depcode")).AsString());
        } catch (const TRecordRuleError& e) {
            ui::ShowError(e.Message(), this);
            go = false;
        }
    };
    // Loaded runs after the delete hook is in place.
    for (Tswdbnavigator* nav : {navClients, navClientDepts, navClientContacts}) nav->Loaded();
}

void TMaintClient::FirstShow() { FormShow(); }

// Pages are set by rights before Clients opens; PageControl1Change then runs once the data is
// there, so the title can name the company.
void TMaintClient::FormShow() {
    ShowPages();
    Clients.Open();
    PageControl1Change();
}

// The pages the user's rights allow; while one level is edited or inserted
// the other two are out of reach.
void TMaintClient::ShowPages() {
    // The first level found editing, in the order companies, departments, contacts. For example, a
    // department in edit gives 1: the companies and contacts pages are hidden, and the departments
    // page is shown only if the user holds MSCLDP.
    int edited = -1;
    if (OClients.Editing())
        edited = kCompaniesPage;
    else if (OClientDepts.Editing())
        edited = kDepartmentsPage;
    else if (OClientPersonel.Editing())
        edited = kContactsPage;
    QList<TPageShown> shown;
    for (int i = 0; i < 3; ++i)
        shown.append(
            {PageControl1->widget(i), (edited < 0 || edited == i) &&
                                          Context().HasRight(QString::fromLatin1(kPageRights[i]))});
    ShowReservedPages(PageControl1, shown);
}

QString TMaintClient::CompanyName() const {
    if (!OClients.Active() || OClients.IsEmpty()) return QString();
    // The const_cast is needed because FieldByName is called on a const member.
    return const_cast<TOEDataSet&>(OClients)
        .FieldByName(QStringLiteral("clname"))
        .AsString()
        .trimmed();
}

void TMaintClient::PageControl1Change() {
    // PageOnScreen picks which one navigator is shown.
    const int page = PageOnScreen(PageControl1);
    navClients->setVisible(page == kCompaniesPage);
    navClientDepts->setVisible(page == kDepartmentsPage);
    navClientContacts->setVisible(page == kContactsPage);
    const QString company = CompanyName();
    if (page == kDepartmentsPage) {
        setWindowTitle(company.isEmpty() ? QStringLiteral("Departments")
                                         : QStringLiteral("Departments for ") + company);
    } else if (page == kContactsPage) {
        QString department;
        if (OClientDepts.Active() && !OClientDepts.IsEmpty())
            department = OClientDepts.FieldByName(QStringLiteral("depname")).AsString().trimmed();
        // For example, company "ABC" with department "Sales" gives "Contacts for ABC Sales
        // Department". An empty company gives just "Contacts".
        setWindowTitle(company.isEmpty()
                           ? QStringLiteral("Contacts")
                           : QStringLiteral("Contacts for ") + company + QStringLiteral(" ") +
                                 department + QStringLiteral(" Department"));
    } else {
        setWindowTitle(QStringLiteral("Clients"));
    }
    UpdateMoveButton();
}

void TMaintClient::UpdateMoveButton() {
    // Shown only on the contacts page, with a contact current and no edit in progress.
    BtnMoveDept->setVisible(PageOnScreen(PageControl1) == kContactsPage &&
                            OClientPersonel.Active() && !OClientPersonel.IsEmpty() &&
                            !OClientPersonel.Editing());
}

void TMaintClient::ClientsStateChange() { ShowPages(); }

void TMaintClient::ClientDeptsStateChange() { ShowPages(); }

// Contacts also refresh the move button, since it depends on whether a contact is being edited.
void TMaintClient::ClientPersonelStateChange() {
    ShowPages();
    UpdateMoveButton();
}

void TMaintClient::BtnMoveDeptClick() {
    if (!OClientPersonel.Active() || OClientPersonel.IsEmpty()) return;
    // Company and department are taken from the code edits of the current rows.
    const QString company = EditCODE->text().trimmed();
    const QString department = EditCode1->text().trimmed();
    const QList<TDepartmentEntry> others =
        TClientRegister(Context().Db()).OtherDepartments(company, department);
    // With no other department in the company there is nothing to choose, so the user is told and
    // nothing changes.
    if (others.isEmpty()) {
        ui::ShowInformation(
            QStringLiteral("No other Departments exist to move the Client Contact into"), this);
        return;
    }
    TClientGrpPopup popup(others, this);
    // A cancelled popup, or one with no code picked, leaves the contact untouched.
    if (popup.exec() != QDialog::Accepted || popup.PickedCode.isEmpty()) return;
    const QString picked = popup.PickedCode;

    // Edited as Edit does it: the record lock first.
    navClientContacts->ClickButton(snbEdit);
    // If Edit did not put the row into edit, for example because the lock was refused, nothing is
    // changed.
    if (OClientPersonel.GetState() != TOEDataSet::dsEdit) return;
    OClientPersonel.FieldByName(QStringLiteral("cldp_code")).SetAsString(picked);
    // Set only for this one Post and cleared right after it, so that BeforePost moves the held
    // resources only for this move.
    moveTo_ = picked;
    navClientContacts->ClickButton(snbPost);
    moveTo_.clear();
    // Still editing after Post means the post did not go through, so the change is cancelled.
    if (OClientPersonel.Editing()) {
        navClientContacts->ClickButton(snbCancel);
        return;
    }
    // The target department becomes current only if Locate finds it, and only then is ClientDepts
    // notified.
    if (OClientDepts.Locate(QStringLiteral("depcode"), picked)) ClientDepts.Notify();
    ui::ShowInformation(QStringLiteral("Client Contact moved to new Client Department"), this);
}

void TMaintClient::SpeedButton1Click() { close(); }
