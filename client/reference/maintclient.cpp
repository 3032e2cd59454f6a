#include "client/reference/maintclient.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "client/reference/clientregister.h"
#include "client/reference/cligroup.h"
#include "client/reference/inventorylink.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/recordruleerror.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/fullname.h"
#include "framework/widgets/reservedpages.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "ui_maintclient.h"

namespace {

enum { kCompaniesPage = 0, kDepartmentsPage = 1, kContactsPage = 2 };

const char* const kPageRights[] = {"MSCLCO", "MSCLDP", "MSCLPE"};

}  // namespace

TMaintClient::TMaintClient(TLoginContext& context, QWidget* parent)
    : QWidget(parent),
      OClients(&context.Db()),
      OClientDepts(&context.Db()),
      OClientPersonel(&context.Db()),
      context_(context) {
    Ui::MaintClient form;
    form.setupUi(this);
    PageControl1 = form.PageControl1;
    navClients = form.navClients;
    navClientDepts = form.navClientDepts;
    navClientContacts = form.navClientContacts;
    EditCODE = form.EditCODE;
    EditCode1 = form.EditCode1;
    EditCode2 = form.EditCode2;
    lbRcParam = form.lbRcParam;
    EdRcParam = form.EdRcParam;
    lbOstwickId = form.lbOstwickId;
    lkOstwickId = form.lkOstwickId;
    BtnMoveDept = form.BtnMoveDept;
    SpeedButton1 = form.SpeedButton1;

    Clients.setObjectName(QStringLiteral("Clients"));
    ClientDepts.setObjectName(QStringLiteral("ClientDepts"));
    ClientPersonel.setObjectName(QStringLiteral("ClientPersonel"));
    OClients.SetSQL(QStringLiteral("select * from qxclient order by clname"));
    OClients.SetUpdateTarget(QStringLiteral("qxclient"), {QStringLiteral("code")});
    OClientDepts.SetSQL(
        QStringLiteral("select * from qxclidep where cl_code = :code order by depcode"));
    OClientDepts.SetUpdateTarget(QStringLiteral("qxclidep"),
                                 {QStringLiteral("cl_code"), QStringLiteral("depcode")});
    // Department codes repeat across companies: the contacts are those of
    // the department's own company.
    OClientPersonel.SetSQL(
        QStringLiteral("select * from qxclicon where cldp_code = :depcode and cl_code = :clcode "
                       "order by clpercode"));
    OClientPersonel.SetUpdateTarget(QStringLiteral("qxclicon"),
                                    {QStringLiteral("cl_code"), QStringLiteral("clpercode")});
    Clients.SetDataSet(&OClients);
    ClientDepts.SetDataSet(&OClientDepts);
    ClientPersonel.SetDataSet(&OClientPersonel);

    // Departments store empty texts as null.
    OClientDepts.BeforePost = [](TOEDataSet& d) {
        for (int i = 0; i < d.FieldCount(); ++i) {
            TField& f = d.Fields(i);
            if (!f.IsNull() && f.Value().typeId() == QMetaType::QString &&
                f.AsString().trimmed().isEmpty())
                f.Clear();
        }
    };
    // A new contact belongs to the current company.
    OClientPersonel.AfterInsert = [this](TOEDataSet& d) {
        if (OClients.Active() && !OClients.IsEmpty())
            d.FieldByName(QStringLiteral("cl_code"))
                .SetAsString(OClients.FieldByName(QStringLiteral("code")).AsString().trimmed());
    };
    // A contact moved to another department takes the resources he holds
    // with him, in the same transaction as his own row.
    OClientPersonel.PostInTransaction = true;
    OClientPersonel.BeforePost = [this](TOEDataSet& d) {
        if (moveTo_.isEmpty()) return;
        TClientRegister(context_.Db())
            .MoveHeldResources(d.FieldByName(QStringLiteral("cl_code")).AsString(),
                               d.FieldByName(QStringLiteral("clpercode")).AsString(), moveTo_);
    };
    // Set before the navigator reopens the contacts for the department.
    auto contactCompany = [this] {
        const TField* f =
            OClientDepts.Active() ? OClientDepts.FindField(QStringLiteral("cl_code")) : nullptr;
        OClientPersonel.ParamByName(QStringLiteral("clcode")) =
            f && !OClientDepts.IsEmpty() ? f->AsString().trimmed() : QString();
    };
    connect(&ClientDepts, &TDataSource::scrolled, this, contactCompany);
    connect(&ClientDepts, &TDataSource::cancelled, this, contactCompany);

    BuildBindings();
    BuildLookups();
    BuildNavigators();

    connect(&Clients, &TDataSource::stateChanged, this, &TMaintClient::ClientsStateChange);
    connect(&ClientDepts, &TDataSource::stateChanged, this, &TMaintClient::ClientDeptsStateChange);
    connect(&ClientPersonel, &TDataSource::stateChanged, this,
            &TMaintClient::ClientPersonelStateChange);
    for (TDataSource* s : {&Clients, &ClientDepts, &ClientPersonel})
        connect(s, &TDataSource::scrolled, this, &TMaintClient::PageControl1Change);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TMaintClient::PageControl1Change);
    connect(BtnMoveDept, &QPushButton::clicked, this, &TMaintClient::BtnMoveDeptClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TMaintClient::SpeedButton1Click);
}

TMaintClient::~TMaintClient() = default;

void TMaintClient::BuildBindings() {
    struct Binding {
        const char* editor;
        const char* field;
        TDataSource* source;
    };
    const QList<Binding> bindings = {
        {"EditCODE", "code", &Clients},
        {"EdClName", "clname", &Clients},
        {"EdAD1", "ad1", &Clients},
        {"EdAD2", "ad2", &Clients},
        {"EdAD3", "ad3", &Clients},
        {"EdAD4", "ad4", &Clients},
        {"EdAD5", "ad5", &Clients},
        {"EdCity", "city", &Clients},
        {"EdState", "state", &Clients},
        {"EdPozip", "pozip", &Clients},
        {"EdCountry", "country", &Clients},
        {"EdPhone", "phone", &Clients},
        {"EdFax", "fax", &Clients},
        {"EdImpRate", "imprate", &Clients},
        {"EdImpDesc", "impdesc", &Clients},
        {"EditCode1", "depcode", &ClientDepts},
        {"EdDepName", "depname", &ClientDepts},
        {"EdAD11", "ad1", &ClientDepts},
        {"EdAD21", "ad2", &ClientDepts},
        {"EdAD31", "ad3", &ClientDepts},
        {"EdAD41", "ad4", &ClientDepts},
        {"EdAD51", "ad5", &ClientDepts},
        {"EdCity1", "city", &ClientDepts},
        {"EdState1", "state", &ClientDepts},
        {"EdPozip1", "pozip", &ClientDepts},
        {"EdCountry1", "country", &ClientDepts},
        {"EdPhone1", "phone", &ClientDepts},
        {"EdFax1", "fax", &ClientDepts},
        {"EdImpRate1", "imprate", &ClientDepts},
        {"EdImpDesc1", "impdesc", &ClientDepts},
        {"EditCode2", "clpercode", &ClientPersonel},
        {"EdSurname", "surname", &ClientPersonel},
        {"EdFirstName", "firstname", &ClientPersonel},
        {"EdTitle", "title", &ClientPersonel},
        {"EdPosition", "position", &ClientPersonel},
        {"EdWorkPhone", "workphone", &ClientPersonel},
        {"EdMoblPhone", "moblphone", &ClientPersonel},
        {"EdHomePhone", "homephone", &ClientPersonel},
        {"EdFax2", "fax", &ClientPersonel},
        {"EdEmail", "email", &ClientPersonel},
        {"EdImpRate2", "imprate", &ClientPersonel},
        {"EdImpDesc2", "impdesc", &ClientPersonel},
        {"EdRcParam", "rcparam", &ClientPersonel},
    };
    for (const Binding& b : bindings)
        if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(b.editor)))
            TFieldBinding::Bind(edit, b.source, QString::fromLatin1(b.field));
    for (QLineEdit* code : {EditCODE, EditCode1, EditCode2}) KeepUpperCase(code);
    TFieldBinding::Bind(findChild<QPlainTextEdit*>(QStringLiteral("EdComments")), &ClientPersonel,
                        QStringLiteral("comments"));
    TFieldBinding::Bind(findChild<TNullableDateEdit*>(QStringLiteral("EdDob")), &ClientPersonel,
                        QStringLiteral("dob"));
}

void TMaintClient::BuildLookups() {
    const QString contactName =
        FullNameExpression(context_.Dialect(), QString(), QStringLiteral("surname"));
    struct Lookup {
        const char* name;
        const char* field;
        TOEDataSet* data;
        TDataSource* source;
        const char* companyField;  // the company code on the looked-up row's level
    };
    const QList<Lookup> lookups = {
        {"lkPSalesCon", "psalescon", &OClients, &Clients, "code"},
        {"lkSSalesCon", "ssalescon", &OClients, &Clients, "code"},
        {"lkPAcCon", "paccon", &OClients, &Clients, "code"},
        {"lkSAcCon", "saccon", &OClients, &Clients, "code"},
        {"lkPSalesCon1", "psalecon", &OClientDepts, &ClientDepts, "cl_code"},
        {"lkSSalesCon1", "ssalecon", &OClientDepts, &ClientDepts, "cl_code"},
        {"lkPAcCon1", "paccon", &OClientDepts, &ClientDepts, "cl_code"},
        {"lkSAcCon1", "saccon", &OClientDepts, &ClientDepts, "cl_code"},
    };
    auto bind = [](THKWDBReference* c, TDataSource* source, const QString& field) {
        c->SetAllowTyping(true);
        c->SetBrowsingUpdatePanel(true);
        c->Loaded();
        TFieldBinding::BindControl(
            c, source, field, [c] { c->LinkChanged(); }, [c] { return c->ReferenceIsValid(); });
    };
    for (const Lookup& l : lookups) {
        auto* c = findChild<THKWDBReference*>(QString::fromLatin1(l.name));
        c->SetHdbc(&context_.Db());
        c->SetTable(QStringLiteral("qxclicon"));
        c->SetLookupField(QStringLiteral("clpercode"));
        c->SetLookupDisplay(contactName + QStringLiteral(" fullname"));
        c->SetColumns({{QStringLiteral("clpercode"), QStringLiteral("Code"), 0},
                       {contactName + QStringLiteral(" fullname"), QStringLiteral("Name"), 0}});
        c->SetFltSelectionSource(l.data);
        c->SetFltSelectionSourceField(QString::fromLatin1(l.companyField));
        c->SetFltSelectionField(QStringLiteral("cl_code"));
        c->SetDataSet(l.data);
        c->SetDataField(QString::fromLatin1(l.field));
        bind(c, l.source, QString::fromLatin1(l.field));
    }
    auto* mail = findChild<THKWDBReference*>(QStringLiteral("lkEmailSys"));
    mail->SetHdbc(&context_.Db());
    mail->SetTable(QStringLiteral("qx_email"));
    mail->SetLookupField(QStringLiteral("code"));
    mail->SetLookupDisplay(QStringLiteral("sysdesc"));
    mail->SetColumns({{QStringLiteral("code"), QStringLiteral("Code"), 0},
                      {QStringLiteral("sysdesc"), QStringLiteral("Description"), 0}});
    mail->SetDataSet(&OClientPersonel);
    mail->SetDataField(QStringLiteral("email_sys"));
    bind(mail, &ClientPersonel, QStringLiteral("email_sys"));

    // The inventory node is looked up in the inventory database, over the
    // window's own connection, only while the product is integrated.
    lbOstwickId->hide();
    lkOstwickId->hide();
    const TInventoryLink link = TInventoryLink::Read(context_.Db());
    if (link.Enabled) {
        try {
            inventory_ = link.Connect();
        } catch (const std::exception& e) {
            ui::ShowError(ExceptionMessage(e), this);
        }
    }
    if (inventory_) {
        lkOstwickId->SetHdbc(inventory_.get());
        lkOstwickId->SetTable(QStringLiteral("NETNODES"));
        lkOstwickId->SetLookupField(QStringLiteral("NodeID"));
        lkOstwickId->SetLookupDisplay(QStringLiteral("AssignedUser"));
        lkOstwickId->SetColumns({{QStringLiteral("NodeID"), QStringLiteral("Node"), 0},
                                 {QStringLiteral("AssignedUser"), QStringLiteral("User"), 0}});
        lkOstwickId->SetDataSet(&OClientPersonel);
        lkOstwickId->SetDataField(QStringLiteral("ostwick_id"));
        bind(lkOstwickId, &ClientPersonel, QStringLiteral("ostwick_id"));
        lbOstwickId->show();
        lkOstwickId->show();
    }
    const bool remote = SelectValue(context_.Db(), QStringLiteral("select rc_enable from qxcontrl"))
                            .toString()
                            .trimmed()
                            .toUpper() == QLatin1String("T");
    lbRcParam->setVisible(remote);
    EdRcParam->setVisible(remote);
}

void TMaintClient::BuildNavigators() {
    struct Nav {
        Tswdbnavigator* nav;
        TDataSource* source;
        const char* key;
        QLineEdit* code;
        const char* editFocus;
    };
    const Nav navs[] = {
        {navClients, &Clients, "MSCLCO", EditCODE, "EdClName"},
        {navClientDepts, &ClientDepts, "MSCLDP", EditCode1, "EdDepName"},
        {navClientContacts, &ClientPersonel, "MSCLPE", EditCode2, "EdSurname"},
    };
    for (const Nav& n : navs) {
        Tswdbnavigator* nav = n.nav;
        nav->SetOwnerForm(this);
        nav->SetDataSource(n.source);
        nav->VisibleButtons().Set(snbRefresh, false);
        nav->EventKey = QString::fromLatin1(n.key);
        nav->ValidateForm = true;
        nav->AuditEvents = true;
        nav->CheckUserRights = true;
        nav->VirtualLocks = true;
        nav->ConfirmChangesOnFormExit = true;
        nav->ProcessFormKeys = true;
        nav->DoRefCheckOnDelete = true;
        nav->PrimaryKeyControl = n.code;
        nav->FocusControlOnInsert = n.code;
        nav->FocusControlOnEdit = findChild<QWidget*>(QString::fromLatin1(n.editFocus));
    }
    navClientDepts->SetMasterDataSource(&Clients);
    navClientDepts->MasterDataSourceKey = QStringLiteral("code");
    navClientDepts->MasterField = QStringLiteral("cl_code");
    navClientContacts->SetMasterDataSource(&ClientDepts);
    navClientContacts->MasterDataSourceKey = QStringLiteral("depcode");
    navClientContacts->MasterField = QStringLiteral("cldp_code");
    // The dictionary makes contacts details of the company, not of the
    // department: a department keeps its contacts from being orphaned.
    navClientDepts->OnClick = [this](Tswdbnavigator&, TswEventButton b, bool& go) {
        if (b != snbDelete || !OClientDepts.Active() || OClientDepts.IsEmpty() ||
            OClientDepts.GetState() == TOEDataSet::dsInsert)
            return;
        try {
            TClientRegister(context_.Db())
                .CheckDepartmentDelete(
                    OClientDepts.FieldByName(QStringLiteral("cl_code")).AsString(),
                    OClientDepts.FieldByName(QStringLiteral("depcode")).AsString());
        } catch (const TRecordRuleError& e) {
            ui::ShowError(e.Message(), this);
            go = false;
        }
    };
    for (Tswdbnavigator* nav : {navClients, navClientDepts, navClientContacts}) nav->Loaded();
}

void TMaintClient::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TMaintClient::FormShow() {
    ShowPages();
    Clients.Open();
    PageControl1Change();
}

// The pages the user's rights allow; while one level is edited or inserted
// the other two are out of reach.
void TMaintClient::ShowPages() {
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
                                          context_.HasRight(QString::fromLatin1(kPageRights[i]))});
    ShowReservedPages(PageControl1, shown);
}

QString TMaintClient::CompanyName() const {
    if (!OClients.Active() || OClients.IsEmpty()) return QString();
    return const_cast<TOEDataSet&>(OClients)
        .FieldByName(QStringLiteral("clname"))
        .AsString()
        .trimmed();
}

void TMaintClient::PageControl1Change() {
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
    BtnMoveDept->setVisible(PageOnScreen(PageControl1) == kContactsPage &&
                            OClientPersonel.Active() && !OClientPersonel.IsEmpty() &&
                            !OClientPersonel.Editing());
}

void TMaintClient::ClientsStateChange() { ShowPages(); }

void TMaintClient::ClientDeptsStateChange() { ShowPages(); }

void TMaintClient::ClientPersonelStateChange() {
    ShowPages();
    UpdateMoveButton();
}

void TMaintClient::BtnMoveDeptClick() {
    if (!OClientPersonel.Active() || OClientPersonel.IsEmpty()) return;
    const QString company = EditCODE->text().trimmed();
    const QString department = EditCode1->text().trimmed();
    const QList<TDepartmentEntry> others =
        TClientRegister(context_.Db()).OtherDepartments(company, department);
    if (others.isEmpty()) {
        ui::ShowInformation(
            QStringLiteral("No other Departments exist to move the Client Contact into"), this);
        return;
    }
    TClientGrpPopup popup(others, this);
    if (popup.exec() != QDialog::Accepted || popup.PickedCode.isEmpty()) return;
    const QString picked = popup.PickedCode;

    // Edited as Edit does it: the record lock first.
    navClientContacts->ClickButton(snbEdit);
    if (OClientPersonel.GetState() != TOEDataSet::dsEdit) return;
    OClientPersonel.FieldByName(QStringLiteral("cldp_code")).SetAsString(picked);
    moveTo_ = picked;
    navClientContacts->ClickButton(snbPost);
    moveTo_.clear();
    if (OClientPersonel.Editing()) {
        navClientContacts->ClickButton(snbCancel);
        return;
    }
    if (OClientDepts.Locate(QStringLiteral("depcode"), picked)) ClientDepts.Notify();
    ui::ShowInformation(QStringLiteral("Client Contact moved to new Client Department"), this);
}

void TMaintClient::SpeedButton1Click() { close(); }
