/*
 * Builds the system options window. The generated form is set up, named widgets are found and
 * bound to columns of the settings row through SystemParams, and the inventory-report grid and
 * navigator are wired to TInvReps through InvReps. The first show fills the data-source list and
 * opens both data sets. The save button, and a confirmed close, write the settings through
 * Options. The two browse buttons open file dialogs that write the chosen path straight into the
 * settings field and then refresh the bound widgets.
 */
#include "client/main/options.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "client/resources/widgets/registerlookup.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/administrator.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"
#include "ui_options.h"

namespace {

// Pairs a widget's object name with the settings column it edits. The name is looked up by Child
// at binding time, so renaming a widget in the form trips the assertion.
struct Binding {
    const char* widget;
    const char* column;
};

// Check boxes store "T" when ticked and "F" when clear.
const Binding kChecks[] = {
    {"CbCrEdit", "cr_edit"},        {"CbDayHist", "day_hist"},   {"CbCsRes", "cs_res"},
    {"CbCsSla", "cs_sla"},          {"CbCsLinks", "cs_links"},   {"CbCsAlttls", "cs_alttls"},
    {"CbCsAlocan", "cs_alocan"},    {"CbCsAlskil", "cs_alskil"}, {"CbDefEdcli", "def_edcli"},
    {"CbClBday", "cl_bday"},        {"CbInEnable", "in_enable"}, {"CbOutEnable", "out_enable"},
    {"CbPgEnable", "pg_enable"},    {"CbCubeNfrb", "cubenfrb"},  {"CbRcEnable", "rc_enable"},
    {"CbOstwickInt", "ostwickint"},
};

// DCDBEdit1 and DCDBEdit2 also get browse buttons, which fill them through ChoosePath.
const Binding kEdits[] = {
    {"DCDBEdit1", "wallpaper"},     {"EdRepsDir", "reps_dir"},      {"EdFormsDir", "forms_dir"},
    {"EdPgModInit", "pg_modinit"},  {"EdPgModDial", "pg_moddial"},  {"EdPgNumber", "pg_number"},
    {"EdCubeFile", "cubefile"},     {"EdRcButCap", "rc_but_cap"},   {"DCDBEdit2", "rc_prg_exe"},
    {"EdOstwickUsr", "ostwickusr"}, {"EdOstwickPwd", "ostwickpwd"},
};

const Binding kSpins[] = {
    {"SpInMins", "in_mins"}, {"SpOutMins", "out_mins"}, {"SpPgBaud", "pg_baud"}};

// One combo entry: the text the user sees and the code stored in the column.
struct Choice {
    const char* text;
    const char* value;
};

// The column stores the entry's value, held as item data, not its display text; entries appear in
// the order listed.
struct DropDown {
    const char* widget;
    const char* column;
    QList<Choice> choices;
};

// Shared by the two knowledge-base combos, so both offer the same three codes.
const QList<Choice> kKnowledgeBase = {{"Always", "A"}, {"Never", "N"}, {"Prompt User", "P"}};

const DropDown kDropDowns[] = {
    {"CmbCallsCmop",
     "calls_cmop",
     {{"Leave Call Open", "A"},
      {"Close Call Immediately", "B"},
      {"Close Call when CM Project Closes and allow Call to be edited and closed", "C"},
      {"Close Call when CM Project Closes and allow Call to be edited, but not closed", "D"},
      {"Close Call when CM Project Closes and prevent Call being edited or closed", "E"}}},
    {"CmbPgEn", "pg_en", {{"Odd", "O"}, {"Even", "E"}}},
    {"CmbCubeLive",
     "cubelive",
     {{"Build Quenrix! Data Warehouse Cube on the fly as needed", "T"},
      {"Load Prebuilt Quenrix! Data Warehouse Cube file", "F"}}},
    {"CmbCallsSprb", "calls_sprb", kKnowledgeBase},
    {"CmbCallsSrsl", "calls_srsl", kKnowledgeBase},
};

// findChild searches all descendants by default, so widgets on any tab page are found.
template <class T>
T* Child(QWidget* form, const char* name) {
    T* w = form->findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(w);
    return w;
}

}  // namespace

// The widgets must exist before binding, so setupUi runs first and the buttons are connected last.
Tsoptions::Tsoptions(TLoginContext& context, QWidget* parent)
    : QWidget(parent), Options(context), TInvReps(&context.Db()), context_(context) {
    // The window deletes itself after an accepted close, so the ignore path in closeEvent is what
    // keeps it alive after a failed save.
    setAttribute(Qt::WA_DeleteOnClose);
    // The Ui struct is local; only the widget pointers copied below are kept, and the widgets
    // themselves belong to this window.
    Ui::Tsoptions form;
    form.setupUi(this);
    SpeedButton2 = form.SpeedButton2;
    PageControl1 = form.PageControl1;
    DCDBEdit1 = form.DCDBEdit1;
    DCDBEdit1Button = form.DCDBEdit1Button;
    DCDBEdit2 = form.DCDBEdit2;
    DCDBEdit2Button = form.DCDBEdit2Button;
    DefClient = form.DefClient;
    CmbOstwickDsn = form.CmbOstwickDsn;
    CmbPgPort = form.CmbPgPort;
    EdOstwickPwd = form.EdOstwickPwd;
    dxDBGrid1 = form.dxDBGrid1;
    navInvReps = form.navInvReps;

    BindSettings();
    SetUpInventoryReports();

    connect(SpeedButton2, &QPushButton::clicked, this, &Tsoptions::SpeedButton2Click);
    connect(DCDBEdit1Button, &QToolButton::clicked, this, &Tsoptions::DCDBEdit1Button1Click);
    connect(DCDBEdit2Button, &QToolButton::clicked, this, &Tsoptions::DCDBEdit2Button1Click);
}

// Member destructors run before QWidget's destructor deletes the children. Deleting the direct
// children here removes the bound widgets while SystemParams, InvReps and the data sets still
// exist.
Tsoptions::~Tsoptions() {
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

// SystemParams gets its name and data set before any widget is bound to it. Each combo is filled
// with its entries before Bind is called on it.
void Tsoptions::BindSettings() {
    SystemParams.setObjectName(QStringLiteral("SystemParams"));
    SystemParams.SetDataSet(&Options.Settings);
    for (const Binding& b : kChecks)
        TFieldBinding::Bind(Child<QCheckBox>(this, b.widget), &SystemParams,
                            QString::fromLatin1(b.column));
    for (const Binding& b : kEdits)
        TFieldBinding::Bind(Child<QLineEdit>(this, b.widget), &SystemParams,
                            QString::fromLatin1(b.column));
    for (const Binding& b : kSpins)
        TFieldBinding::Bind(Child<QSpinBox>(this, b.widget), &SystemParams,
                            QString::fromLatin1(b.column));
    for (const DropDown& d : kDropDowns) {
        auto* combo = Child<QComboBox>(this, d.widget);
        for (const Choice& c : d.choices)
            combo->addItem(QString::fromUtf8(c.text), QString::fromLatin1(c.value));
        TFieldBinding::Bind(combo, &SystemParams, QString::fromLatin1(d.column));
    }
    // The pager port is a serial port by its usual name or any device path.
    for (int n = 1; n <= 8; ++n) CmbPgPort->addItem(QStringLiteral("COM%1").arg(n));
    TFieldBinding::Bind(CmbPgPort, &SystemParams, QStringLiteral("pg_port"));
    TFieldBinding::Bind(CmbOstwickDsn, &SystemParams, QStringLiteral("ostwickdsn"));

    // DefClient edits def_client through a lookup on qxclient by code, and the picker lists the
    // code and clname columns.
    SetUpRegisterLookup(DefClient, &SystemParams, {"def_client", "qxclient", "code", "clname"}, 100,
                        220);
    DefClient->SetColumns({{QStringLiteral("code"), QStringLiteral("Code"), 0},
                           {QStringLiteral("clname"), QStringLiteral("Name"), 0}});
}

// Sets the query and the write-back target before the grid and navigator are bound to InvReps.
void Tsoptions::SetUpInventoryReports() {
    TInvReps.SetSQL(QStringLiteral("select * from qxinvrep order by code"));
    // Edits are written back to qxinvrep, keyed on code.
    TInvReps.SetUpdateTarget(QStringLiteral("qxinvrep"), {QStringLiteral("code")});
    InvReps.setObjectName(QStringLiteral("InvReps"));
    InvReps.SetDataSet(&TInvReps);
    // Before the grid's own handler, which puts the cursor in the edit column.
    connect(&InvReps, &TDataSource::stateChanged, this, &Tsoptions::InvRepsStateChange);
    dxDBGrid1->SetColumns(
        {{QStringLiteral("code"), QStringLiteral("Code"), 90, TGridColumn::Text, true},
         {QStringLiteral("repdesc"), QStringLiteral("Description"), 220, TGridColumn::Text, true},
         {QStringLiteral("filename"), QStringLiteral("Filename"), -1, TGridColumn::Text, true}});
    // Editing a Filename cell opens a file picker, which starts at the cell's current value and
    // lists report files only.
    dxDBGrid1->SetChooser(QStringLiteral("filename"), [](QWidget* parent, const QString& current) {
        return QFileDialog::getOpenFileName(parent, QString(), current, ReportFilter());
    });
    dxDBGrid1->SetDataSource(&InvReps);

    Tswdbnavigator* n = navInvReps;
    n->SetDataSource(&InvReps);
    n->SetOrientation(snboVertical);
    {
        // The guard lives only for this block, so all eight navigation and search buttons are
        // hidden in one update, before SetOwnerForm and Loaded run.
        TVisibleButtons::Updating updating(n->VisibleButtons());
        for (TswEventButton b :
             {snbFirst, snbPrior, snbNext, snbLast, snbPageUp, snbPageDn, snbRefresh, snbSearch})
            n->VisibleButtons().Set(b, false);
    }
    n->SetOwnerForm(this);
    n->Loaded();
}

// shown_ limits FormShow to the first show. Hiding and showing the window again does not add the
// data-source names a second time or reopen the data sets.
void Tsoptions::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

// The data-source names are listed before the settings open. Notify then pushes the loaded values
// into every bound widget, and the report list opens last.
void Tsoptions::FormShow() {
    CmbOstwickDsn->addItems(TOEAdministrator::DataSourceNames());
    Options.Open();
    SystemParams.Notify();
    InvReps.Open();
}

// UpdateRecord moves what was typed into the settings before saving. Notify afterwards shows the
// saved values again.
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

// Pending edits are committed first, so the dialog starts at what is typed and a later Notify does
// not lose them. A cancelled dialog, or one with no selection, changes nothing. Otherwise the
// first chosen path goes into the column and Notify shows it in the line edit.
void Tsoptions::ChoosePath(const QString& column, const QString& filter, bool programs) {
    SystemParams.UpdateRecord();
    TField& field = Options.Settings.FieldByName(column);
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    if (programs)
        dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    // A blank or all-space value opens the dialog with no file preselected. A value of "
    // pics/a.bmp " preselects "pics/a.bmp".
    const QString current = field.AsString().trimmed();
    if (!current.isEmpty()) dialog.selectFile(current);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    field.SetAsString(dialog.selectedFiles().constFirst());
    SystemParams.Notify();
}

// Connected before the grid's own handler. Insert puts the cursor in Code, edit puts it in
// Description, and other states leave the edit column unchanged.
void Tsoptions::InvRepsStateChange() {
    const auto state = TInvReps.GetState();
    if (state == TOEDataSet::dsInsert)
        dxDBGrid1->SetEditColumn(QStringLiteral("code"));
    else if (state == TOEDataSet::dsEdit)
        dxDBGrid1->SetEditColumn(QStringLiteral("repdesc"));
}

// Edits are committed before Modified is checked. With changes, Yes saves and No drops them.
// Without changes, or once either choice succeeds, the close goes ahead and the window deletes
// itself.
void Tsoptions::closeEvent(QCloseEvent* event) {
    SystemParams.UpdateRecord();
    if (Options.Modified()) {
        if (ui::AskYesNo(QStringLiteral("Save changes before leaving?"), this)) {
            try {
                Options.Save();
            } catch (const std::exception& e) {
                // A refused write keeps the window open with what was typed.
                ReportHandlerError(e, this);
                event->ignore();
                return;
            }
        } else {
            Options.Drop();
        }
    }
    QWidget::closeEvent(event);
}

// Both cases of each extension are listed for file systems that match case.
QString Tsoptions::PictureFilter() {
    return QStringLiteral("Picture Files (*.bmp *.BMP *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG)");
}

// Matches every name. The executable restriction comes from the QDir filter that ChoosePath sets.
QString Tsoptions::ProgramFilter() { return QStringLiteral("Executable Files (*)"); }

QString Tsoptions::ReportFilter() { return QStringLiteral("Report Files (*.qxr)"); }
