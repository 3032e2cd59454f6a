/*
 * Drives the assignment browser: seven dataset and source pairs feed seven grids, and scroll
 * signals chain them so that a client requeries its departments, a department its contacts, a type
 * its resources, and a contact or resource its assignment list. CBTypeChange rebuilds the
 * assignment statement from the visible page and the CBType choice, then UpDateButtons sets Assign
 * and Unassign from the rights read in FirstShow and the current rows. Both buttons open modal
 * dialogs; only on acceptance are the resources refreshed and the assignments read again. Until
 * FirstShow runs, CanAssign and CanUnassign stay false, so neither button can show.
 */
#include "client/resources/widgets/resassgn.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include "client/resources/assignments.h"
#include "client/resources/resourcelists.h"
#include "client/resources/widgets/resasnls.h"
#include "client/resources/widgets/unassgn.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/login/logincontext.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

namespace {

// Leading and trailing blanks are trimmed, so padded values reach neither the query parameters nor
// the emptiness test in UpDateButtons.
QString Text(TOEDataSet& d, const char* field) {
    return d.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
}

// Callers test this before reading a field, so a closed or empty list yields an empty code instead
// of a read on no row.
bool HasRow(const TDataSource& s) { return s.Active() && !s.DataSet()->IsEmpty(); }

}  // namespace

// Every dataset shares the login's connection. ByContact and ByResource get no statement here
// because CBTypeChange sets one on each call.
Tsresasgn::Tsresasgn(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent),
      TClients(&context.Db()),
      TDepartments(&context.Db()),
      TContacts(&context.Db()),
      TTypes(&context.Db()),
      TResources(&context.Db()),
      TByContact(&context.Db()),
      TByResource(&context.Db()) {
    // With this set, closing through SBExit also destroys the window.
    setAttribute(Qt::WA_DeleteOnClose);
    setupUi(this);
    TClients.SetSQL(ClientsStatement());
    TDepartments.SetSQL(DepartmentsStatement());
    TContacts.SetSQL(DepartmentContactsStatement(context.Dialect()));
    TTypes.SetSQL(ResourceTypesStatement());
    TResources.SetSQL(ResourcesOfTypeStatement());
    BuildLists();
    FollowLists();
    // A change of CBType and a switch of page both rerun CBTypeChange, which picks the assignment
    // list that belongs to the visible page.
    ConnectReporting(CBType, qOverload<int>(&QComboBox::currentIndexChanged), this,
                     &Tsresasgn::CBTypeChange);
    ConnectReporting(PageControl1, &QTabWidget::currentChanged, this, &Tsresasgn::CBTypeChange);
    ConnectReporting(SBAssign, &QPushButton::clicked, this, &Tsresasgn::SBAssignClick);
    ConnectReporting(SBUnassign, &QPushButton::clicked, this, &Tsresasgn::SBUnassignClick);
    connect(SBExit, &QPushButton::clicked, this, &QWidget::close);
}

Tsresasgn::~Tsresasgn() { DeleteControls(); }

// Each entry binds a dataset to its source, gives the grid its columns and then attaches the grid
// to the source.
void Tsresasgn::BuildLists() {
    const struct {
        TDataSource* source;
        TOEDataSet* set;
        TDataGrid* grid;
        QList<TGridColumn> columns;
    } lists[] = {
        {&Clients, &TClients, ClientsGrid, {{"code", "Code", 80}, {"clname", "Client", -1}}},
        {&Departments,
         &TDepartments,
         DepartmentsGrid,
         {{"depcode", "Code", 80}, {"depname", "Department", -1}}},
        {&Contacts,
         &TContacts,
         ContactsGrid,
         {{"clpercode", "Code", 80}, {"fullname", "Contact", -1}}},
        {&ByContact,
         &TByContact,
         ContactAssignmentsGrid,
         {{"rescode", "Resource Code", 100},
          {"resdesc", "Resource Description", 200},
          {"asndate", "Date Assigned", 100, TGridColumn::Date},
          {"dueback", "Due Back", 100, TGridColumn::Date},
          {"dateret", "Date Unassigned", 110, TGridColumn::Date},
          {"comments", "Comments", -1}}},
        {&Types, &TTypes, TypesGrid, {{"code", "Code", 80}, {"rtypedesc", "Type", -1}}},
        {&Resources,
         &TResources,
         ResourcesGrid,
         {{"code", "Code", 80},
          {"resdesc", "Description", 180},
          {"serial", "Serial", 100},
          {"curcl", "Client", 80},
          {"curclper", "Contact", -1}}},
        {&ByResource,
         &TByResource,
         ResourceAssignmentsGrid,
         {{"clname", "Client", 160},
          {"fullname", "Client Contact", 160},
          {"asndate", "Date Assigned", 100, TGridColumn::Date},
          {"dueback", "Due Back", 100, TGridColumn::Date},
          {"dateret", "Date Unassigned", 110, TGridColumn::Date},
          {"comments", "Comments", -1}}},
    };
    for (const auto& l : lists) {
        l.source->SetDataSet(l.set);
        l.grid->SetColumns(l.columns);
        l.grid->SetDataSource(l.source);
    }
}

// Each list follows the row of the one above it; the assignments follow the
// contact or resource chosen.
void Tsresasgn::FollowLists() {
    // With no client row the departments are still closed and reopened, but with an empty client
    // code.
    connect(&Clients, &TDataSource::scrolled, this, [this] {
        Requery(Departments,
                {{QStringLiteral("client"), HasRow(Clients) ? Text(TClients, "code") : QString()}});
    });
    // Contacts take both codes because a department is read within its client.
    connect(&Departments, &TDataSource::scrolled, this, [this] {
        Requery(Contacts,
                {{QStringLiteral("client"), HasRow(Clients) ? Text(TClients, "code") : QString()},
                 {QStringLiteral("dept"),
                  HasRow(Departments) ? Text(TDepartments, "depcode") : QString()}});
    });
    connect(&Types, &TDataSource::scrolled, this, [this] {
        Requery(Resources,
                {{QStringLiteral("type"), HasRow(Types) ? Text(TTypes, "code") : QString()}});
    });
    // Both parents rerun CBTypeChange whichever page is shown. It reads only the visible page's
    // parent, so scrolling contacts while the resource page is up rereads ByResource.
    connect(&Contacts, &TDataSource::scrolled, this, &Tsresasgn::CBTypeChange);
    connect(&Resources, &TDataSource::scrolled, this, &Tsresasgn::CBTypeChange);
    // A move within the assignments changes only which row is current, and Unassign depends on
    // that row's dateret, so only the buttons are recomputed.
    connect(&ByContact, &TDataSource::scrolled, this, &Tsresasgn::UpDateButtons);
    connect(&ByResource, &TDataSource::scrolled, this, &Tsresasgn::UpDateButtons);
}

// The rights are read before CBTypeChange so that its call to UpDateButtons sees them. CBType is
// reset to index 0 so that the first statement uses the first Show option.
void Tsresasgn::FirstShow() {
    CanAssign = Context().HasRight(QStringLiteral("RSASAS"));
    CanUnassign = Context().HasRight(QStringLiteral("RSASUN"));
    CBType->setCurrentIndex(0);
    Clients.Open();
    Types.Open();
    CBTypeChange();
}

// The dataset is closed before its parameters are set, and each map key names one parameter. An
// ODBC error is shown and not rethrown, so the connected lambda returns normally.
void Tsresasgn::Requery(TDataSource& child, const QVariantMap& params) {
    TOEDataSet* d = child.DataSet();
    d->Close();
    for (auto it = params.begin(); it != params.end(); ++it) d->ParamByName(it.key()) = it.value();
    try {
        child.Open();
    } catch (const EOdbcError& e) {
        // The lists below follow the one that could not be read.
        child.Notify();
        ui::ShowError(e.Message(), this);
    }
}

// For example, on page 0 with Contacts closed, both buttons are hidden and ByContact is left as it
// was. Otherwise the page number (0 or 1) and the CBType index choose the statement through
// AssignmentsStatement.
void Tsresasgn::CBTypeChange() {
    const bool byContact = PageControl1->currentIndex() == 0;
    TDataSource& parent = byContact ? Contacts : Resources;
    TDataSource& list = byContact ? ByContact : ByResource;
    if (!parent.Active()) {
        SBAssign->hide();
        SBUnassign->hide();
        return;
    }
    const int page = byContact ? 0 : 1;
    TOEDataSet* d = list.DataSet();
    d->Close();
    d->SetSQL(AssignmentsStatement(page, CBType->currentIndex(), Context().Dialect()));
    // A contact is identified by its code together with its client code, while a resource needs
    // only its own code.
    if (byContact) {
        d->ParamByName(QStringLiteral("contact")) =
            HasRow(Contacts) ? Text(TContacts, "clpercode") : QString();
        d->ParamByName(QStringLiteral("client")) =
            HasRow(Contacts) ? Text(TContacts, "cl_code") : QString();
    } else {
        d->ParamByName(QStringLiteral("code")) =
            HasRow(Resources) ? Text(TResources, "code") : QString();
    }
    // The buttons follow the list, also when it could not be read.
    ReportingErrors(this, [&] { list.Open(); });
    UpDateButtons();
}

// An assignment counts as current when its dateret is null. Unassign shows only for such a row,
// and only with the RSASUN right.
void Tsresasgn::UpDateButtons() {
    const bool byContact = PageControl1->currentIndex() == 0;
    TDataSource& list = byContact ? ByContact : ByResource;
    const bool current =
        HasRow(list) && list.DataSet()->FieldByName(QStringLiteral("dateret")).IsNull();
    SBUnassign->setVisible(CanUnassign && current);
    // SBUnassign's visibility is set above, before this branch reads it. Example: a resource with
    // an empty curclper whose only row has dateret set shows Unassign hidden and Assign shown,
    // given the RSASAS right.
    if (byContact)
        SBAssign->setVisible(CanAssign && HasRow(Contacts));
    else
        SBAssign->setVisible(CanAssign && HasRow(Resources) && !SBUnassign->isVisible() &&
                             Text(TResources, "curclper").isEmpty());
}

// With no row on the visible page's parent the click does nothing. On the contact page the type
// passed is the Types list's current row, although that list sits on the other page.
void Tsresasgn::SBAssignClick() {
    TAssignStart start;
    if (PageControl1->currentIndex() == 0) {
        if (!HasRow(Contacts)) return;
        start.Mode = QStringLiteral("RESOURCE");
        start.TypeCode = HasRow(Types) ? Text(TTypes, "code") : QString();
        start.ClientCode = Text(TContacts, "cl_code");
        start.DepartmentCode = Text(TContacts, "cldp_code");
        start.ContactCode = Text(TContacts, "clpercode");
    } else {
        if (!HasRow(Resources)) return;
        start.Mode = QStringLiteral("CLIENT");
        // The client passed is whatever row the Clients list, on the other page, is on, or empty.
        start.ClientCode = HasRow(Clients) ? Text(TClients, "code") : QString();
        start.ResourceCode = Text(TResources, "code");
    }
    // The dialog is modal and lives on the stack, so it is destroyed when this method returns.
    TAvailableResources dialog(Context(), start, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The resources are refreshed because their curcl and curclper fields feed the grid and the
    // Assign test; CBTypeChange then rereads the assignments and the buttons.
    Resources.Refresh();
    CBTypeChange();
}

// Seven fields are read from whichever assignment list is on screen, so both assignment statements
// must supply these columns.
void Tsresasgn::SBUnassignClick() {
    const bool byContact = PageControl1->currentIndex() == 0;
    TOEDataSet& row = byContact ? TByContact : TByResource;
    if (!HasRow(byContact ? ByContact : ByResource)) return;
    TUnassignStart start;
    start.ResourceCode = Text(row, "rescode");
    start.ClientCode = Text(row, "clcode");
    start.ContactCode = Text(row, "clpercode");
    start.Comments = Text(row, "comments");
    start.ResourceName = Text(row, "resdesc");
    start.ContactName = Text(row, "fullname");
    start.ClientName = Text(row, "clname");
    TUnassignResource dialog(Context(), start, this);
    if (dialog.exec() != QDialog::Accepted) return;
    Resources.Refresh();
    CBTypeChange();
}
