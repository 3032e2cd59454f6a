/*
 * Runs report groups and their reports as a master and detail pair: TGroups feeds Groups, TReports
 * feeds Reports, and the reports navigator follows the current group's code through repgr_code.
 * Group state changes close or reopen the reports list in GroupsStateChange, and report state,
 * data and open changes all end in UpdateButtons, which shows or hides the buttons and decides
 * which navigator takes the keys. The rights flags start false and are read only in FirstShow, so
 * the define and edit buttons stay hidden until the window is first shown. A group delete is taken
 * over from the navigator and done by DeleteReportGroup.
 */
#include "client/reports/widgets/maintreps.h"

#include <QDesktopServices>
#include <QFileDialog>

#include "client/reports/reportcatalogue.h"
#include "client/reports/reportrun.h"
#include "client/reports/widgets/filteroptions.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/hkw_lib.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

TSMaintReps::TSMaintReps(TLoginContext& context, TWindowHost* host,
                         std::function<QString()> dataAreaFolder, QWidget* parent)
    : TModuleWindow(context, host, parent),
      TGroups(&context.Db()),
      TReports(&context.Db()),
      OpenFile([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      dataAreaFolder_(std::move(dataAreaFolder)) {
    setupUi(this);
    // Each dataset is prepared before its data source takes it, and both sources are bound before
    // the field bindings and the grid use them.
    PrepareReportGroups(TGroups);
    Groups.setObjectName(QStringLiteral("Groups"));
    Groups.SetDataSet(&TGroups);
    PrepareReports(TReports);
    Reports.setObjectName(QStringLiteral("Reports"));
    Reports.SetDataSet(&TReports);
    // Codes are kept upper case as typed, so group and report codes entered here are stored upper
    // case.
    KeepUpperCase(EdGroupCode);
    KeepUpperCase(EdRepCode);
    BindFields(&Groups, {{EdGroupCode, "code"}, {EdGroupDesc, "grpdesc"}});
    BindFields(&Reports, {{EdRepCode, "code"}, {EdRepDesc, "repdesc"}, {EdFileName, "filename"}});
    // A width of -1 is passed for the file name column, unlike the fixed 100 and 240 of the
    // others.
    ReportsGrid->SetColumns({{QStringLiteral("code"), QStringLiteral("Report Code"), 100},
                             {QStringLiteral("repdesc"), QStringLiteral("Description"), 240},
                             {QStringLiteral("filename"), QStringLiteral("File Name"), -1}});
    ReportsGrid->SetDataSource(&Reports);

    // The window's keys go to the groups' navigator, except while a report is
    // edited (UpdateButtons).
    TNavigatorSetup groups = RecordNavigator(QStringLiteral("ADRMRG"), EdGroupCode, EdGroupDesc);
    // Referential checks on delete are switched off for both navigators; the group's delete goes
    // through the OnClick handler below instead.
    groups.RefCheckOnDelete = false;
    TNavigatorSetup reports = RecordNavigator(QStringLiteral("ADRMRP"), EdRepCode, EdRepDesc);
    // With FormKeys off, the reports navigator never takes the form's keys, so the two navigators
    // do not both answer one key press.
    reports.FormKeys = false;
    reports.RefCheckOnDelete = false;
    // Detail link: the reports follow the current group, matching its code against the reports'
    // repgr_code.
    reports.Master = &Groups;
    reports.MasterKey = QStringLiteral("code");
    reports.MasterField = QStringLiteral("repgr_code");
    Configure(navGroups, &Groups, groups);
    Configure(navReports, &Reports, reports);
    // Only Delete on an open, non-empty group that is not being inserted is taken over; every
    // other button, and Delete during an insert, falls through to the navigator's own handling.
    // Setting go to false stops the navigator's own delete.
    navGroups->OnClick = [this](Tswdbnavigator&, TswEventButton b, bool& go) {
        if (b != snbDelete || !TGroups.Active() || TGroups.IsEmpty() ||
            TGroups.GetState() == TOEDataSet::dsInsert)
            return;
        go = false;
        ReportingErrors(this, [this] { DeleteGroup(); });
    };
    // Loaded is called only after Configure and the OnClick handler are in place.
    navGroups->Loaded();
    navReports->Loaded();

    // Group state changes reopen or close the reports list, and every kind of change on the
    // reports refreshes the buttons.
    connect(&Groups, &TDataSource::stateChanged, this, &TSMaintReps::GroupsStateChange);
    connect(&Reports, &TDataSource::stateChanged, this, &TSMaintReps::UpdateButtons);
    connect(&Reports, &TDataSource::dataChanged, this, &TSMaintReps::UpdateButtons);
    connect(&Reports, &TDataSource::activeChanged, this, &TSMaintReps::UpdateButtons);
    ConnectReporting(btBrowse, &QPushButton::clicked, this, &TSMaintReps::btBrowseClick);
    ConnectReporting(btEditReport, &QPushButton::clicked, this, &TSMaintReps::btEditReportClick);
    ConnectReporting(btFilterOptions, &QPushButton::clicked, this,
                     &TSMaintReps::btFilterOptionsClick);
    connect(btExit, &QPushButton::clicked, this, &QWidget::close);
}

TSMaintReps::~TSMaintReps() { DeleteControls(); }

void TSMaintReps::FirstShow() {
    // Both flags are read once per window, so a rights or settings change shows only in a newly
    // opened window.
    mayDefine_ = Context().HasRight(QStringLiteral("ADRMRPER"));
    editAllowed_ = ReadReportSettings(Context().Db()).EditAllowed;
    Groups.Open();
    // UpdateButtons is called directly because the two flags just changed, and nothing else here
    // guarantees a call afterwards.
    UpdateButtons();
    navGroups->setFocus();
}

QString TSMaintReps::Folder() const {
    // With no dataAreaFolder function an empty string is passed as the base folder.
    return CatalogueFolder(Context().Db(), dataAreaFolder_ ? dataAreaFolder_() : QString());
}

void TSMaintReps::GroupsStateChange() {
    // A group being inserted has no reports yet: the list is empty until the
    // group is posted or cancelled.
    if (TGroups.GetState() == TOEDataSet::dsInsert) {
        // The reports list is closed only if it is open, so repeated insert states are harmless.
        if (Reports.Active()) Reports.Close();
    } else if (!Reports.Active() && TGroups.Active()) {
        TReports.ParamByName(QStringLiteral("repgr_code")) =
            TGroups.FieldByName(QStringLiteral("code")).AsString();
        Reports.Open();
    }
    UpdateButtons();
}

void TSMaintReps::UpdateButtons() {
    // Both flags are false whenever Reports is closed, so the state of a closed dataset is never
    // read.
    const bool editing = Reports.Active() && Reports.Editing();
    const bool inserting = Reports.Active() && TReports.GetState() == TOEDataSet::dsInsert;
    // While a report is edited, the groups' navigator stops taking keys, so they go to the report
    // editors instead.
    navGroups->ProcessFormKeys = !editing;
    btBrowse->setVisible(editing);
    // Browse shows only while editing a report, and Edit Report only when not editing and both
    // settings allow it.
    btEditReport->setVisible(editAllowed_ && mayDefine_ && !editing);
    // A current report with a non-blank code is needed before its filter can be defined.
    const bool hasCode = Reports.Active() && !TReports.IsEmpty() &&
                         !FieldIsBlank(TReports.FieldByName(QStringLiteral("code")));
    // Filter Options also stays hidden while a new report is inserted, even after its code is
    // typed.
    btFilterOptions->setVisible(mayDefine_ && hasCode && !inserting);
}

void TSMaintReps::DeleteGroup() {
    // Cancelling the confirmation leaves the group and its reports untouched.
    if (!ui::ConfirmOkCancel(QStringLiteral("Delete record?"), this)) return;
    // The delete goes straight to the database by the group's code, so the datasets must be
    // reloaded afterwards.
    DeleteReportGroup(Context().Db(), TGroups.FieldByName(QStringLiteral("code")).AsString());
    // Reports is closed before the refresh so that GroupsStateChange finds it closed and reopens
    // it for whichever group is current after the refresh.
    Reports.Close();
    Groups.Refresh();
    GroupsStateChange();
}

void TSMaintReps::btBrowseClick() {
    const QString folder = Folder();
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("BrowseDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Report Files (*.qxr)"));
    dialog.setDirectory(folder);
    // Cancel, or an accepted dialog with no file, leaves the report's file name unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QString name;
    try {
        // StoredReportName turns the chosen path into the name kept for the report, measured
        // against the reports folder; when it throws, the error is shown and the field is not
        // written.
        name = StoredReportName(folder, dialog.selectedFiles().constFirst());
    } catch (const EReportRun& e) {
        ui::ShowError(QString::fromUtf8(e.what()), this);
        return;
    }
    TReports.FieldByName(QStringLiteral("filename")).SetAsString(name);
    // The field was written directly on the dataset, so Notify makes the bound editors and the
    // buttons catch up.
    Reports.Notify();
}

void TSMaintReps::btEditReportClick() {
    QString path;
    try {
        // The stored file name is resolved against the current reports folder; on EReportRun the
        // error is shown and nothing is opened.
        path = EditableReportFile(Folder(),
                                  TReports.FieldByName(QStringLiteral("filename")).AsString());
    } catch (const EReportRun& e) {
        ui::ShowError(QString::fromUtf8(e.what()), this);
        return;
    }
    // A false result from OpenFile, with no program to open the file, is reported with the full
    // path.
    if (!OpenFile(QUrl::fromLocalFile(path)))
        ui::ShowError(QStringLiteral("No program could open %1").arg(path), this);
}

void TSMaintReps::btFilterOptionsClick() {
    // The dialog works on the current report row of TReports; Notify afterwards refreshes the
    // bound controls and buttons, whether the dialog was accepted or not.
    TReportFilterOpts options(Context(), TReports, this);
    options.setWindowTitle(TReports.FieldByName(QStringLiteral("repdesc")).AsString().trimmed() +
                           QStringLiteral(" - Filter Options"));
    options.exec();
    Reports.Notify();
}
