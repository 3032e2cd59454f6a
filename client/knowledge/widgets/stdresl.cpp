/*
 * Maintains standard resolutions as a header set and their steps as a line set tied through
 * reslcode. The step grid edits the step number, description and linked file, and offers a file
 * dialog for choosing the link. Activating a row opens its linked file once the user confirms. The
 * step navigator is disabled while a resolution is being edited. The resolutions are opened on
 * first show.
 */
#include "client/knowledge/widgets/stdresl.h"

#include <QFileDialog>
#include <QPushButton>

#include "client/knowledge/knowledgerows.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/hkw_lib.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

TfrmStdResolutions::TfrmStdResolutions(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent), TReslHed(&context.Db()), TReslDet(&context.Db()) {
    setupUi(this);
    PrepareResolutions(TReslHed);
    PrepareResolutionSteps(TReslDet);
    ReslHed.setObjectName(QStringLiteral("ReslHed"));
    ReslHed.SetDataSet(&TReslHed);
    ReslDet.setObjectName(QStringLiteral("ReslDet"));
    ReslDet.SetDataSet(&TReslDet);
    BindFields(&ReslHed, {{EditCode, "code"}, {EditDesc, "resldesc"}});
    KeepUpperCase(EditCode);

    TNavigatorSetup resolutions = RecordNavigator(QStringLiteral("CASR"), EditCode, EditDesc);
    resolutions.Audit = resolutions.Locks = resolutions.ConfirmOnExit = false;
    resolutions.FormKeys = false;
    Configure(swdbnavigator1, &ReslHed, resolutions);
    // Steps are lines of the current resolution, matched through their reslcode column.
    Configure(swdbnavigator2, &ReslDet,
              LineNavigator(QStringLiteral("CASRST"), &ReslHed, QStringLiteral("reslcode")));
    // Line numbers run on from the resolution's highest, whatever step
    // number is typed.
    swdbnavigator2->SequenceField = QStringLiteral("resldetseq");

    DBGrid1->SetColumns(
        {{QStringLiteral("reslstep"), QStringLiteral("Step"), 60, TGridColumn::Number, true},
         {QStringLiteral("resldesc"), QStringLiteral("Description"), 320, TGridColumn::Text, true},
         {QStringLiteral("resllink"), QStringLiteral("Linked File (double-click to launch) "), -1,
          TGridColumn::Text, true}});
    DBGrid1->SetEditColumn(QStringLiteral("reslstep"));
    // The dialog starts at the current link. It returns the chosen path, or an empty string when
    // cancelled.
    DBGrid1->SetChooser(QStringLiteral("resllink"), [](QWidget* parent, const QString& current) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Link a File"), current);
    });
    DBGrid1->SetDataSource(&ReslDet);
    // Row activation in the step grid is routed through ConnectReporting to the open handler.
    ConnectReporting(DBGrid1, &TDataGrid::RowActivated, this, &TfrmStdResolutions::DBGrid1DblClick);

    swdbnavigator1->Loaded();
    swdbnavigator2->Loaded();
    // Only state changes of the resolutions drive the enabling. Scrolling to another resolution
    // does not.
    connect(&ReslHed, &TDataSource::stateChanged, this, &TfrmStdResolutions::ReslHedStateChange);
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);
}

TfrmStdResolutions::~TfrmStdResolutions() { DeleteControls(); }

void TfrmStdResolutions::FirstShow() {
    ReslHed.Open();
    // Run once by hand so the step navigator starts in the right state before any state change
    // arrives.
    ReslHedStateChange();
}

// Steps cannot be changed while the resolution set is editing.
void TfrmStdResolutions::ReslHedStateChange() { swdbnavigator2->setEnabled(!TReslHed.Editing()); }

void TfrmStdResolutions::DBGrid1DblClick() {
    // Does nothing when there is no step row or the link is blank after trimming.
    if (!TReslDet.Active() || TReslDet.IsEmpty()) return;
    const QString file = TReslDet.FieldByName(QStringLiteral("resllink")).AsString().trimmed();
    if (file.isEmpty()) return;
    // A linked file is opened with the desktop's viewer, never run, and
    // only once the user agrees.
    if (!ui::ConfirmOkCancel(QStringLiteral("Open the linked file \"%1\"?").arg(file), this))
        return;
    OpenDocument(file, this);
}
