/*
 * Runs the resource register: the type list fills a combo and serves as master of the resource
 * navigator, and the current resource is bound to edit fields and five register lookups. Three
 * information grids (SLA cover, ownership and previous calls) are reopened with the resource's
 * code, and its client where used, after each move, open, close, cancel and save. While a resource
 * is edited, the type combo and the information tabs are disabled and page 0 is forced. On leaving
 * edit the grids are read again. FirstShow opens the types, fills the combo and then syncs the
 * state.
 */
#include "client/resources/widgets/resources.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "client/resources/registerrows.h"
#include "client/resources/resourceinfo.h"
#include "client/resources/resourcelists.h"
#include "client/resources/widgets/registerlookup.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "framework/widgets/tabpages.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

// All five datasets share the login's connection.
TSResources::TSResources(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent),
      TResourceTypes(&context.Db()),
      TResources(&context.Db()),
      TSLA(&context.Db()),
      TOwnership(&context.Db()),
      TCalls(&context.Db()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setupUi(this);
    TResourceTypes.SetSQL(ResourceTypesStatement());
    PrepareResources(TResources);
    ResourceTypes.setObjectName(QStringLiteral("ResourceTypes"));
    ResourceTypes.SetDataSet(&TResourceTypes);
    Resources.setObjectName(QStringLiteral("Resources"));
    Resources.SetDataSet(&TResources);
    BindFields(&Resources, {{EdCode, "code"},
                            {EdResDesc, "resdesc"},
                            {EdSerial, "serial"},
                            {EdPurchased, "purchased"},
                            {EdAsset, "asset"},
                            {EdListAmt, "listamt"},
                            {EdCost, "cost"},
                            {EdSaleAmt, "saleamt"},
                            {EdLeaseFrom, "leasefrom"},
                            {EdLeaseTo, "leaseto"},
                            {EdLeaseNo, "leaseno"},
                            {MemComments, "comments"}});
    KeepUpperCase(EdCode);
    BuildLookups();
    BuildGrids();

    SetUpNavigator();

    // Both a state change and a move of the type list run the same handler, so the combo tracks
    // the type row and the resources close when no type is shown.
    connect(&ResourceTypes, &TDataSource::stateChanged, this,
            &TSResources::ResourceTypesStateChange);
    connect(&ResourceTypes, &TDataSource::scrolled, this, &TSResources::ResourceTypesStateChange);
    connect(&Resources, &TDataSource::stateChanged, this, &TSResources::ResourcesStateChange);
    // Scroll, open or close, cancel and (through AfterPost) save all reread the information pages,
    // since any of them may change the current code or client.
    connect(&Resources, &TDataSource::scrolled, this, &TSResources::UpdateInfo);
    connect(&Resources, &TDataSource::activeChanged, this, &TSResources::UpdateInfo);
    connect(&Resources, &TDataSource::cancelled, this, &TSResources::UpdateInfo);
    swDBNavigator->AfterPost = [this](Tswdbnavigator&) { UpdateInfo(); };
    // activated fires only on a user's pick, so the setCurrentIndex calls in FillTypeList and
    // ResourceTypesStateChange do not loop back into TypeChosen.
    ConnectReporting(cbResourceTypes, qOverload<int>(&QComboBox::activated), this,
                     &TSResources::TypeChosen);
}

TSResources::~TSResources() { DeleteControls(); }

void TSResources::SetUpNavigator() {
    TNavigatorSetup setup = RecordNavigator(QStringLiteral("RSIT"), EdCode, EdResDesc);
    // The resource records are tied to the type row the list is on through the restycode field.
    setup.Master = &ResourceTypes;
    setup.MasterField = QStringLiteral("restycode");
    Configure(swDBNavigator, &Resources, setup);
    // Insert, Delete and Edit show the resource's own page first.
    swDBNavigator->OnClick = [this](Tswdbnavigator&, TswEventButton b, bool&) {
        if (b == snbInsert || b == snbDelete || b == snbEdit) PageControl1->setCurrentIndex(0);
    };
    swDBNavigator->Loaded();
}

// Every lookup is bound to a field of Resources with the same two sizes. Lessor and Vendor read
// the same qxvendor source.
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
    for (const auto& l : lookups) SetUpRegisterLookup(l.lookup, &Resources, l.spec, 100, 170);
}

// The three information pages, each a grid of its own statement.
void TSResources::BuildGrids() {
    // The statements are set once here, and OpenInfo later changes only their parameters. The SLA
    // and ownership statements depend on the SQL dialect; the calls statement does not.
    TSLA.SetSQL(ResourceSlaCoverStatement(Context().Dialect()));
    TOwnership.SetSQL(ResourceOwnershipStatement(Context().Dialect()));
    TCalls.SetSQL(ResourceCallsStatement());
    SLA.SetDataSet(&TSLA);
    Ownership.SetDataSet(&TOwnership);
    PrevCalls.SetDataSet(&TCalls);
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

// The order matters: the types are opened, the combo is filled from them, and only then is the
// resource state synced to the current type row.
void TSResources::FirstShow() {
    ResourceTypes.Open();
    FillTypeList();
    ResourceTypesStateChange();
}

// Walking the types moves the current record, so the position is saved first and restored
// afterwards. Each combo item shows rtypedesc and carries the code as its data.
void TSResources::FillTypeList() {
    cbResourceTypes->clear();
    const int current = TResourceTypes.RecNo();
    for (TResourceTypes.First(); !TResourceTypes.Eof(); TResourceTypes.Next())
        cbResourceTypes->addItem(TResourceTypes.FieldByName(QStringLiteral("rtypedesc")).AsString(),
                                 TResourceTypes.FieldByName(QStringLiteral("code")).AsString());
    // The combo index and RecNo are treated as the same number. Example: with three types on the
    // second, RecNo 1 is restored and item 1 is selected.
    if (current >= 0) TResourceTypes.SetRecNo(current);
    cbResourceTypes->setCurrentIndex(current);
}

// Indexes outside the type rows are ignored. The dataset is moved directly, then the source is
// notified.
void TSResources::TypeChosen(int index) {
    if (index < 0 || index >= TResourceTypes.RecordCount()) return;
    TResourceTypes.SetRecNo(index);
    ResourceTypes.Notify();
}

void TSResources::ResourceTypesStateChange() {
    // The resources are shown only for a type the list is on.
    const bool typeShown = ResourceTypes.Active() && !TResourceTypes.IsEmpty() &&
                           !ResourceTypes.Editing() &&
                           !TResourceTypes.FieldByName(QStringLiteral("code")).AsString().isEmpty();
    // Example: a type with a blank code, or a type being edited, closes the resources.
    if (!typeShown && Resources.Active()) Resources.Close();
    // The combo follows the type row even when the resources have been closed.
    cbResourceTypes->setCurrentIndex(TResourceTypes.RecNo());
}

// Only page 0 stays usable while editing. wasEditing_ catches the change from editing to browsing,
// so UpdateInfo runs once on that transition.
void TSResources::ResourcesStateChange() {
    const bool editing = Resources.Editing();
    cbResourceTypes->setEnabled(!editing);
    for (int i = 1; i < PageControl1->count(); ++i) PageControl1->setTabEnabled(i, !editing);
    if (editing) PageControl1->setCurrentIndex(0);
    if (wasEditing_ && !editing) UpdateInfo();
    wasEditing_ = editing;
}

// The code is always set; only a statement whose text uses :curcl gets the client.
void TSResources::OpenInfo(TDataSource& source, const QVariant& code, const QVariant& client) {
    TOEDataSet* d = source.DataSet();
    d->Close();
    d->ParamByName(QStringLiteral("code")) = code;
    if (d->SQL().contains(QLatin1String(":curcl")))
        d->ParamByName(QStringLiteral("curcl")) = client;
    source.Open();
}

// Nothing is read while the resource is being edited. With no current resource, each page opens
// with empty codes. Example: code "R1" with curcl "C1 " opens each page with "R1" and "C1".
void TSResources::UpdateInfo() {
    if (Resources.Editing()) return;
    const bool current = Resources.Active() && !TResources.IsEmpty();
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
    // A page that cannot be read is closed, so the next page is still attempted.
    for (const auto& p : pages) {
        try {
            OpenInfo(*p.source, code, client);
        } catch (const EOdbcError& e) {
            // The page shows nothing rather than the last resource's rows.
            p.source->Close();
            ui::ShowError(e.Message(), this);
        }
        // A tab is marked only when its source is open and holds at least one row.
        MarkTabPage(PageControl1, p.page, p.source->Active() && !p.source->DataSet()->IsEmpty());
    }
}
