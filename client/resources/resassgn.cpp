/*
 * Drives the Assign Resources browser through two master–detail chains. Page 0 runs clients,
 * departments, contacts and the contact's assignments; page 1 runs resource types, resources and
 * the resource's assignments. A scroll in a list reopens the next list with parameters from the
 * current rows, passing an empty string where a list has no row. CBTypeChange rebuilds the
 * assignment list from the page and the Show choice, and UpDateButtons then sets Assign and
 * Unassign from the rights read at first show. Both buttons open a modal dialog; when it is
 * accepted, the resources and the assignment list are refreshed.
 */
#include "client/resources/resassgn.h"

#include <QComboBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include "client/calls/callwindowhost.h"
#include "client/resources/assignments.h"
#include "client/resources/resasnls.h"
#include "client/resources/unassgn.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/login/logincontext.h"
#include "framework/sql/fullname.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"
#include "ui_resassgn.h"

namespace {

// Reads a field of the current row as trimmed text.
QString Text(TOEDataSet& d, const char* field) {
    return d.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
}

// True only when the source is open and its data set has at least one row; the current-row reads
// below check it first.
bool HasRow(const TDataSource& s) { return s.Active() && !s.DataSet()->IsEmpty(); }

}  // namespace

Tsresasgn::Tsresasgn(TLoginContext& context, TCallWindowHost* host, QWidget* parent)
    : QWidget(parent),
      TClients(&context.Db()),
      TDepartments(&context.Db()),
      TContacts(&context.Db()),
      TTypes(&context.Db()),
      TResources(&context.Db()),
      TByContact(&context.Db()),
      TByResource(&context.Db()),
      context_(context),
      host_(host) {
    setAttribute(Qt::WA_DeleteOnClose);
    Ui::Tsresasgn form;
    form.setupUi(this);
    PageControl1 = form.PageControl1;
    ClientsGrid = form.ClientsGrid;
    DepartmentsGrid = form.DepartmentsGrid;
    ContactsGrid = form.ContactsGrid;
    ContactAssignmentsGrid = form.ContactAssignmentsGrid;
    TypesGrid = form.TypesGrid;
    ResourcesGrid = form.ResourcesGrid;
    ResourceAssignmentsGrid = form.ResourceAssignmentsGrid;
    CBType = form.CBType;
    SBAssign = form.SBAssign;
    SBUnassign = form.SBUnassign;

    const QString fullName =
        FullNameExpression(context_.Dialect(), QString(), QStringLiteral("surname"));
    TClients.SetSQL(QStringLiteral("select code, clname from qxclient order by clname"));
    TDepartments.SetSQL(QStringLiteral(
        "select depcode, depname from qxclidep where cl_code = :client order by depname"));
    TContacts.SetSQL(QStringLiteral("select clpercode, %1 fullname, cldp_code, cl_code "
                                    "from qxclicon where cl_code = :client and "
                                    "cldp_code = :dept order by surname")
                         .arg(fullName));
    TTypes.SetSQL(QStringLiteral("select code, rtypedesc from qxrestyp order by rtypedesc"));
    TResources.SetSQL(
        QStringLiteral("select code, resdesc, serial, curcl, curcldept, curclper from qxresour "
                       "where restycode = :type order by resdesc"));
    // One loop binds each source to its data set and each grid to its source and columns. Only the
    // SQL of the two assignment data sets is left to CBTypeChange.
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
    // Moving to another client reopens its departments; a closed or empty client list passes an
    // empty code.
    connect(&Clients, &TDataSource::scrolled, this, [this] {
        Requery(Departments,
                {{QStringLiteral("client"), HasRow(Clients) ? Text(TClients, "code") : QString()}});
    });
    // Contacts need both the current client and the current department.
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
    // Moving in contacts or resources, changing Show, or turning the page all rebuild the
    // assignment list. Moving within an assignment list only redraws the buttons.
    connect(&Contacts, &TDataSource::scrolled, this, &Tsresasgn::CBTypeChange);
    connect(&Resources, &TDataSource::scrolled, this, &Tsresasgn::CBTypeChange);
    connect(&ByContact, &TDataSource::scrolled, this, &Tsresasgn::UpDateButtons);
    connect(&ByResource, &TDataSource::scrolled, this, &Tsresasgn::UpDateButtons);
    connect(CBType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Tsresasgn::CBTypeChange);
    connect(PageControl1, &QTabWidget::currentChanged, this, &Tsresasgn::CBTypeChange);
    connect(SBAssign, &QPushButton::clicked, this, &Tsresasgn::SBAssignClick);
    connect(SBUnassign, &QPushButton::clicked, this, &Tsresasgn::SBUnassignClick);
    connect(form.SBExit, &QPushButton::clicked, this, &QWidget::close);
}

Tsresasgn::~Tsresasgn() {
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

// shown_ is checked before ReportingErrors so that later shows do nothing. FormShow checks it
// again because, being public, it can also be called directly.
void Tsresasgn::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    ReportingErrors(this, [this] { FormShow(); });
}

void Tsresasgn::FormShow() {
    if (shown_) return;
    shown_ = true;
    if (host_) host_->LoadFormDesign(this);
    // Rights are read once, on the first show, and the buttons go by these values for the life of
    // the window.
    CanAssign = context_.HasRight(QStringLiteral("RSASAS"));
    CanUnassign = context_.HasRight(QStringLiteral("RSASUN"));
    // Show is reset to its first entry before any list is open. Any change signal it raises
    // therefore reaches CBTypeChange while the lists are closed, and only hides the buttons.
    CBType->setCurrentIndex(0);
    Clients.Open();
    Types.Open();
    CBTypeChange();
}

// Closes the child, sets each named parameter from the map and reopens it. A failed open is
// reported here instead of thrown, after notifying the child, so the scroll handler that called it
// returns normally.
void Tsresasgn::Requery(TDataSource& child, const QVariantMap& params) {
    TOEDataSet* d = child.DataSet();
    d->Close();
    for (auto it = params.begin(); it != params.end(); ++it) d->ParamByName(it.key()) = it.value();
    try {
        child.Open();
    } catch (const EOdbcError& e) {
        child.Notify();
        ui::ShowError(e.Message(), this);
    }
}

// Works on the current page's pair: contacts with ByContact on page 0, and resources with
// ByResource on any other page.
void Tsresasgn::CBTypeChange() {
    const bool byContact = PageControl1->currentIndex() == 0;
    TDataSource& parent = byContact ? Contacts : Resources;
    TDataSource& list = byContact ? ByContact : ByResource;
    // With the parent list closed there is nothing to assign to. Both buttons are hidden and the
    // assignment list is left as it is.
    if (!parent.Active()) {
        SBAssign->hide();
        SBUnassign->hide();
        return;
    }
    const int page = byContact ? 0 : 1;
    TOEDataSet* d = list.DataSet();
    d->Close();
    // The statement depends on the page and the Show index, so the data set is closed and its SQL
    // replaced on every call.
    d->SetSQL(AssignmentsStatement(page, CBType->currentIndex(), context_.Dialect()));
    if (byContact) {
        // A contact is picked out by both its code and its client; with no current row, both
        // parameters are empty strings.
        d->ParamByName(QStringLiteral("contact")) =
            HasRow(Contacts) ? Text(TContacts, "clpercode") : QString();
        d->ParamByName(QStringLiteral("client")) =
            HasRow(Contacts) ? Text(TContacts, "cl_code") : QString();
    } else {
        d->ParamByName(QStringLiteral("code")) =
            HasRow(Resources) ? Text(TResources, "code") : QString();
    }
    try {
        list.Open();
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
    }
    UpDateButtons();
}

void Tsresasgn::UpDateButtons() {
    const bool byContact = PageControl1->currentIndex() == 0;
    TDataSource& list = byContact ? ByContact : ByResource;
    // An assignment is current when its dateret is null, that is, not yet unassigned.
    const bool current =
        HasRow(list) && list.DataSet()->FieldByName(QStringLiteral("dateret")).IsNull();
    SBUnassign->setVisible(CanUnassign && current);
    if (byContact)
        SBAssign->setVisible(CanAssign && HasRow(Contacts));
    else
        SBAssign->setVisible(CanAssign && HasRow(Resources) && !SBUnassign->isVisible() &&
                             Text(TResources, "curclper").isEmpty());
}

void Tsresasgn::SBAssignClick() {
    // On the contacts page the dialog opens in RESOURCE mode for the current contact, preselecting
    // the current type. On the resources page it opens in CLIENT mode for the current resource,
    // preselecting the current client.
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
        start.ClientCode = HasRow(Clients) ? Text(TClients, "code") : QString();
        start.ResourceCode = Text(TResources, "code");
    }
    TAvailableResources dialog(context_, start, this);
    // After an accepted dialog the resources are refreshed, since their holder columns may have
    // changed, and the assignment list is rebuilt. A cancelled dialog changes nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    Resources.Refresh();
    CBTypeChange();
}

void Tsresasgn::SBUnassignClick() {
    const bool byContact = PageControl1->currentIndex() == 0;
    TOEDataSet& row = byContact ? TByContact : TByResource;
    // The row is read from whichever assignment list the page shows, and nothing happens without a
    // row.
    if (!HasRow(byContact ? ByContact : ByResource)) return;
    TUnassignStart start;
    start.ResourceCode = Text(row, "rescode");
    start.ClientCode = Text(row, "clcode");
    start.ContactCode = Text(row, "clpercode");
    start.Comments = Text(row, "comments");
    start.ResourceName = Text(row, "resdesc");
    start.ContactName = Text(row, "fullname");
    start.ClientName = Text(row, "clname");
    TUnassignResource dialog(context_, start, this);
    if (dialog.exec() != QDialog::Accepted) return;
    Resources.Refresh();
    CBTypeChange();
}
