// The call window: its controls, data sets, navigators and keys.
#include "client/calls/widgets/callentry.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "client/calls/callqueries.h"
#include "client/calls/widgets/callaction.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/widgets/datetimebinding.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/memolimit.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/forms/formregistry.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/fullname.h"
#include "framework/sql/sqldialect.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

namespace {

// Pixel widths of every call lookup's code box and description panel.
constexpr int kCodeWidth = 110;
constexpr int kDescriptionWidth = 220;

// Columns as wide as their titles (the pages fill these grids later).
void FitColumnsToTitles(QTableWidget* grid) {
    // Each titled column gets at least the header's default width, widened to the title text plus
    // 24 pixels: a 150-pixel title with a default of 100 gives 174. Columns without a header item
    // keep their width.
    for (int i = 0; i < grid->columnCount(); ++i) {
        const QTableWidgetItem* title = grid->horizontalHeaderItem(i);
        if (title)
            grid->setColumnWidth(i,
                                 qMax(grid->horizontalHeader()->defaultSectionSize(),
                                      grid->fontMetrics().horizontalAdvance(title->text()) + 24));
    }
}

// Keeps a memo's text within the column's size (memo columns have none).
void LimitToField(QPlainTextEdit* memo, TOEDataSet& dataSet, const QString& fieldName) {
    // A missing field passes 0, as does a size outside 1 to 999999.
    const TField* f = dataSet.FindField(fieldName);
    LimitMemoLength(memo, f && f->Size() > 0 && f->Size() < 1000000 ? f->Size() : 0);
}

}  // namespace

// Order matters: settings_ is read before BuildControls uses its caption, the data sets exist
// before the lookups bind to them, and the navigators are configured last, over both.
TCallEntry::TCallEntry(TLoginContext& context, TCallWindowHost& host, QWidget* parent)
    : TModuleWindow(context, &host, parent),
      OCalls(&context.Db()),
      OCallActions(&context.Db()),
      TCallFiles(&context.Db()),
      host_(host) {
    setAttribute(Qt::WA_DeleteOnClose);
    // What the main window handed over for this window.
    const TCallWindowStart start = host_.TakeCallWindowStart();
    insertOnActivate_ = start.NewCall;
    openOnShow_ = start.OpenCall;
    openNumber_ = start.OpenNumber;

    settings_ = TCallSettings::Read(Context().Db());
    SetUpData();
    BuildControls();
    BuildLookups();
    SetUpNavigators();

    connect(&Calls, &TDataSource::stateChanged, this, &TCallEntry::CallsStateChange);
    connect(&Calls, &TDataSource::dataChanged, this, &TCallEntry::CallsDataChange);
    // Each save starts with closeAsked_ cleared, so the close question is asked again for it.
    connect(&Calls, &TDataSource::updatingRecord, this, [this] {
        closeAsked_ = false;
        // Saved without leaving the contact box: the notice comes first.
        if (birthdayPending_) {
            birthdayPending_ = false;
            CheckBirthday();
        }
    });
    connect(&Calls, &TDataSource::cancelled, this, [this] { UpdateOptions(); });
    connect(&CallActions, &TDataSource::stateChanged, this, &TCallEntry::ActionsChanged);
    connect(&CallActions, &TDataSource::scrolled, this, &TCallEntry::ActionsChanged);
    connect(&CallFiles, &TDataSource::stateChanged, this, &TCallEntry::FilesStateChange);
    if (QMdiArea* area = host_.MdiArea()) {
        // Activation of this sub window activates the call; activation of any other window
        // deactivates it only if it was active.
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (w && w->widget() == this)
                FormActivate();
            else if (active_)
                FormDeactivate();
        });
    }
}

TCallEntry::~TCallEntry() {
    // The host is cleared only if it still points at this window's calls, so it is not left
    // holding a data set about to be destroyed.
    if (host_.ActiveCallData() == &OCalls) {
        host_.SetActiveCallData(nullptr);
        FormDeactivate();
    }
    DeleteControls();
}

void TCallEntry::SetUpData() {
    const TSqlDialect& dialect = Context().Dialect();
    OCalls.SetSQL(CallStatement(dialect));
    // Each data set starts with cnumber set to -1 until navigation picks a call.
    OCalls.ParamByName(QStringLiteral("cnumber")) = -1;
    // Edits are written to qxcalls keyed by callnumber; the actions use callnumber plus actnumber,
    // and the files use calnumber plus fileno.
    OCalls.SetUpdateTarget(QStringLiteral("qxcalls"), {QStringLiteral("callnumber")});
    // An edit is never written over a call closed meanwhile.
    OCalls.SetUpdateCondition(QStringLiteral("coalesce(stat, 'O') <> 'C'"));
    OCallActions.SetSQL(CallActionsStatement(dialect));
    OCallActions.ParamByName(QStringLiteral("cnumber")) = -1;
    OCallActions.SetUpdateTarget(QStringLiteral("qxaction"),
                                 {QStringLiteral("callnumber"), QStringLiteral("actnumber")});
    TCallFiles.SetSQL(CallFilesStatement());
    TCallFiles.ParamByName(QStringLiteral("cnumber")) = -1;
    TCallFiles.SetUpdateTarget(QStringLiteral("qxcalfil"),
                               {QStringLiteral("calnumber"), QStringLiteral("fileno")});
    for (TOEDataSet* d : {&OCalls, &OCallActions, &TCallFiles}) d->KeyedRead = true;
    Calls.setObjectName(QStringLiteral("Calls"));
    Calls.SetDataSet(&OCalls);
    CallActions.setObjectName(QStringLiteral("CallActions"));
    CallActions.SetDataSet(&OCallActions);
    CallFiles.setObjectName(QStringLiteral("CallFiles"));
    CallFiles.SetDataSet(&TCallFiles);
}

void TCallEntry::BuildControls() {
    // The layout, captions and tab order come from callentry.ui.
    setupUi(this);

    // Priority is limited to 0–100.
    EdPriority->setValidator(new QIntValidator(0, 100, EdPriority));
    // The remote button's caption is replaced only when the settings give one.
    if (!settings_.RemoteCaption.isEmpty()) sbRemote->setText(settings_.RemoteCaption);
    ConnectReporting(BtnCloseCall, &QPushButton::clicked, this, &TCallEntry::BtnCloseCallClick);
    ConnectReporting(BtnForwardCall, &QPushButton::clicked, this, &TCallEntry::BtnForwardCallClick);
    ConnectReporting(BitBtn3, &QPushButton::clicked, this, &TCallEntry::BitBtn3Click);
    ConnectReporting(sbRemote, &QPushButton::clicked, this, &TCallEntry::sbRemoteClick);
    ConnectReporting(sbSolver, &QPushButton::clicked, this, &TCallEntry::sbSolverClick);
    ConnectReporting(sbClientInfo, &QPushButton::clicked, this, &TCallEntry::sbClientInfoClick);
    ConnectReporting(SpeedButton1, &QPushButton::clicked, this, &TCallEntry::SpeedButton1Click);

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
    ConnectReporting(ActionsGrid, &TDataGrid::RowActivated, this, &TCallEntry::ActionsGridDblClick);

    FitColumnsToTitles(ResGrid);

    FilesGrid->SetColumns(
        {{QStringLiteral("callfile"), QStringLiteral("Filename (double-click to launch)"), 420,
          TGridColumn::Text, true},
         {QStringLiteral("cmnts"), QStringLiteral("Comments"), -1, TGridColumn::Text, true}});
    // Only the file name column opens the chooser, which starts at the current value; the comments
    // column is typed.
    FilesGrid->SetEditColumn(QStringLiteral("callfile"));
    FilesGrid->SetChooser(QStringLiteral("callfile"), [](QWidget* parent, const QString& current) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Link a File"), current);
    });
    FilesGrid->SetDataSource(&CallFiles);
    // The filter on the grid gives F12 and Esc their meaning while a link is edited, as handled in
    // eventFilter.
    FilesGrid->installEventFilter(this);
    ConnectReporting(FilesGrid, &TDataGrid::RowActivated, this, &TCallEntry::FilesGridDblClick);

    FitColumnsToTitles(SLAGrid);

    // Commands whose windows this program does not have yet are not offered.
    sbCMLink->hide();
    sbClientInfo->hide();  // shown for a call with a contact
    sbSolver->hide();      // shown for a call with a minor type
}

void TCallEntry::BuildLookups() {
    THdbc* db = &Context().Db();
    const TSqlDialect& dialect = Context().Dialect();
    const QString userName = FullNameExpression(dialect, QString(), QStringLiteral("sname"));
    const QString contactName = FullNameExpression(dialect, QString(), QStringLiteral("surname"));
    struct Spec {
        THKWDBReference* lookup;
        const char* field;
        const char* table;
        const char* key;
        QString description;  // an expression with the alias the call row shows it under
        const char* title;
        bool fromCallRow;
    };
    // Each row gives the lookup, its call column, table, key, description expression, column
    // title, and whether the description panel reads from the call row. Only CallVia takes false.
    const Spec specs[] = {
        {CallOpenBy, "open_by", "qxusers", "code", userName + " openbyfullname", "User", true},
        {CallVia, "omethod", "qxctvia", "code", QStringLiteral("omethod"), "Via", false},
        {CallClient, "client_co", "qxclient", "code", QStringLiteral("clname"), "Client", true},
        {CallDepartment, "cldep_co", "qxclidep", "depcode", QStringLiteral("depname"), "Department",
         true},
        {CallContact, "clper_co", "qxclicon", "clpercode", contactName + " cliconfullname",
         "Contact", true},
        {CallTypeMajor, "typemajr", "qxptmajr", "code", QStringLiteral("descmajr"), "Major Type",
         true},
        {CallTypeMinor, "typeminr", "qxptminr", "code", QStringLiteral("descminr"), "Minor Type",
         true},
        {CallSeverity, "severity", "qxsevrtp", "code", QStringLiteral("descript"), "Severity",
         true},
        {CallAssignedTo, "currasgn", "qxusers", "code", userName + " assignedtofullname", "User",
         true},
    };
    // Every lookup is configured and the filters are set before the second loop loads and binds
    // them.
    for (const Spec& s : specs) {
        THKWDBReference* c = s.lookup;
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
    // Contacts are filtered on two columns: client and department.
    CallContact->AddFltSelection(QStringLiteral("cldep_co"), QStringLiteral("cldp_code"));
    CallTypeMinor->SetFltSelectionSource(&OCalls);
    CallTypeMinor->SetFltSelectionSourceField(QStringLiteral("typemajr"));
    CallTypeMinor->SetFltSelectionField(QStringLiteral("maj_code"));

    for (const Spec& s : specs) {
        THKWDBReference* c = s.lookup;
        c->Loaded();
        TFieldBinding::BindControl(
            c, &Calls, QString::fromLatin1(s.field), [c] { c->LinkChanged(); },
            [c] { return c->ReferenceIsValid(); });
        // A code typed or picked is a change the rest of the window sees.
        connect(c->CodeBox(), &QLineEdit::textChanged, this, [this] {
            // The static flag stops Notify from re-entering through a nested textChanged. It is
            // shared by every lookup of every call window, and it acts only while the call is
            // being edited.
            static bool notifying = false;
            if (notifying || !Calls.Editing()) return;
            notifying = true;
            Calls.Notify();
            notifying = false;
        });
    }

    BindDateAndTime(EdDateOpen, EdTimeOpen, &Calls, QStringLiteral("dateopen"));
    BindDateAndTime(EdDateClose, EdTimeClose, &Calls, QStringLiteral("dateclose"));
    TFieldBinding::Bind(EdPriority, &Calls, QStringLiteral("priority"));
    TFieldBinding::Bind(CbResolvedAtEntry, &Calls, QStringLiteral("reslpoc"));
    TFieldBinding::Bind(MemProblem, &Calls, QStringLiteral("probdesc"));
    TFieldBinding::Bind(MemResolution, &Calls, QStringLiteral("probresl"));
}

void TCallEntry::SetUpNavigators() {
    // The calls: never deleted here, moved by call number, newest first.
    TNavigatorSetup calls = RecordNavigator(QStringLiteral("CADT"), nullptr, nullptr);
    calls.RefCheckOnDelete = false;
    calls.Owner = this;
    Tswdbnavigator* n = swDBNavigator;
    Configure(n, &Calls, calls);
    // The call navigator never shows Delete.
    n->VisibleButtons().Set(snbDelete, false);
    // The hints of First and Last, Prior and Next read the other way round.
    n->SetHints({QStringLiteral("Last Call"), QStringLiteral("Next Call"), QStringLiteral("3"),
                 QStringLiteral("4"), QStringLiteral("Previous Call"), QStringLiteral("First Call"),
                 QStringLiteral("New Call"), QStringLiteral("Delete Call"),
                 QStringLiteral("Edit Call"), QStringLiteral("Save Changes"),
                 QStringLiteral("Cancel Changes"), QStringLiteral("Refresh Screen")});
    n->OverrideBtEditUpdate = true;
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
    // The navigator's own write is replaced; WriteCall receives the row's post and decides how it
    // runs.
    n->Rules().WriteRecord = [this](const std::function<void()>& post) { WriteCall(post); };
    // However Edit is asked for (button, key or a caller), only a call the
    // window lets the user edit goes into edit.
    n->OnClick = [this](Tswdbnavigator&, TswEventButton button, bool& go) {
        // Setting go to false stops the edit, so a call that is not editable never goes into edit
        // mode.
        if (button == snbEdit && !CallEditable()) go = false;
    };

    // The actions: only added here, through the Call Action dialog.
    TNavigatorSetup actions =
        LineNavigator(QStringLiteral("CAAC"), &Calls, QStringLiteral("callnumber"));
    // The actions navigator offers Insert only.
    actions.Buttons = {snbInsert};
    actions.Orientation = snboVertical;
    // New actions take the call's callnumber as their callnumber; actnumber is their sequence.
    actions.MasterKey = QStringLiteral("callnumber");
    actions.Owner = this;
    Tswdbnavigator* a = navActions;
    Configure(a, &CallActions, actions);
    a->SetHints({QString(), QString(), QString(), QString(), QString(), QString(),
                 QStringLiteral("New Call Action")});
    a->SequenceField = QStringLiteral("actnumber");
    a->DisplayColumns = CallActionDisplayColumns();
    a->TabSheet = OvcNotebook1;
    a->TabNumber = 0;
    // The dialog gets this navigator and host, so its Call() finds the call row through the
    // navigator's master source.
    a->InsertionForm = [this, a](QWidget* parent, TDataSource* source) -> QDialog* {
        return new TfrmCallAction(Context(), source, a, parent, &host_);
    };

    // The linked files, edited in their grid.
    TNavigatorSetup files =
        LineNavigator(QStringLiteral("CALK"), &Calls, QStringLiteral("calnumber"));
    files.Locks = files.ConfirmOnExit = true;
    files.Orientation = snboVertical;
    files.MasterKey = QStringLiteral("callnumber");
    files.Owner = this;
    Tswdbnavigator* f = navFiles;
    Configure(f, &CallFiles, files);
    f->SequenceField = QStringLiteral("fileno");
    f->TabSheet = OvcNotebook1;
    f->TabNumber = 2;

    // Each navigator is loaded only once all three are configured.
    n->Loaded();
    a->Loaded();
    f->Loaded();
    SetUpResourcesPage();
}

QMdiSubWindow* TCallEntry::SubWindow() const {
    // Null when the window is not inside an MDI sub window; FirstShow then skips sizing.
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

bool TCallEntry::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the contact code box runs ContactLeft, except when the focus moved to the lookup's
    // list or to another window.
    if (event->type() == QEvent::FocusOut && watched == CallContact->CodeBox()) {
        // Not when the code's list opens or another window comes up.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) ContactLeft();
    }
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // F4 or Alt+Down opens a lookup's list.
    const bool listKey = key->key() == Qt::Key_F4 ||
                         (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
    if (listKey) {
        // The list key is consumed for any lookup's code box. The list opens only while the call
        // is edited and the lookup is not read-only.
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

void TCallEntry::FirstShow() {
    // Rights are read on first show, before any call is loaded.
    CanEditCalls = Context().HasRight(QStringLiteral("CADTED"));
    CanAddActions = Context().HasRight(QStringLiteral("CAACAD"));
    sbRemote->setVisible(settings_.RemoteEnabled);
    // Similar Calls is offered only when that form class is registered.
    BitBtn3->setVisible(static_cast<bool>(FindFormClass(QStringLiteral("TSimilarCalls"))));
    try {
        // A call asked for by number is opened; otherwise "BACK" from LastSerial reaches the
        // newest call.
        if (openOnShow_)
            swDBNavigator->FindByParam(QString(), openNumber_);
        else  // the newest call there is
            swDBNavigator->FindByParam(QStringLiteral("BACK"), swDBNavigator->LastSerial);
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
    }
    CanApplySla = Context().HasRight(QStringLiteral("CASLAD"));
    CanRemoveSla = Context().HasRight(QStringLiteral("CASLDL"));
    // The sub window takes at least its hint and the widget size plus 8×30, is capped to the
    // viewport, and is centred. For a 1000×700 area and a wanted 900×760, it becomes 900×700 at
    // (50,0); qMax keeps the corner on screen.
    if (QMdiSubWindow* sub = SubWindow()) {
        if (QMdiArea* area = sub->mdiArea()) {
            const QSize room = area->viewport()->size();
            QSize size = sub->sizeHint().expandedTo(QSize(width(), height()) + QSize(8, 30));
            size = size.boundedTo(room);
            sub->resize(size);
            sub->move(qMax(0, (room.width() - size.width()) / 2),
                      qMax(0, (room.height() - size.height()) / 2));
        }
    }
    // The client lookup and its label show only when the settings let the client be edited.
    lbClient->setVisible(settings_.EditClient);
    CallClient->setVisible(settings_.EditClient);
    // Limits are set after FindByParam has opened the calls, so the fields and their sizes exist.
    LimitToField(MemProblem, OCalls, QStringLiteral("probdesc"));
    LimitToField(MemResolution, OCalls, QStringLiteral("probresl"));
    UpdateOptions();
    // Activation comes last, once rights, the call and the commands are set.
    FormActivate();
}
