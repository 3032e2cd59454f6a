/*
 * Builds the resource register: a type list, held in a data set and a combo box, acts as master
 * for the resources of the chosen type. The navigator edits those resources through the bound
 * editors and lookups. Three read-only information pages (SLA cover, ownership, previous calls)
 * are reopened for the current resource by UpdateInfo after scrolls, opens and closes, cancels and
 * posts, but not during editing. Data is read only on the first show, once the host has loaded the
 * form design, and the type combo and the type data set are kept on the same record number.
 */
#include "client/resources/resources.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTabWidget>

#include "client/calls/callwindowhost.h"
#include "client/resources/registerlookup.h"
#include "client/resources/registernavigator.h"
#include "client/resources/resourceinfo.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "framework/widgets/tabpages.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"
#include "ui_resources.h"

TSResources::TSResources(TLoginContext& context, TCallWindowHost* host, QWidget* parent)
    : QWidget(parent),
      TResourceTypes(&context.Db()),
      TResources(&context.Db()),
      TSLA(&context.Db()),
      TOwnership(&context.Db()),
      TCalls(&context.Db()),
      context_(context),
      host_(host) {
    setAttribute(Qt::WA_DeleteOnClose);
    Ui::TSResources form;
    form.setupUi(this);
    cbResourceTypes = form.cbResourceTypes;
    swDBNavigator = form.swDBNavigator;
    PageControl1 = form.PageControl1;
    EdCode = form.EdCode;
    EdResDesc = form.EdResDesc;
    Manufact = form.Manufact;
    EdSerial = form.EdSerial;
    EdPurchased = form.EdPurchased;
    Vendor = form.Vendor;
    EdAsset = form.EdAsset;
    CostCentr = form.CostCentr;
    PurCode = form.PurCode;
    EdListAmt = form.EdListAmt;
    EdCost = form.EdCost;
    EdSaleAmt = form.EdSaleAmt;
    EdLeaseFrom = form.EdLeaseFrom;
    EdLeaseTo = form.EdLeaseTo;
    Lessor = form.Lessor;
    EdLeaseNo = form.EdLeaseNo;
    MemComments = form.MemComments;
    SLAGrid = form.SLAGrid;
    OwnershipGrid = form.OwnershipGrid;
    CallsGrid = form.CallsGrid;

    const TSqlDialect& dialect = context_.Dialect();
    TResourceTypes.SetSQL(
        QStringLiteral("select code, rtypedesc from qxrestyp order by rtypedesc"));
    TResources.SetSQL(
        QStringLiteral("select * from qxresour where restycode = :code order by code"));
    TResources.ParamByName(QStringLiteral("code")) = QString();
    // The update key pairs code with restycode, so a resource row is written back within its type.
    TResources.SetUpdateTarget(QStringLiteral("qxresour"),
                               {QStringLiteral("code"), QStringLiteral("restycode")});
    // The info statements need the login's dialect for the SLA type name and the contact's full
    // name; the calls statement needs none.
    TSLA.SetSQL(ResourceSlaCoverStatement(dialect));
    TOwnership.SetSQL(ResourceOwnershipStatement(dialect));
    TCalls.SetSQL(ResourceCallsStatement());
    ResourceTypes.setObjectName(QStringLiteral("ResourceTypes"));
    ResourceTypes.SetDataSet(&TResourceTypes);
    Resources.setObjectName(QStringLiteral("Resources"));
    Resources.SetDataSet(&TResources);
    SLA.SetDataSet(&TSLA);
    Ownership.SetDataSet(&TOwnership);
    PrevCalls.SetDataSet(&TCalls);

    TFieldBinding::Bind(EdCode, &Resources, QStringLiteral("code"));
    KeepUpperCase(EdCode);
    TFieldBinding::Bind(EdResDesc, &Resources, QStringLiteral("resdesc"));
    TFieldBinding::Bind(EdSerial, &Resources, QStringLiteral("serial"));
    TFieldBinding::Bind(EdPurchased, &Resources, QStringLiteral("purchased"));
    TFieldBinding::Bind(EdAsset, &Resources, QStringLiteral("asset"));
    TFieldBinding::Bind(EdListAmt, &Resources, QStringLiteral("listamt"));
    TFieldBinding::Bind(EdCost, &Resources, QStringLiteral("cost"));
    TFieldBinding::Bind(EdSaleAmt, &Resources, QStringLiteral("saleamt"));
    TFieldBinding::Bind(EdLeaseFrom, &Resources, QStringLiteral("leasefrom"));
    TFieldBinding::Bind(EdLeaseTo, &Resources, QStringLiteral("leaseto"));
    TFieldBinding::Bind(EdLeaseNo, &Resources, QStringLiteral("leaseno"));
    TFieldBinding::Bind(MemComments, &Resources, QStringLiteral("comments"));
    BuildLookups();
    BuildGrids();

    Tswdbnavigator* n = swDBNavigator;
    n->SetDataSource(&Resources);
    SetUpRegisterNavigator(n, QStringLiteral("RSIT"), this);
    // Makes the resource types the navigator's master, pairing the type's code column with the
    // resource's restycode field.
    n->SetMasterDataSource(&ResourceTypes);
    n->MasterDataSourceKey = QStringLiteral("code");
    n->MasterField = QStringLiteral("restycode");
    n->PrimaryKeyControl = EdCode;
    n->FocusControlOnInsert = EdCode;
    n->FocusControlOnEdit = EdResDesc;
    // Insert, Delete and Edit show the resource's own page first.
    n->OnClick = [this](Tswdbnavigator&, TswEventButton b, bool&) {
        if (b == snbInsert || b == snbDelete || b == snbEdit) PageControl1->setCurrentIndex(0);
    };
    n->Loaded();

    connect(&ResourceTypes, &TDataSource::stateChanged, this,
            &TSResources::ResourceTypesStateChange);
    connect(&ResourceTypes, &TDataSource::scrolled, this, &TSResources::ResourceTypesStateChange);
    connect(&Resources, &TDataSource::stateChanged, this, &TSResources::ResourcesStateChange);
    // A change of the current resource, its opening or closing, a cancel and a post all refresh
    // the info pages.
    connect(&Resources, &TDataSource::scrolled, this, &TSResources::UpdateInfo);
    connect(&Resources, &TDataSource::activeChanged, this, &TSResources::UpdateInfo);
    connect(&Resources, &TDataSource::cancelled, this, &TSResources::UpdateInfo);
    n->AfterPost = [this](Tswdbnavigator&) { UpdateInfo(); };
    // activated is raised only by the user, so the setCurrentIndex calls that keep the combo in
    // step with the types do not come back through TypeChosen.
    connect(cbResourceTypes, qOverload<int>(&QComboBox::activated), this, &TSResources::TypeChosen);
}

TSResources::~TSResources() {
    // Child widgets are deleted before the data sets and data sources they point at are destroyed.
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

void TSResources::BuildLookups() {
    const struct {
        THKWDBReference* lookup;
        TRegisterLookup spec;
    } lookups[] = {
        {Manufact, {"manufact", "qxmanfct", "code", "name"}},
        {Vendor, {"vendor", "qxvendor", "code", "name"}},
        {CostCentr, {"costcentr", "qxccent", "code", "ccdesc"}},
        {Lessor, {"lessor", "qxvendor", "code", "name"}},
        {PurCode, {"purcode", "qxpohead", "ponumber", "vendref"}},
    };
    // Each lookup binds a resource field to a table's key and display column; Vendor and Lessor
    // both look up qxvendor.
    for (const auto& l : lookups) SetUpRegisterLookup(l.lookup, &Resources, l.spec, 100, 170);
}

void TSResources::BuildGrids() {
    SLAGrid->SetColumns(
        {{QStringLiteral("slanumber"), QStringLiteral("SLA Number"), 90},
         {QStringLiteral("slatypename"), QStringLiteral("SLA Type"), 80},
         {QStringLiteral("clname"), QStringLiteral("Client"), 180},
         {QStringLiteral("vendorname"), QStringLiteral("Vendor"), 180},
         {QStringLiteral("datefrom"), QStringLiteral("From"), 120, TGridColumn::DateTime},
         {QStringLiteral("dateto"), QStringLiteral("To"), 120, TGridColumn::DateTime}});
    SLAGrid->SetDataSource(&SLA);
    OwnershipGrid->SetColumns(
        {{QStringLiteral("clname"), QStringLiteral("Client"), 160},
         {QStringLiteral("fullname"), QStringLiteral("Client Contact"), 160},
         {QStringLiteral("asndate"), QStringLiteral("Assigned"), 90, TGridColumn::Date},
         {QStringLiteral("dueback"), QStringLiteral("Due Back"), 90, TGridColumn::Date},
         {QStringLiteral("dateret"), QStringLiteral("Date Returned"), 100, TGridColumn::Date},
         {QStringLiteral("comments"), QStringLiteral("Comments"), -1}});
    OwnershipGrid->SetDataSource(&Ownership);
    CallsGrid->SetColumns(
        {{QStringLiteral("callnumber"), QStringLiteral("Call Number"), 90, TGridColumn::Number},
         {QStringLiteral("clname"), QStringLiteral("Client"), 160},
         {QStringLiteral("severity"), QStringLiteral("Severity"), 80},
         {QStringLiteral("dateopen"), QStringLiteral("Date Open"), 120, TGridColumn::DateTime},
         {QStringLiteral("dateclose"), QStringLiteral("Date Close"), 120, TGridColumn::DateTime},
         {QStringLiteral("probdesc"), QStringLiteral("Problem Description"), -1}});
    CallsGrid->SetDataSource(&PrevCalls);
}

void TSResources::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later shows return at once.
    if (shown_) return;
    ReportingErrors(this, [this] { FormShow(); });
}

void TSResources::FormShow() {
    if (shown_) return;
    shown_ = true;
    if (host_) host_->LoadFormDesign(this);
    // Types are opened and copied into the combo before the state check runs, so the combo has
    // items to select.
    ResourceTypes.Open();
    FillTypeList();
    ResourceTypesStateChange();
}

void TSResources::FillTypeList() {
    cbResourceTypes->clear();
    // The cursor is walked through every type and put back at its starting record. With no current
    // record (-1), the cursor is left past the end and the combo is left without a selection.
    const int current = TResourceTypes.RecNo();
    for (TResourceTypes.First(); !TResourceTypes.Eof(); TResourceTypes.Next())
        cbResourceTypes->addItem(TResourceTypes.FieldByName(QStringLiteral("rtypedesc")).AsString(),
                                 TResourceTypes.FieldByName(QStringLiteral("code")).AsString());
    if (current >= 0) TResourceTypes.SetRecNo(current);
    cbResourceTypes->setCurrentIndex(current);
}

void TSResources::TypeChosen(int index) {
    // The index is used directly as a record number, so it is checked against the type count
    // first.
    if (index < 0 || index >= TResourceTypes.RecordCount()) return;
    TResourceTypes.SetRecNo(index);
    ResourceTypes.Notify();
}

void TSResources::ResourceTypesStateChange() {
    // The resources are shown only for a type the list is on.
    const bool typeShown = ResourceTypes.Active() && !TResourceTypes.IsEmpty() &&
                           !ResourceTypes.Editing() &&
                           !TResourceTypes.FieldByName(QStringLiteral("code")).AsString().isEmpty();
    // Otherwise an open resource list is closed; this method never opens it.
    if (!typeShown && Resources.Active()) Resources.Close();
    // The combo is moved to the type's record number whether or not the resources stay open.
    cbResourceTypes->setCurrentIndex(TResourceTypes.RecNo());
}

void TSResources::ResourcesStateChange() {
    // While a resource is being edited, the type cannot be changed and only the first page, with
    // the editors, can be used.
    const bool editing = Resources.Editing();
    cbResourceTypes->setEnabled(!editing);
    for (int i = 1; i < PageControl1->count(); ++i) PageControl1->setTabEnabled(i, !editing);
    if (editing) PageControl1->setCurrentIndex(0);
    // UpdateInfo skips the info pages during editing, so they are refreshed once on leaving the
    // edit state.
    if (wasEditing_ && !editing) UpdateInfo();
    wasEditing_ = editing;
}

void TSResources::OpenInfo(TDataSource& source, const QVariant& code, const QVariant& client) {
    TOEDataSet* d = source.DataSet();
    d->Close();
    d->ParamByName(QStringLiteral("code")) = code;
    // Only the SLA statement uses :curcl, so only it gets the client parameter.
    if (d->SQL().contains(QLatin1String(":curcl")))
        d->ParamByName(QStringLiteral("curcl")) = client;
    source.Open();
}

void TSResources::UpdateInfo() {
    // Returns at once during editing; ResourcesStateChange refreshes the pages when editing ends.
    if (Resources.Editing()) return;
    const bool current = Resources.Active() && !TResources.IsEmpty();
    // With no current resource, both code and client are empty strings, so the ownership and calls
    // pages look up code ''.
    const QVariant code =
        current ? QVariant(TResources.FieldByName(QStringLiteral("code")).AsString().trimmed())
                : QVariant(QString());
    const QVariant client =
        current ? QVariant(TResources.FieldByName(QStringLiteral("curcl")).AsString().trimmed())
                : QVariant(QString());
    const struct {
        TDataSource* source;
        QWidget* page;
    } pages[] = {{&SLA, SLAGrid->parentWidget()},
                 {&Ownership, OwnershipGrid->parentWidget()},
                 {&PrevCalls, CallsGrid->parentWidget()}};
    // Each page is opened in its own try block, so a failing statement closes only its own page
    // and the others still load.
    for (const auto& p : pages) {
        try {
            OpenInfo(*p.source, code, client);
        } catch (const EOdbcError& e) {
            p.source->Close();
            ui::ShowError(e.Message(), this);
        }
        // The tab is marked when its page holds at least one row; a failed page counts as empty.
        MarkTabPage(PageControl1, p.page, p.source->Active() && !p.source->DataSet()->IsEmpty());
    }
}
