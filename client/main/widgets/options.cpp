/*
 * Builds the system options window, which binds each settings control through the SystemParams
 * data source to a column of the window's own settings row, and shows the inventory reports
 * (TInvReps, through InvReps) in a grid with a navigator. The constructor does all the binding,
 * but no data is loaded until FormShow opens the settings and the reports, and Notify then fills
 * the controls. Edits reach the settings row only when UpdateRecord pulls them from the controls.
 * For that reason saving, choosing a file and checking for unsaved changes each call it first.
 */
#include "client/main/widgets/options.h"

#include <QFileDialog>

#include "client/resources/widgets/registerlookup.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/administrator.h"
#include "platform/odbc/field.h"

namespace {

// One combo-box entry: the text shown, and the value passed to addItem as the item's data.
struct Choice {
    const char* text;
    const char* value;
};

// Shared by the two knowledge-base combo boxes, CmbCallsSprb and CmbCallsSrsl.
const QList<Choice> kKnowledgeBase = {{"Always", "A"}, {"Never", "N"}, {"Prompt User", "P"}};

}  // namespace

// TInvReps is built on the login's database and Options on the login context. WA_DeleteOnClose
// makes closing the window delete it, which runs the destructor.
Tsoptions::Tsoptions(TLoginContext& context, QWidget* parent)
    : TModuleWindow(context, nullptr, parent), Options(context), TInvReps(&context.Db()) {
    setAttribute(Qt::WA_DeleteOnClose);
    // setupUi must come before BindSettings and SetUpInventoryReports, because both use the
    // controls it creates.
    setupUi(this);

    BindSettings();
    SetUpInventoryReports();

    ConnectReporting(SpeedButton2, &QPushButton::clicked, this, &Tsoptions::SpeedButton2Click);
    connect(DCDBEdit1Button, &QToolButton::clicked, this, &Tsoptions::DCDBEdit1Button1Click);
    connect(DCDBEdit2Button, &QToolButton::clicked, this, &Tsoptions::DCDBEdit2Button1Click);
}

Tsoptions::~Tsoptions() { DeleteControls(); }

// Points SystemParams at Options.Settings and fills the combo boxes and the port list. It then
// binds each control to its settings column and sets up the default-client lookup.
void Tsoptions::BindSettings() {
    SystemParams.setObjectName(QStringLiteral("SystemParams"));
    SystemParams.SetDataSet(&Options.Settings);
    const auto fill = [](QComboBox* combo, const QList<Choice>& choices) {
        for (const Choice& c : choices)
            combo->addItem(QString::fromUtf8(c.text), QString::fromLatin1(c.value));
    };
    // Each entry shows the long text and carries its letter as item data.
    fill(CmbCallsCmop,
         {{"Leave Call Open", "A"},
          {"Close Call Immediately", "B"},
          {"Close Call when CM Project Closes and allow Call to be edited and closed", "C"},
          {"Close Call when CM Project Closes and allow Call to be edited, but not closed", "D"},
          {"Close Call when CM Project Closes and prevent Call being edited or closed", "E"}});
    fill(CmbPgEn, {{"Odd", "O"}, {"Even", "E"}});
    fill(CmbCubeLive, {{"Build Quenrix! Data Warehouse Cube on the fly as needed", "T"},
                       {"Load Prebuilt Quenrix! Data Warehouse Cube file", "F"}});
    fill(CmbCallsSprb, kKnowledgeBase);
    fill(CmbCallsSrsl, kKnowledgeBase);
    // The pager port is a serial port by its usual name or any device path.
    for (int n = 1; n <= 8; ++n) CmbPgPort->addItem(QStringLiteral("COM%1").arg(n));
    // Check boxes store "T" when ticked and "F" when clear.
    BindFields(
        &SystemParams,
        {{CbCrEdit, "cr_edit"},        {CbDayHist, "day_hist"},      {CbCsRes, "cs_res"},
         {CbCsSla, "cs_sla"},          {CbCsLinks, "cs_links"},      {CbCsAlttls, "cs_alttls"},
         {CbCsAlocan, "cs_alocan"},    {CbCsAlskil, "cs_alskil"},    {CbDefEdcli, "def_edcli"},
         {CbClBday, "cl_bday"},        {CbInEnable, "in_enable"},    {CbOutEnable, "out_enable"},
         {CbPgEnable, "pg_enable"},    {CbCubeNfrb, "cubenfrb"},     {CbRcEnable, "rc_enable"},
         {CbOstwickInt, "ostwickint"}, {DCDBEdit1, "wallpaper"},     {EdRepsDir, "reps_dir"},
         {EdFormsDir, "forms_dir"},    {EdPgModInit, "pg_modinit"},  {EdPgModDial, "pg_moddial"},
         {EdPgNumber, "pg_number"},    {EdCubeFile, "cubefile"},     {EdRcButCap, "rc_but_cap"},
         {DCDBEdit2, "rc_prg_exe"},    {EdOstwickUsr, "ostwickusr"}, {EdOstwickPwd, "ostwickpwd"},
         {SpInMins, "in_mins"},        {SpOutMins, "out_mins"},      {SpPgBaud, "pg_baud"},
         {CmbCallsCmop, "calls_cmop"}, {CmbPgEn, "pg_en"},           {CmbCubeLive, "cubelive"},
         {CmbCallsSprb, "calls_sprb"}, {CmbCallsSrsl, "calls_srsl"}, {CmbPgPort, "pg_port"},
         {CmbOstwickDsn, "ostwickdsn"}});
    // The default client is looked up through the register lookup on the def_client column, with
    // the strings and the widths 100 and 220 passed as given.
    SetUpRegisterLookup(DefClient, &SystemParams, {"def_client", "qxclient", "code", "clname"}, 100,
                        220);
    DefClient->SetColumns({{QStringLiteral("code"), QStringLiteral("Code"), 0},
                           {QStringLiteral("clname"), QStringLiteral("Name"), 0}});
}

// Prepares the report dataset, puts it behind InvReps and shows it in a three-column grid with a
// vertical navigator. The filename column gets a file chooser.
void Tsoptions::SetUpInventoryReports() {
    PrepareInventoryReports(TInvReps);
    InvReps.setObjectName(QStringLiteral("InvReps"));
    InvReps.SetDataSet(&TInvReps);
    // Before the grid's own handler, which puts the cursor in the edit column.
    connect(&InvReps, &TDataSource::stateChanged, this, &Tsoptions::InvRepsStateChange);
    dxDBGrid1->SetColumns(
        {{QStringLiteral("code"), QStringLiteral("Code"), 90, TGridColumn::Text, true},
         {QStringLiteral("repdesc"), QStringLiteral("Description"), 220, TGridColumn::Text, true},
         {QStringLiteral("filename"), QStringLiteral("Filename"), -1, TGridColumn::Text, true}});
    // The chooser opens at the cell's current file, limited to report files. getOpenFileName
    // returns an empty string when the user cancels.
    dxDBGrid1->SetChooser(QStringLiteral("filename"), [](QWidget* parent, const QString& current) {
        return QFileDialog::getOpenFileName(parent, QString(), current, ReportFilter());
    });
    dxDBGrid1->SetDataSource(&InvReps);

    TNavigatorSetup reports;
    reports.Buttons = {snbInsert, snbDelete, snbEdit, snbPost, snbCancel};
    reports.Orientation = snboVertical;
    Configure(navInvReps, &InvReps, reports);
    navInvReps->Loaded();
}

// Called by FirstShow. Options is opened before Notify so the controls show the row just loaded.
// The report list opens last.
void Tsoptions::FormShow() {
    CmbOstwickDsn->addItems(TOEAdministrator::DataSourceNames());
    Options.Open();
    SystemParams.Notify();
    InvReps.Open();
}

// Save Options first copies the controls' edits into the row with UpdateRecord, so Save sees them.
// Notify then refreshes the controls from the saved row.
void Tsoptions::SpeedButton2Click() {
    SystemParams.UpdateRecord();
    Options.Save();
    SystemParams.Notify();
}

void Tsoptions::DCDBEdit1Button1Click() {
    ChoosePath(QStringLiteral("wallpaper"), PictureFilter(), false);
}

void Tsoptions::DCDBEdit2Button1Click() {
    ChoosePath(QStringLiteral("rc_prg_exe"), ProgramFilter(), true);
}

// UpdateRecord runs first so that the Notify at the end does not overwrite edits still held in the
// controls. For programs the dialog lists directories, files and executables, leaving out . and ..
// entries. The start file is the trimmed column value, so " C:/pics/a.png " opens at
// "C:/pics/a.png", and a blank value opens with no file selected. Cancel or an empty selection
// leaves the column unchanged.
void Tsoptions::ChoosePath(const QString& column, const QString& filter, bool programs) {
    SystemParams.UpdateRecord();
    TField& field = Options.Settings.FieldByName(column);
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    if (programs)
        dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    const QString current = field.AsString().trimmed();
    if (!current.isEmpty()) dialog.selectFile(current);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    field.SetAsString(dialog.selectedFiles().constFirst());
    SystemParams.Notify();
}

// Chooses where editing starts in the grid: a new report at its code, an edited one at its
// description. Other states leave the edit column alone.
void Tsoptions::InvRepsStateChange() {
    const auto state = TInvReps.GetState();
    if (state == TOEDataSet::dsInsert)
        dxDBGrid1->SetEditColumn(QStringLiteral("code"));
    else if (state == TOEDataSet::dsEdit)
        dxDBGrid1->SetEditColumn(QStringLiteral("repdesc"));
}

// Pulls any edits still in the controls into the row, so they count as changes.
bool Tsoptions::HasUnsavedChanges() {
    SystemParams.UpdateRecord();
    return Options.Modified();
}

// Each extension is listed in both cases so the match also works where filters are case-sensitive.
QString Tsoptions::PictureFilter() {
    return QStringLiteral("Picture Files (*.bmp *.BMP *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG)");
}

// Matches any name; for programs, the Executable filter in ChoosePath does the narrowing.
QString Tsoptions::ProgramFilter() { return QStringLiteral("Executable Files (*)"); }

// Also used by the report grid's filename chooser.
QString Tsoptions::ReportFilter() { return QStringLiteral("Report Files (*.qxr)"); }
