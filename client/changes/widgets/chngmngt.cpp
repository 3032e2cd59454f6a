/*
 * The change-project window shows one project at a time from TCM. Its actions, linked files and
 * linked calls sit in three detail sets on tabs, each driven by its own navigator keyed on
 * cmnumber. The constructor prepares the four sets, binds fields, lookups and grids, and sets up
 * the navigators; FirstShow opens the projects. Every change of the project row goes through
 * ProjectChanged, which updates the number display and the Close Project button. Closing a project
 * locks its row, asks for a status, runs CloseProject, then refreshes the list and tells the host
 * about each closed call.
 */
#include "client/changes/widgets/chngmngt.h"

#include <QDoubleValidator>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <cmath>

#include "client/changes/projectclosing.h"
#include "client/changes/projectlinks.h"
#include "client/changes/projectrows.h"
#include "client/changes/widgets/cm_calls.h"
#include "client/changes/widgets/cmaction.h"
#include "client/changes/widgets/cmclose.h"
#include "client/resources/widgets/registerlookup.h"
#include "client/users/widgets/userwindowparts.h"
#include "framework/app/clock.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/datetimebinding.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/forms/windowhost.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/recordruleerror.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "framework/widgets/linkedfile.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

TfrmChangeManagement::TfrmChangeManagement(TLoginContext& context, TWindowHost* host,
                                           QWidget* parent)
    : TModuleWindow(context, host, parent),
      TCM(&context.Db()),
      TCMActions(&context.Db()),
      TCMLinks(&context.Db()),
      TCMCalls(&context.Db()) {
    setupUi(this);
    PrepareProjects(TCM);
    PrepareProjectActions(TCMActions, context.Dialect());
    PrepareProjectLinks(TCMLinks);
    PrepareProjectCalls(TCMCalls);
    // The calls are never written here; the target lets the navigator offer
    // its Insert and Delete, which link and unlink.
    TCMCalls.SetUpdateTarget(QStringLiteral("qxcalls"), {QStringLiteral("callnumber")});
    // The four sources are set up alike from one table: each gets its name, then its data set.
    const struct {
        TDataSource* source;
        TOEDataSet* rows;
        const char* name;
    } sources[] = {{&CM, &TCM, "CM"},
                   {&CMActions, &TCMActions, "CMActions"},
                   {&CMLinks, &TCMLinks, "CMLinks"},
                   {&CMCalls, &TCMCalls, "CMCalls"}};
    for (const auto& s : sources) {
        s.source->setObjectName(QString::fromLatin1(s.name));
        s.source->SetDataSet(s.rows);
    }

    // Durations accept 0 to 99999.99, with at most two decimals.
    for (QLineEdit* e : {EdEstDurat, EdActDurat})
        e->setValidator(new QDoubleValidator(0, 99999.99, 2, e));
    BindFields(&CM, {{EdDescription, "descriptio"},
                     {EdEstDurat, "est_durat"},
                     {EdActDurat, "act_durat"},
                     {MemComments, "comments"}});
    // statusdesc comes from the join with qxcmsvty, so it is shown but kept read-only.
    TFieldBinding::Bind(EdStatus, &CM, QStringLiteral("statusdesc"))->SetReadOnly(true);
    // Each date and time pair edits a single datetime column.
    BindDateAndTime(EdStartDate, EdStartTime, &CM, QStringLiteral("startdate"));
    BindDateAndTime(EdEndDate, EdEndTime, &CM, QStringLiteral("enddate"));
    BindDateAndTime(EdTargDate, EdTargTime, &CM, QStringLiteral("targdate"));
    BuildLookups();
    BuildGrids();
    SetUpNavigators();

    // Data, state and open/close changes of the project all refresh the number display and the
    // Close Project button.
    connect(&CM, &TDataSource::dataChanged, this, &TfrmChangeManagement::ProjectChanged);
    connect(&CM, &TDataSource::stateChanged, this, &TfrmChangeManagement::ProjectChanged);
    connect(&CM, &TDataSource::activeChanged, this, &TfrmChangeManagement::ProjectChanged);
    connect(&CMLinks, &TDataSource::stateChanged, this, &TfrmChangeManagement::LinksStateChange);
    ConnectReporting(BtnCloseProject, &QPushButton::clicked, this,
                     &TfrmChangeManagement::BtnCloseProjectClick);
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
    ConnectReporting(ActionsGrid, &TDataGrid::RowActivated, this,
                     &TfrmChangeManagement::ActionsGridDblClick);
    ConnectReporting(LinksGrid, &TDataGrid::RowActivated, this,
                     &TfrmChangeManagement::LinksGridDblClick);
    ConnectReporting(CallsGrid, &TDataGrid::RowActivated, this,
                     &TfrmChangeManagement::CallsGridDblClick);
    // The filter lets eventFilter catch F12 and Esc while a link row is being edited.
    LinksGrid->installEventFilter(this);
    // The button stays hidden until UpdateCloseButton finds a closable project.
    BtnCloseProject->hide();
}

TfrmChangeManagement::~TfrmChangeManagement() { DeleteControls(); }

void TfrmChangeManagement::BuildLookups() {
    const struct {
        THKWDBReference* lookup;
        TRegisterLookup spec;
    } codes[] = {{CMItem, {"cmitem", "qxcmitem", "cmitcode", "cmitdesc"}},
                 {CMPriority, {"priority", "qxcmprty", "code", "descript"}},
                 {CMMajor, {"major", "qxcmmajr", "code", "descmajr"}},
                 {CMMinor, {"minor", "qxcmminr", "code", "descminr"}}};
    // The minor types of the project's major type only.
    CMMinor->SetFltSelectionSource(&TCM);
    // TCM's major column is matched against maj_code in qxcmminr.
    CMMinor->SetFltSelectionSourceField(QStringLiteral("major"));
    CMMinor->SetFltSelectionField(QStringLiteral("maj_code"));
    // Every code lookup binds to CM with the same two sizes, 90 and 170.
    for (const auto& c : codes) SetUpRegisterLookup(c.lookup, &CM, c.spec, 90, 170);
    const struct {
        THKWDBReference* lookup;
        const char* field;
    } users[] = {{CMInitiatedBy, "iniatedby"}, {CMOwner, "respnsble"}, {CMSignOff, "signoff"}};
    for (const auto& u : users)
        SetUpUserLookup(u.lookup, Context(), &CM, QString::fromLatin1(u.field),
                        QStringLiteral("Name"), true);
}

void TfrmChangeManagement::BuildGrids() {
    ActionsGrid->SetColumns(
        {{QStringLiteral("fullname"), QStringLiteral("User"), 110},
         {QStringLiteral("actdesc"), QStringLiteral("Action"), 110},
         {QStringLiteral("estdurat"), QStringLiteral("Est. Duration"), 0, TGridColumn::Number},
         {QStringLiteral("actdurat"), QStringLiteral("Act.Duration"), 0, TGridColumn::Number},
         {QStringLiteral("startdate"), QStringLiteral("Start Date/Time"), 115,
          TGridColumn::DateTime},
         {QStringLiteral("enddate"), QStringLiteral("End Date/Time"), 115, TGridColumn::DateTime},
         {QStringLiteral("comments"), QStringLiteral("Comments"), -1}});
    ActionsGrid->SetDataSource(&CMActions);

    // Both link columns are editable in the grid, and the Link column offers a file chooser that
    // starts from the current value.
    LinksGrid->SetColumns(
        {{QStringLiteral("callfile"), QStringLiteral("Link"), 420, TGridColumn::Text, true},
         {QStringLiteral("cmnts"), QStringLiteral("Comments"), -1, TGridColumn::Text, true}});
    LinksGrid->SetEditColumn(QStringLiteral("callfile"));
    LinksGrid->SetChooser(QStringLiteral("callfile"), [](QWidget* parent, const QString& current) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Link a File"), current);
    });
    LinksGrid->SetDataSource(&CMLinks);

    CallsGrid->SetColumns(
        {{QStringLiteral("callnumber"), QStringLiteral("Call Number"), 80, TGridColumn::Number},
         {QStringLiteral("client_co"), QStringLiteral("Client Code"), 90},
         {QStringLiteral("cldep_co"), QStringLiteral("Dept. Code"), 80},
         {QStringLiteral("clper_co"), QStringLiteral("Contact Code"), 90},
         {QStringLiteral("dateopen"), QStringLiteral("Date Opened"), 120, TGridColumn::DateTime},
         {QStringLiteral("currasgn"), QStringLiteral("Currently Assigned"), 125},
         {QStringLiteral("probdesc"), QStringLiteral("Problem Description"), -1}});
    CallsGrid->SetDataSource(&CMCalls);
}

void TfrmChangeManagement::SetUpNavigators() {
    // No code control is passed, since the project number comes from the counter set up below.
    TNavigatorSetup projects = RecordNavigator(QStringLiteral("CMPJDT"), nullptr, EdDescription);
    projects.Owner = this;
    Configure(swDBNavigator, &CM, projects);
    // A new project takes the next number of the settings row's counter.
    swDBNavigator->SerialFieldName = QStringLiteral("cmnumber");
    swDBNavigator->SerialControlTableName = QStringLiteral("qxcontrl");
    swDBNavigator->SerialControlFieldName = QStringLiteral("l_cmno");
    swDBNavigator->DisplayColumns = ProjectDisplayColumns();
    swDBNavigator->FocusControlOnInsert = EdDescription;
    swDBNavigator->OnClick = [this](Tswdbnavigator&, TswEventButton button, bool& go) {
        // Only a Delete on a shown project that is not being edited is checked; any other button
        // goes ahead untouched.
        if (button != snbDelete || !CM.Active() || TCM.IsEmpty() || CM.Editing()) return;
        try {
            CheckProjectDeletable(Context().Db(), ShownProject());
        } catch (const std::exception& e) {
            ui::ShowError(ExceptionMessage(e), this);
            // go = false cancels the delete while calls are still linked, e.g. "2 calls are linked
            // to this project - remove the links first".
            go = false;
        }
    };
    // After a save, the display picks up the number the new project received.
    swDBNavigator->AfterPost = [this](Tswdbnavigator&) { ProjectChanged(); };

    // The actions are lines of the project under "CMPJAC", tied to CM by cmnumber. Inserting one
    // opens TfrmCMAction.
    TNavigatorSetup actions =
        LineNavigator(QStringLiteral("CMPJAC"), &CM, QStringLiteral("cmnumber"));
    actions.Buttons = {snbInsert, snbDelete, snbEdit};
    actions.Orientation = snboVertical;
    actions.MasterKey = QStringLiteral("cmnumber");
    actions.Owner = this;
    Configure(navActions, &CMActions, actions);
    navActions->SequenceField = QStringLiteral("cmactno");
    navActions->DisplayColumns = ProjectActionDisplayColumns();
    navActions->TabSheet = PageControl1;
    navActions->TabNumber = PageControl1->indexOf(tsActions);
    navActions->InsertionForm = [this](QWidget* parent, TDataSource* source) -> QDialog* {
        return new TfrmCMAction(Context(), source, navActions, parent, Host());
    };

    TNavigatorSetup links =
        LineNavigator(QStringLiteral("CMPJLK"), &CM, QStringLiteral("cmnumber"));
    links.Locks = links.ConfirmOnExit = true;
    links.Orientation = snboVertical;
    links.MasterKey = QStringLiteral("cmnumber");
    links.Owner = this;
    Configure(navLinks, &CMLinks, links);
    navLinks->SequenceField = QStringLiteral("fileno");
    navLinks->TabSheet = PageControl1;
    navLinks->TabNumber = PageControl1->indexOf(tsLinks);

    // The associated calls: Insert links a call, Delete removes a link; the
    // navigator itself never writes.
    TNavigatorSetup calls =
        LineNavigator(QStringLiteral("CMPJCC"), &CM, QStringLiteral("cmnumber"));
    calls.Buttons = {snbInsert, snbDelete};
    calls.Orientation = snboVertical;
    calls.MasterKey = QStringLiteral("cmnumber");
    calls.Owner = this;
    Configure(navCalls, &CMCalls, calls);
    navCalls->TabSheet = PageControl1;
    navCalls->TabNumber = PageControl1->indexOf(tsCalls);
    navCalls->OnClick = [this](Tswdbnavigator&, TswEventButton button, bool& go) {
        // go is set false first, so this navigator never inserts or deletes a qxcalls row itself.
        // Linking and unlinking run inside ReportingErrors.
        go = false;
        ReportingErrors(this, [&] {
            if (button == snbInsert) LinkCalls();
            if (button == snbDelete) RemoveCallLink();
        });
    };

    // Each navigator's Loaded runs only after all four navigators are configured.
    swDBNavigator->Loaded();
    navActions->Loaded();
    navLinks->Loaded();
    navCalls->Loaded();
}

void TfrmChangeManagement::FirstShow() {
    // canClose_ is set before the first ProjectChanged, which needs it to decide on the Close
    // Project button.
    canClose_ = Context().HasRight(QStringLiteral("CMPJDTED"));
    CM.Open();
    ProjectChanged();
    swDBNavigator->setFocus();
}

bool TfrmChangeManagement::Browsing() const { return CM.Active() && !CM.Editing(); }

bool TfrmChangeManagement::EditingProject() const { return CM.Editing(); }

double TfrmChangeManagement::ShownProject() const {
    auto& d = const_cast<TOEDataSet&>(TCM);
    if (!d.Active() || d.IsEmpty()) return 0;
    const TField* f = d.FindField(QStringLiteral("cmnumber"));
    // A missing or null cmnumber, as in a new row before it is numbered, gives 0.
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

void TfrmChangeManagement::GoToDocument(double number) {
    if (!CM.Active()) CM.Open();
    if (!TCM.Locate(QStringLiteral("cmnumber"), number)) {
        // A project written since the list was read.
        TCM.Refresh();
        // If the number is still not found after the refresh, nothing more is tried.
        TCM.Locate(QStringLiteral("cmnumber"), number);
    }
    CM.Notify();
}

void TfrmChangeManagement::RefreshLinkedCalls() {
    // Skipped while the calls source is editing. Otherwise the rows are read again and the first
    // call becomes current.
    if (!CMCalls.Active() || CMCalls.Editing()) return;
    TCMCalls.Refresh();
    CMCalls.Notify();
    CMCalls.First();
}

void TfrmChangeManagement::StartProjectFromCall(const QString& problemDescription) {
    // As the user would press Insert: only where the user may add projects.
    if (!swDBNavigator->VisibleButtons()[snbInsert]) {
        ui::ShowError(QStringLiteral("You do not have the rights to use this function"), this);
        return;
    }
    swDBNavigator->ClickButton(snbInsert);
    // If the insert was refused, TCM is not inserting, and no field is filled.
    if (TCM.GetState() != TOEDataSet::dsInsert) return;
    // The new project starts now, with the user as both initiator and responsible person and the
    // call's problem as its description.
    TCM.FieldByName(QStringLiteral("startdate")).SetAsDateTime(Context().Clock().Now());
    TCM.FieldByName(QStringLiteral("iniatedby")).SetAsString(Context().UserCode);
    TCM.FieldByName(QStringLiteral("respnsble")).SetAsString(Context().UserCode);
    TCM.FieldByName(QStringLiteral("descriptio")).SetAsString(problemDescription);
    CM.Notify();
}

void TfrmChangeManagement::ProjectChanged() {
    const double number = ShownProject();
    // With no project shown the display reads "0"; a project numbered 12.0 reads "12".
    LedCMNo->display(WholeNumber(number));
    UpdateCloseButton();
}

void TfrmChangeManagement::UpdateCloseButton() {
    const TField* status =
        CM.Active() && !TCM.IsEmpty() ? TCM.FindField(QStringLiteral("status")) : nullptr;
    // A user holding "CMPJDTED" who browses a project with status "X" sees the button enabled. A
    // status of "DONE" or blank, a new unsaved row, or a missing right hides it. While the project
    // is being edited, the button shows but is disabled.
    const bool closable = canClose_ && status && TCM.GetState() != TOEDataSet::dsInsert &&
                          ProjectClosable(status->AsString());
    BtnCloseProject->setVisible(closable);
    BtnCloseProject->setEnabled(closable && !CM.Editing());
}

void TfrmChangeManagement::BtnCloseProjectClick() {
    // Only a saved project being browsed may be closed, and only with the close right read in
    // FirstShow.
    if (!Browsing() || TCM.IsEmpty() || !canClose_) return;
    const double number = ShownProject();
    // The project is held as an edit holds it; another user's edit refuses.
    TNavigatorRecordRules& rules = swDBNavigator->Rules();
    try {
        rules.LockCurrentRecord();
    } catch (const TRecordRuleError& e) {
        ui::ShowError(e.Message(), this);
        return;
    }
    QList<double> closed;
    bool done = false;
    // Cancelling the dialog, or any failure in it or in CloseProject, leaves done false. The
    // failure is reported, and since CloseProject writes in one transaction, nothing is changed.
    try {
        TfrmCMClose dialog(Context(), this);
        if (dialog.exec() == QDialog::Accepted) {
            TProjectClose close;
            close.ProjectNumber = number;
            close.Status = dialog.ChosenStatus();
            close.UserCode = Context().UserCode;
            close.Moment = Context().Clock().Now();
            closed = CloseProject(Context().Db(), close);
            done = true;
        }
    } catch (const std::exception& e) {
        ReportHandlerError(e, this);
    }
    try {
        // The lock is released whatever happened above, and a failure to release it is reported on
        // its own.
        rules.UnlockCurrentRecord();
    } catch (const std::exception& e) {
        ReportHandlerError(e, this);
    }
    if (!done) return;
    // The list is read again to show the new status, and the project is found again by its number.
    TCM.Refresh();
    TCM.Locate(QStringLiteral("cmnumber"), number);
    CM.Notify();
    RefreshLinkedCalls();
    if (Host()) {
        // Each closed call's screen is refreshed. CallsChanged is sent once, and only when at
        // least one call was closed.
        for (double call : closed) Host()->RefreshCallScreen(call);
        if (!closed.isEmpty()) Host()->CallsChanged();
    }
}

void TfrmChangeManagement::ActionsGridDblClick() {
    // Opens the action dialog on the current action, sharing the actions navigator used for
    // inserts.
    if (!CMActions.Active() || TCMActions.IsEmpty() || CMActions.Editing()) return;
    TfrmCMAction dialog(Context(), &CMActions, navActions, this, Host());
    dialog.exec();
}

void TfrmChangeManagement::LinksGridDblClick() {
    if (!CMLinks.Active() || TCMLinks.IsEmpty() || CMLinks.Editing()) return;
    OpenLinkedFile(TCMLinks.FieldByName(QStringLiteral("callfile")).AsString(), this);
}

void TfrmChangeManagement::CallsGridDblClick() {
    // A host is needed to open the call in; without one the double click does nothing.
    if (!CMCalls.Active() || TCMCalls.IsEmpty() || !Host()) return;
    Host()->OpenCall(TCMCalls.FieldByName(QStringLiteral("callnumber")).AsFloat());
}

void TfrmChangeManagement::LinkCalls() {
    const double number = ShownProject();
    // Nothing happens while the project is being edited or before it has a number.
    if (!Browsing() || number == 0) return;
    TCMLinkCalls dialog(Context(), number, this);
    dialog.exec();
    // The linked calls are read again whether or not the dialog linked any.
    RefreshLinkedCalls();
}

void TfrmChangeManagement::RemoveCallLink() {
    if (!CMCalls.Active() || TCMCalls.IsEmpty()) return;
    if (!ui::ConfirmOkCancel(QStringLiteral("Remove the link for this call?"), this)) return;
    const double call = TCMCalls.FieldByName(QStringLiteral("callnumber")).AsFloat();
    // The link is removed at once by a direct write, and afterwards the list and the host's screen
    // for that call are refreshed.
    UnlinkCall(Context().Db(), call);
    RefreshLinkedCalls();
    if (Host()) Host()->RefreshCallScreen(call);
}

void TfrmChangeManagement::LinksStateChange() {
    // A link being edited is typed into its row; the project stays put.
    swDBNavigator->setEnabled(!CMLinks.Editing());
    // The grid takes the focus so that typing goes into the edited row.
    if (CMLinks.Editing()) LinksGrid->setFocus();
}

bool TfrmChangeManagement::eventFilter(QObject* watched, QEvent* event) {
    // A link being edited in the grid: F12 saves it, Esc drops it.
    if (watched == LinksGrid && event->type() == QEvent::KeyPress && CMLinks.Editing()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F12) {
            navLinks->ClickButton(snbPost);
            // Returning true consumes the key. Any other key, or any key while no link is being
            // edited, goes on to TModuleWindow's filter.
            return true;
        }
        if (key == Qt::Key_Escape) {
            navLinks->ClickButton(snbCancel);
            return true;
        }
    }
    return TModuleWindow::eventFilter(watched, event);
}
