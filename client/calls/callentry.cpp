// The call window: its controls, data sets, navigators and keys.
#include "client/calls/callentry.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "client/calls/callaction.h"
#include "client/calls/callqueries.h"
#include "framework/databinding/widgets/datetimebinding.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/memolimit.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/forms/formregistry.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/fullname.h"
#include "framework/sql/sqldialect.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

namespace {

// Every lookup built in BuildLookups gets this same pair of widths: one for its code box and one
// for its description panel.
constexpr int kCodeWidth = 110;
constexpr int kDescriptionWidth = 180;

// Creates a label owned by parent and gives it an object name, so it can be found among the
// window's children like the other named controls.
QLabel* Caption(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// All command buttons share a minimum width of 110. Auto-default is off, so a button never becomes
// the default button just by taking focus.
QPushButton* CommandButton(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumWidth(110);
    b->setAutoDefault(false);
    return b;
}

// With tab-changes-focus on, Tab moves to the next control rather than inserting a tab character.
// The memos depend on this to be steps in the chain that SetTabOrder builds.
QPlainTextEdit* Memo(const QString& name, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setTabChangesFocus(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return memo;
}

// A read-only, right-aligned total that never takes focus. It stays out of the tab chain, and the
// user can't type into it.
QLineEdit* Total(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMaximumWidth(110);
    return e;
}

// Starts with zero rows and one column per title. It has no data source and can't be edited. Each
// column is as wide as its title's text plus 24 pixels, so a title measuring 80 pixels gets a
// column of 104.
QTableWidget* EmptyGrid(const QString& name, const QStringList& titles, QWidget* parent) {
    auto* grid = new QTableWidget(0, int(titles.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(titles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < titles.size(); ++i)
        grid->setColumnWidth(i, grid->fontMetrics().horizontalAdvance(titles[i]) + 24);
    return grid;
}

// Keeps a memo's text within the column's size (memo columns have none).
void LimitToField(QPlainTextEdit* memo, TOEDataSet& dataSet, const QString& fieldName) {
    // Size() is used only when it lies between 1 and 999999. For example, a field of size 2000
    // passes 2000. A missing field, a size of 0, or a size of 1000000 or more passes 0 instead.
    const TField* f = dataSet.FindField(fieldName);
    LimitMemoLength(memo, f && f->Size() > 0 && f->Size() < 1000000 ? f->Size() : 0);
}

}  // namespace

// The construction order matters. Settings are read before BuildControls, because the remote
// button's caption comes from them. SetUpData runs before BuildLookups, which binds to OCalls and
// Calls. The controls exist before the lookups, navigators and tab order that use them.
TCallEntry::TCallEntry(TLoginContext& context, TCallWindowHost& host, QWidget* parent)
    : QWidget(parent),
      OCalls(&context.Db()),
      OCallActions(&context.Db()),
      TCallFiles(&context.Db()),
      context_(context),
      host_(host) {
    setObjectName(QStringLiteral("CallEntry"));
    setWindowTitle(QStringLiteral("Call Entry"));
    setAttribute(Qt::WA_DeleteOnClose);
    // What the main window handed over for this window.
    const TCallWindowStart start = host_.TakeCallWindowStart();
    // FormShow reads openOnShow_ and openNumber_ to choose between loading one given call and
    // loading the newest one.
    insertOnActivate_ = start.NewCall;
    openOnShow_ = start.OpenCall;
    openNumber_ = start.OpenNumber;

    settings_ = TCallSettings::Read(context_.Db());
    SetUpData();
    BuildControls();
    BuildLookups();
    SetUpNavigators();
    SetTabOrder();

    // The Calls and CallFiles data sources each report state changes to their own handler. The
    // actions source reports both state changes and scrolling to ActionsChanged.
    connect(&Calls, &TDataSource::stateChanged, this, &TCallEntry::CallsStateChange);
    connect(&Calls, &TDataSource::dataChanged, this, &TCallEntry::CallsDataChange);
    // closeAsked_ is cleared each time Calls reports that it is updating a record.
    connect(&Calls, &TDataSource::updatingRecord, this, [this] { closeAsked_ = false; });
    connect(&Calls, &TDataSource::cancelled, this, [this] { UpdateOptions(); });
    connect(&CallActions, &TDataSource::stateChanged, this, &TCallEntry::ActionsChanged);
    connect(&CallActions, &TDataSource::scrolled, this, &TCallEntry::ActionsChanged);
    connect(&CallFiles, &TDataSource::stateChanged, this, &TCallEntry::FilesStateChange);
    // When this window's sub-window is activated, FormActivate runs. When another window is
    // activated, or none (a null window), FormDeactivate runs, but only while active_ is set, so
    // it isn't repeated.
    if (QMdiArea* area = host_.MdiArea()) {
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (w && w->widget() == this)
                FormActivate();
            else if (active_)
                FormDeactivate();
        });
    }
    // FormShow later sizes the sub-window from this size plus room for its frame.
    resize(980, 720);
}

TCallEntry::~TCallEntry() {
    // The host must not keep pointing at OCalls, because OCalls is a member that is destroyed
    // right after this body.
    if (host_.ActiveCallData() == &OCalls) {
        host_.SetActiveCallData(nullptr);
        FormDeactivate();
    }
    // The controls go before the data sets they show.
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

void TCallEntry::SetUpData() {
    const TSqlDialect& dialect = context_.Dialect();
    // Each data set gets its statement, a cnumber parameter of -1 until a call is chosen, and the
    // table and key columns its edits are written to.
    OCalls.SetSQL(CallStatement(dialect));
    OCalls.ParamByName(QStringLiteral("cnumber")) = -1;
    OCalls.SetUpdateTarget(QStringLiteral("qxcalls"), {QStringLiteral("callnumber")});
    // An edit is never written over a call closed meanwhile.
    OCalls.SetUpdateCondition(QStringLiteral("coalesce(stat, 'O') <> 'C'"));
    OCallActions.SetSQL(CallActionsStatement(dialect));
    OCallActions.ParamByName(QStringLiteral("cnumber")) = -1;
    OCallActions.SetUpdateTarget(QStringLiteral("qxaction"),
                                 {QStringLiteral("callnumber"), QStringLiteral("actnumber")});
    TCallFiles.SetSQL(CallFilesStatement());
    TCallFiles.ParamByName(QStringLiteral("cnumber")) = -1;
    // The files table keys its call as calnumber rather than callnumber. The files navigator's
    // MasterField uses the same name.
    TCallFiles.SetUpdateTarget(QStringLiteral("qxcalfil"),
                               {QStringLiteral("calnumber"), QStringLiteral("fileno")});
    // Grids, navigators and bindings attach to these data sources, not directly to the data sets.
    Calls.setObjectName(QStringLiteral("Calls"));
    Calls.SetDataSet(&OCalls);
    CallActions.setObjectName(QStringLiteral("CallActions"));
    CallActions.SetDataSet(&OCallActions);
    CallFiles.setObjectName(QStringLiteral("CallFiles"));
    CallFiles.SetDataSet(&TCallFiles);
}

void TCallEntry::BuildControls() {
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(6);

    // Navigator and call number.
    auto* top = new QHBoxLayout;
    // This is the main navigator for calls. SetUpNavigators configures it later.
    swDBNavigator = new Tswdbnavigator(this);
    swDBNavigator->setObjectName(QStringLiteral("swDBNavigator"));
    swDBNavigator->setMinimumHeight(28);
    top->addWidget(swDBNavigator);
    top->addStretch(1);
    auto* lbCallNo = Caption(QStringLiteral("Call Number"), QStringLiteral("lbCallNo"), this);
    QFont bold = lbCallNo->font();
    bold.setBold(true);
    lbCallNo->setFont(bold);
    top->addWidget(lbCallNo);
    LedCallNo = new QLCDNumber(8, this);
    LedCallNo->setObjectName(QStringLiteral("LedCallNo"));
    LedCallNo->setSegmentStyle(QLCDNumber::Flat);
    LedCallNo->setFixedSize(150, 34);
    LedCallNo->setStyleSheet(QStringLiteral("QLCDNumber { background: black; color: #00e000; }"));
    top->addWidget(LedCallNo);
    main->addLayout(top);

    // The call's details beside the call commands.
    auto* body = new QHBoxLayout;
    // The details use a six-column grid. Columns 0 and 1 hold the left label and control, column 2
    // is a gap, columns 3 and 4 hold the right pair, and column 5 takes the spare width.
    auto* details = new QGroupBox(QStringLiteral("Call Details"), this);
    details->setObjectName(QStringLiteral("DetailsPanel"));
    auto* grid = new QGridLayout(details);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);

    lbDateOpen = Caption(QStringLiteral("Date Opened"), QStringLiteral("lbDateOpen"), details);
    EdDateOpen = new TNullableDateEdit(details);
    EdDateOpen->setObjectName(QStringLiteral("EdDateOpen"));
    EdDateOpen->setMinimumWidth(120);
    EdTimeOpen = new QTimeEdit(details);
    EdTimeOpen->setObjectName(QStringLiteral("EdTimeOpen"));
    auto* opened = new QHBoxLayout;
    opened->addWidget(EdDateOpen);
    opened->addWidget(EdTimeOpen);
    opened->addStretch(1);

    lbOpenBy = Caption(QStringLiteral("Opened By"), QStringLiteral("lbOpenBy"), details);
    CallOpenBy = new THKWDBReference(details);
    lbVia = Caption(QStringLiteral("Via"), QStringLiteral("lbVia"), details);
    CallVia = new THKWDBReference(details);
    lbClient = Caption(QStringLiteral("Client"), QStringLiteral("lbClient"), details);
    CallClient = new THKWDBReference(details);
    lbDepartment = Caption(QStringLiteral("Department"), QStringLiteral("lbDepartment"), details);
    CallDepartment = new THKWDBReference(details);
    lbContact = Caption(QStringLiteral("Contact"), QStringLiteral("lbContact"), details);
    CallContact = new THKWDBReference(details);
    lbTypeMajor = Caption(QStringLiteral("Major Type"), QStringLiteral("lbTypeMajor"), details);
    CallTypeMajor = new THKWDBReference(details);
    lbTypeMinor = Caption(QStringLiteral("Minor Type"), QStringLiteral("lbTypeMinor"), details);
    CallTypeMinor = new THKWDBReference(details);
    lbSeverity = Caption(QStringLiteral("Severity"), QStringLiteral("lbSeverity"), details);
    CallSeverity = new THKWDBReference(details);
    lbPriority = Caption(QStringLiteral("Priority %"), QStringLiteral("lbPriority"), details);
    EdPriority = new QLineEdit(details);
    EdPriority->setObjectName(QStringLiteral("EdPriority"));
    EdPriority->setValidator(new QIntValidator(0, 100, EdPriority));
    EdPriority->setMaximumWidth(60);
    lbAssignedTo = Caption(QStringLiteral("Assigned To"), QStringLiteral("lbAssignedTo"), details);
    CallAssignedTo = new THKWDBReference(details);
    CbResolvedAtEntry = new QCheckBox(QStringLiteral("Resolved at entry"), details);
    CbResolvedAtEntry->setObjectName(QStringLiteral("CbResolvedAtEntry"));

    lbProblem =
        Caption(QStringLiteral("Problem Description"), QStringLiteral("lbProblem"), details);
    MemProblem = Memo(QStringLiteral("MemProblem"), details);
    lbResolution = Caption(QStringLiteral("Resolution"), QStringLiteral("lbResolution"), details);
    MemResolution = Memo(QStringLiteral("MemResolution"), details);
    lbDateClose = Caption(QStringLiteral("Date Resolved"), QStringLiteral("lbDateClose"), details);
    EdDateClose = new TNullableDateEdit(details);
    EdDateClose->setObjectName(QStringLiteral("EdDateClose"));
    EdDateClose->setMinimumWidth(120);
    EdTimeClose = new QTimeEdit(details);
    EdTimeClose->setObjectName(QStringLiteral("EdTimeClose"));
    auto* resolved = new QHBoxLayout;
    resolved->addWidget(EdDateClose);
    resolved->addWidget(EdTimeClose);
    resolved->addSpacing(16);
    resolved->addWidget(CbResolvedAtEntry);
    resolved->addStretch(1);

    int row = 0;
    // Places one row of up to two label and control pairs, then moves row on. Passing nullptr for
    // the right side leaves columns 3 and 4 empty.
    auto pair = [&](QLabel* leftLabel, QWidget* left, QLabel* rightLabel, QWidget* right) {
        grid->addWidget(leftLabel, row, 0);
        grid->addWidget(left, row, 1);
        if (rightLabel) grid->addWidget(rightLabel, row, 3);
        if (right) grid->addWidget(right, row, 4);
        ++row;
    };
    // The date and time layout is wrapped in a widget so the pair fills the single cell in column
    // 1.
    auto* openedBox = new QWidget(details);
    openedBox->setLayout(opened);
    opened->setContentsMargins(0, 0, 0, 0);
    pair(lbDateOpen, openedBox, lbVia, CallVia);
    pair(lbOpenBy, CallOpenBy, lbPriority, EdPriority);
    pair(lbClient, CallClient, lbTypeMajor, CallTypeMajor);
    pair(lbDepartment, CallDepartment, lbTypeMinor, CallTypeMinor);
    pair(lbContact, CallContact, lbSeverity, CallSeverity);
    pair(lbAssignedTo, CallAssignedTo, nullptr, nullptr);
    // The memos and their captions span all five used columns.
    grid->addWidget(lbProblem, row++, 0, 1, 5);
    grid->addWidget(MemProblem, row++, 0, 1, 5);
    grid->addWidget(lbResolution, row++, 0, 1, 5);
    grid->addWidget(MemResolution, row++, 0, 1, 5);
    auto* resolvedBox = new QWidget(details);
    resolved->setContentsMargins(0, 0, 0, 0);
    resolvedBox->setLayout(resolved);
    grid->addWidget(lbDateClose, row, 0);
    grid->addWidget(resolvedBox, row, 1, 1, 4);
    // Column 2 keeps at least 16 pixels between the left and right pairs. Column 5 is empty, so
    // stretching it keeps the fields at their natural width.
    grid->setColumnMinimumWidth(2, 16);
    grid->setColumnStretch(5, 1);
    // After the six paired rows, the memos sit at rows 6 to 9 and row is 10. So row - 3 is
    // MemProblem and row - 1 is MemResolution, and the two memos share any extra height.
    grid->setRowStretch(row - 3, 1);
    grid->setRowStretch(row - 1, 1);
    body->addWidget(details, 1);

    auto* commands = new QVBoxLayout;
    commands->setSpacing(6);
    BtnCloseCall =
        CommandButton(QStringLiteral("Close Call"), QStringLiteral("BtnCloseCall"), this);
    BtnForwardCall =
        CommandButton(QStringLiteral("Forward Call"), QStringLiteral("BtnForwardCall"), this);
    BitBtn3 = CommandButton(QStringLiteral("History"), QStringLiteral("BitBtn3"), this);
    sbRemote = CommandButton(
        settings_.RemoteCaption.isEmpty() ? QStringLiteral("Remote") : settings_.RemoteCaption,
        QStringLiteral("sbRemote"), this);
    sbCMLink = CommandButton(QStringLiteral("CM"), QStringLiteral("sbCMLink"), this);
    sbCMLink->setToolTip(QStringLiteral("View Linked Change Management Projects"));
    sbClientInfo =
        CommandButton(QStringLiteral("Client Info"), QStringLiteral("sbClientInfo"), this);
    sbSolver = CommandButton(QStringLiteral("Knowledge Base"), QStringLiteral("sbSolver"), this);
    SpeedButton1 = CommandButton(QStringLiteral("Exit"), QStringLiteral("SpeedButton1"), this);
    // The exit button goes in after the stretch, so it sits at the bottom of the command column.
    for (QPushButton* b :
         {BtnCloseCall, BtnForwardCall, BitBtn3, sbRemote, sbCMLink, sbClientInfo, sbSolver})
        commands->addWidget(b);
    commands->addStretch(1);
    commands->addWidget(SpeedButton1);
    body->addLayout(commands);
    // The call section and the notebook below share spare height in the ratio 3 to 2.
    main->addLayout(body, 3);

    // Only these four buttons get a click handler. The other command buttons are hidden at the end
    // of this method.
    connect(BtnCloseCall, &QPushButton::clicked, this, &TCallEntry::BtnCloseCallClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TCallEntry::BitBtn3Click);
    connect(sbRemote, &QPushButton::clicked, this, &TCallEntry::sbRemoteClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TCallEntry::SpeedButton1Click);

    // The pages below.
    OvcNotebook1 = new QTabWidget(this);
    OvcNotebook1->setObjectName(QStringLiteral("OvcNotebook1"));

    auto* actionsPage = new QWidget;
    actionsPage->setObjectName(QStringLiteral("ActionsPage"));
    auto* actionsLayout = new QGridLayout(actionsPage);
    ActionsGrid = new TDataGrid(actionsPage);
    ActionsGrid->setObjectName(QStringLiteral("ActionsGrid"));
    // The columns map data set fields to titles and widths. The comments column is the only one
    // given -1 instead of a fixed width.
    ActionsGrid->SetColumns(
        {{QStringLiteral("act_date"), QStringLiteral("Date/Time"), 115, TGridColumn::DateTime},
         {QStringLiteral("fullname"), QStringLiteral("By"), 100},
         {QStringLiteral("assignedname"), QStringLiteral("Assigned To"), 100},
         {QStringLiteral("actdesc"), QStringLiteral("Action Type"), 115},
         {QStringLiteral("act_coment"), QStringLiteral("Comments"), -1},
         {QStringLiteral("act_cost"), QStringLiteral("Cost"), 70, TGridColumn::Money},
         {QStringLiteral("act_durat"), QStringLiteral("Duration"), 70, TGridColumn::Money},
         {QStringLiteral("completed"), QStringLiteral("Completed"), 85, TGridColumn::Date}});
    ActionsGrid->SetDataSource(&CallActions);
    navActions = new Tswdbnavigator(actionsPage);
    navActions->setObjectName(QStringLiteral("navActions"));
    auto* totals = new QHBoxLayout;
    edTotalCallCost = Total(QStringLiteral("edTotalCallCost"), actionsPage);
    edTotalCallDuration = Total(QStringLiteral("edTotalCallDuration"), actionsPage);
    totals->addStretch(1);
    totals->addWidget(
        Caption(QStringLiteral("Call Cost"), QStringLiteral("lbCallCost"), actionsPage));
    totals->addWidget(edTotalCallCost);
    totals->addSpacing(12);
    totals->addWidget(
        Caption(QStringLiteral("Call Duration"), QStringLiteral("lbCallDuration"), actionsPage));
    totals->addWidget(edTotalCallDuration);
    actionsLayout->addWidget(ActionsGrid, 0, 0);
    actionsLayout->addWidget(navActions, 0, 1, Qt::AlignTop);
    actionsLayout->addLayout(totals, 1, 0);
    // The actions page is tab 0, which matches navActions' TabNumber.
    OvcNotebook1->addTab(actionsPage, QStringLiteral("Actions"));
    // Activating a row in the actions grid goes to ActionsGridDblClick.
    connect(ActionsGrid, &TDataGrid::RowActivated, this, &TCallEntry::ActionsGridDblClick);

    auto* resourcesPage = new QWidget;
    resourcesPage->setObjectName(QStringLiteral("ResourcesPage"));
    auto* resourcesLayout = new QVBoxLayout(resourcesPage);
    // The resources grid is a plain table with no data source, so it starts empty.
    ResGrid = EmptyGrid(
        QStringLiteral("ResGrid"),
        {QStringLiteral("Type"), QStringLiteral("Code"), QStringLiteral("Description"),
         QStringLiteral("Call Assign Comments"), QStringLiteral("Client Currently Assigned To"),
         QStringLiteral("Client Contact Currently Assigned To"), QStringLiteral("Manufacturer"),
         QStringLiteral("Purchase Date"), QStringLiteral("Serial Number")},
        resourcesPage);
    resourcesLayout->addWidget(ResGrid);
    OvcNotebook1->addTab(resourcesPage, QStringLiteral("Resources"));

    auto* filesPage = new QWidget;
    filesPage->setObjectName(QStringLiteral("FilesPage"));
    auto* filesLayout = new QGridLayout(filesPage);
    FilesGrid = new TDataGrid(filesPage);
    FilesGrid->setObjectName(QStringLiteral("FilesGrid"));
    FilesGrid->SetColumns(
        {{QStringLiteral("callfile"), QStringLiteral("Filename (double-click to launch)"), 420,
          TGridColumn::Text, true},
         {QStringLiteral("cmnts"), QStringLiteral("Comments"), -1, TGridColumn::Text, true}});
    FilesGrid->SetEditColumn(QStringLiteral("callfile"));
    // The chooser opens a file dialog that starts from the link currently in the cell. If the
    // dialog is cancelled, it returns an empty string.
    FilesGrid->SetChooser(QStringLiteral("callfile"), [](QWidget* parent, const QString& current) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Link a File"), current);
    });
    FilesGrid->SetDataSource(&CallFiles);
    // The window filters the grid's keys so that eventFilter can turn F12 and Esc into Post and
    // Cancel on navFiles.
    FilesGrid->installEventFilter(this);
    navFiles = new Tswdbnavigator(filesPage);
    navFiles->setObjectName(QStringLiteral("navFiles"));
    filesLayout->addWidget(FilesGrid, 0, 0);
    filesLayout->addWidget(navFiles, 0, 1, Qt::AlignTop);
    // The files page is tab 2, which matches navFiles' TabNumber.
    OvcNotebook1->addTab(filesPage, QStringLiteral("Files"));
    connect(FilesGrid, &TDataGrid::RowActivated, this, &TCallEntry::FilesGridDblClick);

    auto* slaPage = new QWidget;
    slaPage->setObjectName(QStringLiteral("SLAPage"));
    auto* slaLayout = new QVBoxLayout(slaPage);
    // Like the resources grid, the SLA grid has no data source and starts with no rows.
    SLAGrid = EmptyGrid(
        QStringLiteral("SLAGrid"),
        {QStringLiteral("SLA Number"), QStringLiteral("Apply to this call"),
         QStringLiteral("SLA Type"), QStringLiteral("Respond hrs"), QStringLiteral("Visit hrs"),
         QStringLiteral("Resolve hrs"), QStringLiteral("What Covered"), QStringLiteral("Vendor")},
        slaPage);
    slaLayout->addWidget(SLAGrid);
    OvcNotebook1->addTab(slaPage, QStringLiteral("Covering SLAs"));
    main->addWidget(OvcNotebook1, 2);

    // Commands whose windows this program does not have yet are not offered.
    BtnForwardCall->hide();
    sbCMLink->hide();
    sbClientInfo->hide();
    sbSolver->hide();
}

void TCallEntry::BuildLookups() {
    THdbc* db = &context_.Db();
    const TSqlDialect& dialect = context_.Dialect();
    const QString userName = FullNameExpression(dialect, QString(), QStringLiteral("sname"));
    const QString contactName = FullNameExpression(dialect, QString(), QStringLiteral("surname"));
    // One row of lookup setup. The lookup shows the key column of table for the call's field. The
    // description expression is shown beside the code and also listed as a second column.
    // fromCallRow is passed to SetPanelDisplayFromSource.
    struct Spec {
        THKWDBReference* lookup;
        const char* name;
        const char* field;
        const char* table;
        const char* key;
        QString description;  // an expression with the alias the call row shows it under
        const char* title;
        bool fromCallRow;
    };
    // Via is the one spec that passes false for fromCallRow. The others give their description an
    // alias, such as openbyfullname.
    const Spec specs[] = {
        {CallOpenBy, "CallOpenBy", "open_by", "qxusers", "code", userName + " openbyfullname",
         "User", true},
        {CallVia, "CallVia", "omethod", "qxctvia", "code", QStringLiteral("omethod"), "Via", false},
        {CallClient, "CallClient", "client_co", "qxclient", "code", QStringLiteral("clname"),
         "Client", true},
        {CallDepartment, "CallDepartment", "cldep_co", "qxclidep", "depcode",
         QStringLiteral("depname"), "Department", true},
        {CallContact, "CallContact", "clper_co", "qxclicon", "clpercode",
         contactName + " cliconfullname", "Contact", true},
        {CallTypeMajor, "CallTypeMajor", "typemajr", "qxptmajr", "code", QStringLiteral("descmajr"),
         "Major Type", true},
        {CallTypeMinor, "CallTypeMinor", "typeminr", "qxptminr", "code", QStringLiteral("descminr"),
         "Minor Type", true},
        {CallSeverity, "CallSeverity", "severity", "qxsevrtp", "code", QStringLiteral("descript"),
         "Severity", true},
        {CallAssignedTo, "CallAssignedTo", "currasgn", "qxusers", "code",
         userName + " assignedtofullname", "User", true},
    };
    // This first pass sets up every lookup the same way: connection, table, key and display, the
    // columns of its list, the widths, and its binding to a field of OCalls.
    for (const Spec& s : specs) {
        THKWDBReference* c = s.lookup;
        c->setObjectName(QString::fromLatin1(s.name));
        c->SetHdbc(db);
        c->SetTable(QString::fromLatin1(s.table));
        c->SetLookupField(QString::fromLatin1(s.key));
        c->SetLookupDisplay(s.description);
        c->SetColumns({{QString::fromLatin1(s.key), QString::fromLatin1(s.title), 0},
                       {s.description, QStringLiteral("Description"), 0}});
        c->SetComboWidth(kCodeWidth);
        c->SetPanelWidth(kDescriptionWidth);
        c->SetAllowTyping(true);
        c->SetBrowsingUpdatePanel(true);
        c->SetPanelDisplayFromSource(s.fromCallRow);
        c->SetDataSet(&OCalls);
        c->SetDataField(QString::fromLatin1(s.field));
        // Takes part in the tab order as one field (its code box has the focus).
        c->setFocusPolicy(Qt::StrongFocus);
        // The code box is filtered so that F4 or Alt+Down in it reaches eventFilter.
        c->CodeBox()->installEventFilter(this);
        c->CodeBox()->setToolTip(QStringLiteral("F4 lists the codes to choose from"));
    }
    // Departments of the call's client only, contacts of its client's
    // department (department codes repeat across clients); minor types of
    // its major type.
    CallDepartment->SetFltSelectionSource(&OCalls);
    CallDepartment->SetFltSelectionSourceField(QStringLiteral("client_co"));
    CallDepartment->SetFltSelectionField(QStringLiteral("cl_code"));
    CallContact->SetFltSelectionSource(&OCalls);
    CallContact->SetFltSelectionSourceField(QStringLiteral("client_co"));
    CallContact->SetFltSelectionField(QStringLiteral("cl_code"));
    // Contacts are filtered on two pairs. With client X and department D on the call, only
    // contacts whose cl_code is X and whose cldp_code is D are offered.
    CallContact->AddFltSelection(QStringLiteral("cldep_co"), QStringLiteral("cldp_code"));
    CallTypeMinor->SetFltSelectionSource(&OCalls);
    CallTypeMinor->SetFltSelectionSourceField(QStringLiteral("typemajr"));
    CallTypeMinor->SetFltSelectionField(QStringLiteral("maj_code"));

    // Loaded runs in a second pass, after every lookup, including its filters, is fully set up.
    // The binding refreshes the lookup's link when the field changes and uses ReferenceIsValid to
    // check it.
    for (const Spec& s : specs) {
        THKWDBReference* c = s.lookup;
        c->Loaded();
        TFieldBinding::BindControl(
            c, &Calls, QString::fromLatin1(s.field), [c] { c->LinkChanged(); },
            [c] { return c->ReferenceIsValid(); });
        // A code typed or picked is a change the rest of the window sees.
        connect(c->CodeBox(), &QLineEdit::textChanged, this, [this] {
            // The guard stops re-entry if Notify changes a code box's text again while it runs.
            // Because it is a function-local static, it is shared by every lookup in every call
            // window. Nothing is notified unless Calls is editing.
            static bool notifying = false;
            if (notifying || !Calls.Editing()) return;
            notifying = true;
            Calls.Notify();
            notifying = false;
        });
    }

    // Each date box and its time box bind together to a single date-time field.
    BindDateAndTime(EdDateOpen, EdTimeOpen, &Calls, QStringLiteral("dateopen"));
    BindDateAndTime(EdDateClose, EdTimeClose, &Calls, QStringLiteral("dateclose"));
    // The validator earlier in the file keeps typed priorities within 0 to 100.
    TFieldBinding::Bind(EdPriority, &Calls, QStringLiteral("priority"));
    TFieldBinding::Bind(CbResolvedAtEntry, &Calls, QStringLiteral("reslpoc"));
    TFieldBinding::Bind(MemProblem, &Calls, QStringLiteral("probdesc"));
    TFieldBinding::Bind(MemResolution, &Calls, QStringLiteral("probresl"));
}

void TCallEntry::SetUpNavigators() {
    Tswdbnavigator* n = swDBNavigator;
    n->SetDataSource(&Calls);
    {
        // Updating batches the visibility changes. The main navigator hides only Delete and
        // Refresh.
        TVisibleButtons::Updating updating(n->VisibleButtons());
        n->VisibleButtons().Set(snbDelete, false);
        n->VisibleButtons().Set(snbRefresh, false);
    }
    // Moving is by call number, newest first: the hints of First and Last,
    // Prior and Next read the other way round.
    n->SetHints({QStringLiteral("Last Call"), QStringLiteral("Next Call"), QStringLiteral("3"),
                 QStringLiteral("4"), QStringLiteral("Previous Call"), QStringLiteral("First Call"),
                 QStringLiteral("New Call"), QStringLiteral("Delete Call"),
                 QStringLiteral("Edit Call"), QStringLiteral("Save Changes"),
                 QStringLiteral("Cancel Changes"), QStringLiteral("Refresh Screen")});
    n->ValidateForm = true;
    n->OverrideBtEditUpdate = true;
    n->AuditEvents = true;
    n->EventKey = QStringLiteral("CADT");
    n->CheckUserRights = true;
    n->VirtualLocks = true;
    n->ConfirmChangesOnFormExit = true;
    n->ProcessFormKeys = true;
    // These settings name the call number field and the control table and column that the
    // navigator's serial numbering uses.
    n->SerialDriven = true;
    n->SerialFieldName = QStringLiteral("callnumber");
    n->SerialControlTableName = QStringLiteral("qxcontrl");
    n->SerialControlFieldName = QStringLiteral("l_callno");
    n->DisplayColumns = CallDisplayColumns();
    // The close question comes before the call number is taken: no
    // transaction waits on the user's answer.
    n->BeforeWrite = [this](Tswdbnavigator&) { AskToClose(); };
    n->AfterValidate = [this](Tswdbnavigator&) { swDBNavigatorAfterValidate(); };
    n->AfterPost = [this](Tswdbnavigator&) { swDBNavigatorAfterPost(); };
    // The navigator hands WriteCall the step that posts the record, and WriteCall decides when to
    // run it.
    n->Rules().WriteRecord = [this](const std::function<void()>& post) { WriteCall(post); };
    // However Edit is asked for (button, key or a caller), only a call the
    // window lets the user edit goes into edit.
    n->OnClick = [this](Tswdbnavigator&, TswEventButton button, bool& go) {
        // Setting go to false stops the click, so Edit is refused for a call that CallEditable
        // rejects.
        if (button == snbEdit && !CallEditable()) go = false;
    };
    n->SetOwnerForm(this);

    Tswdbnavigator* a = navActions;
    a->SetDataSource(&CallActions);
    a->SetOrientation(snboVertical);
    {
        TVisibleButtons::Updating updating(a->VisibleButtons());
        // Every button is hidden except Insert. Its hint is the seventh entry, the same place "New
        // Call" holds in the main navigator's hints.
        for (int i = 0; i < kNavButtonCount; ++i) a->VisibleButtons().Set(i, i == snbInsert);
    }
    a->SetHints({QString(), QString(), QString(), QString(), QString(), QString(),
                 QStringLiteral("New Call Action")});
    a->EventKey = QStringLiteral("CAAC");
    a->CheckUserRights = true;
    a->ValidateForm = true;
    // Calls is the master. Its callnumber goes into each action's callnumber, and actnumber
    // numbers the actions within a call.
    a->SetMasterDataSource(&Calls);
    a->MasterDataSourceKey = QStringLiteral("callnumber");
    a->MasterField = QStringLiteral("callnumber");
    a->SequenceField = QStringLiteral("actnumber");
    a->DisplayColumns = CallActionDisplayColumns();
    a->TabSheet = OvcNotebook1;
    a->TabNumber = 0;
    a->SetOwnerForm(this);
    // New actions are entered in a TfrmCallAction dialog. It is given this navigator and the
    // actions source to insert into.
    a->InsertionForm = [this, a](QWidget* parent, TDataSource* source) -> QDialog* {
        return new TfrmCallAction(context_, source, a, parent, &host_);
    };

    Tswdbnavigator* f = navFiles;
    f->SetDataSource(&CallFiles);
    f->SetOrientation(snboVertical);
    {
        TVisibleButtons::Updating updating(f->VisibleButtons());
        // Movement, paging, refresh and search are hidden on the files navigator. The remaining
        // buttons edit the list of links.
        for (TswEventButton b :
             {snbFirst, snbPrior, snbNext, snbLast, snbPageUp, snbPageDn, snbRefresh, snbSearch})
            f->VisibleButtons().Set(b, false);
    }
    f->EventKey = QStringLiteral("CALK");
    f->CheckUserRights = true;
    f->ValidateForm = true;
    f->VirtualLocks = true;
    f->ConfirmChangesOnFormExit = true;
    f->SetMasterDataSource(&Calls);
    f->MasterDataSourceKey = QStringLiteral("callnumber");
    f->MasterField = QStringLiteral("calnumber");
    f->SequenceField = QStringLiteral("fileno");
    f->TabSheet = OvcNotebook1;
    f->TabNumber = 2;
    f->SetOwnerForm(this);

    // Each navigator is loaded only once all its settings are in place. The main navigator is
    // loaded before its two details.
    n->Loaded();
    a->Loaded();
    f->Loaded();
}

void TCallEntry::SetTabOrder() {
    const QList<QWidget*> order{
        swDBNavigator, EdDateOpen,     EdTimeOpen,    CallOpenBy,  CallClient,    CallDepartment,
        CallContact,   CallAssignedTo, CallVia,       EdPriority,  CallTypeMajor, CallTypeMinor,
        CallSeverity,  MemProblem,     MemResolution, EdDateClose, EdTimeClose,   CbResolvedAtEntry,
        BtnCloseCall,  BtnForwardCall, BitBtn3,       sbRemote,    sbCMLink,      sbClientInfo,
        sbSolver,      SpeedButton1,   OvcNotebook1,  ActionsGrid, navActions,    FilesGrid,
        navFiles};
    // Links each widget to the next one. The 31 widgets give 30 calls, and the chain ends at
    // navFiles.
    for (int i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

QMdiSubWindow* TCallEntry::SubWindow() const {
    // This is null when the window isn't hosted in an MDI sub-window.
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

bool TCallEntry::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are handled here. Every other event goes on unchanged.
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // F4 or Alt+Down opens a lookup's list.
    const bool listKey = key->key() == Qt::Key_F4 ||
                         (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
    if (listKey) {
        // Finds the lookup whose code box sent the key. The key is consumed even when the list
        // can't open, that is, when Calls isn't editing or the lookup is read-only.
        for (THKWDBReference* c : findChildren<THKWDBReference*>()) {
            if (c->CodeBox() != watched) continue;
            if (Calls.Editing() && !c->ReadOnly()) c->DropDownList();
            return true;
        }
    }
    // A file link being edited in the grid: F12 saves it, Esc drops it.
    if (watched == FilesGrid && CallFiles.Editing()) {
        if (key->key() == Qt::Key_F12) {
            navFiles->ClickButton(snbPost);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            navFiles->ClickButton(snbCancel);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TCallEntry::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // FormShow runs once, on the first show. A later show only does the base handling.
    if (shown_) return;
    try {
        FormShow();
    } catch (const std::exception& e) {
        // The error is reported here, so no exception escapes into Qt's event handling.
        ui::ShowError(ExceptionMessage(e), this);
    }
}

void TCallEntry::FormShow() {
    if (shown_) return;
    // shown_ is set first, so any further call, including one made during this method, returns at
    // once.
    shown_ = true;
    host_.LoadFormDesign(this);
    CanEditCalls = context_.HasRight(QStringLiteral("CADTED"));
    CanAddActions = context_.HasRight(QStringLiteral("CAACAD"));
    sbRemote->setVisible(settings_.RemoteEnabled);
    // The history button is shown only when a form class named TSimilarCalls can be found.
    BitBtn3->setVisible(static_cast<bool>(FindFormClass(QStringLiteral("TSimilarCalls"))));
    try {
        // With an empty direction, the given number is opened. Otherwise, the search goes BACK
        // from the navigator's last serial.
        if (openOnShow_)
            swDBNavigator->FindByParam(QString(), openNumber_);
        else  // the newest call there is
            swDBNavigator->FindByParam(QStringLiteral("BACK"), swDBNavigator->LastSerial);
    } catch (const EOdbcError& e) {
        // Only ODBC errors are caught here. Any other exception reaches the catch in showEvent.
        ui::ShowError(e.Message(), this);
    }
    CanApplySla = context_.HasRight(QStringLiteral("CASLAD"));
    CanRemoveSla = context_.HasRight(QStringLiteral("CASLDL"));
    if (QMdiSubWindow* sub = SubWindow()) {
        if (QMdiArea* area = sub->mdiArea()) {
            const QSize room = area->viewport()->size();
            // The size is at least the window plus 8 by 30 for the frame, but no more than the
            // area's viewport. For example, a 980 by 720 window in a 1200 by 800 viewport becomes
            // 988 by 750 (unless the size hint is larger) and is placed at (106, 25).
            QSize size = sub->sizeHint().expandedTo(QSize(width(), height()) + QSize(8, 30));
            size = size.boundedTo(room);
            sub->resize(size);
            sub->move(qMax(0, (room.width() - size.width()) / 2),
                      qMax(0, (room.height() - size.height()) / 2));
        }
    }
    // The client label and lookup are shown only when the settings allow editing the client.
    lbClient->setVisible(settings_.EditClient);
    CallClient->setVisible(settings_.EditClient);
    // The limits are taken from OCalls' fields once the first call has been asked for. A field
    // that isn't found gives a limit of 0.
    LimitToField(MemProblem, OCalls, QStringLiteral("probdesc"));
    LimitToField(MemResolution, OCalls, QStringLiteral("probresl"));
    UpdateOptions();
    // FormActivate runs here as well as from sub-window activation.
    FormActivate();
}
