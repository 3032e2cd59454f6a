/*
 * Edits the standard resolutions and, under the current one, its numbered steps, each of which may
 * name a linked file. The first navigator edits qxrslhed through the code and description fields.
 * The second adds steps to the current resolution and is disabled while the resolution itself is
 * being edited. Activating a step opens its file once the user confirms.
 */
#include "client/knowledge/stdresl.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "client/knowledge/knowledgenavigators.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/hkw_lib.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"
#include "ui_stdresl.h"

TfrmStdResolutions::TfrmStdResolutions(TLoginContext& context, QWidget* parent)
    : QWidget(parent), TReslHed(&context.Db()), TReslDet(&context.Db()) {
    Ui::frmStdResolutions form;
    form.setupUi(this);
    swdbnavigator1 = form.swdbnavigator1;
    swdbnavigator2 = form.swdbnavigator2;
    EditCode = form.EditCode;
    EditDesc = form.EditDesc;
    PageControl1 = form.PageControl1;
    DBGrid1 = form.DBGrid1;
    SpeedButton1 = form.SpeedButton1;

    TReslHed.SetSQL(QStringLiteral("select * from qxrslhed order by code"));
    TReslHed.SetUpdateTarget(QStringLiteral("qxrslhed"), {QStringLiteral("code")});
    TReslDet.SetSQL(
        QStringLiteral("select * from qxrsldet where reslcode = :code order by reslstep"));
    TReslDet.SetUpdateTarget(QStringLiteral("qxrsldet"),
                             {QStringLiteral("reslcode"), QStringLiteral("resldetseq")});
    ReslHed.setObjectName(QStringLiteral("ReslHed"));
    ReslHed.SetDataSet(&TReslHed);
    ReslDet.setObjectName(QStringLiteral("ReslDet"));
    ReslDet.SetDataSet(&TReslDet);

    TFieldBinding::Bind(EditCode, &ReslHed, QStringLiteral("code"));
    TFieldBinding::Bind(EditDesc, &ReslHed, QStringLiteral("resldesc"));
    KeepUpperCase(EditCode);

    SetUpRecordNavigator(swdbnavigator1, this, &ReslHed, QStringLiteral("CASR"), EditCode,
                         EditDesc);
    // Steps are tied to the current resolution through reslcode.
    SetUpLineNavigator(swdbnavigator2, this, &ReslDet, QStringLiteral("CASRST"), &ReslHed,
                       QStringLiteral("reslcode"));
    // Line numbers run on from the resolution's highest, whatever step
    // number is typed.
    swdbnavigator2->SequenceField = QStringLiteral("resldetseq");

    DBGrid1->SetColumns(
        {{QStringLiteral("reslstep"), QStringLiteral("Step"), 60, TGridColumn::Number, true},
         {QStringLiteral("resldesc"), QStringLiteral("Description"), 320, TGridColumn::Text, true},
         {QStringLiteral("resllink"), QStringLiteral("Linked File (double-click to launch) "), -1,
          TGridColumn::Text, true}});
    DBGrid1->SetEditColumn(QStringLiteral("reslstep"));
    // A file for resllink is picked with an open-file dialog that starts from the current value.
    DBGrid1->SetChooser(QStringLiteral("resllink"), [](QWidget* parent, const QString& current) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Link a File"), current);
    });
    DBGrid1->SetDataSource(&ReslDet);
    connect(DBGrid1, &TDataGrid::RowActivated, this, &TfrmStdResolutions::DBGrid1DblClick);

    swdbnavigator1->Loaded();
    swdbnavigator2->Loaded();
    // Only the state signal is connected, because the line navigator depends only on whether the
    // resolution is being edited; the direct call after Open sets its first state.
    connect(&ReslHed, &TDataSource::stateChanged, this, &TfrmStdResolutions::ReslHedStateChange);
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);
    ReslHed.Open();
    ReslHedStateChange();
}

// Steps cannot be changed while the resolution is in edit state, so a new or changed resolution is
// posted before steps are added to it.
void TfrmStdResolutions::ReslHedStateChange() { swdbnavigator2->setEnabled(!TReslHed.Editing()); }

void TfrmStdResolutions::DBGrid1DblClick() {
    // Needs a current step; a blank link does nothing.
    if (!TReslDet.Active() || TReslDet.IsEmpty()) return;
    const QString file = TReslDet.FieldByName(QStringLiteral("resllink")).AsString().trimmed();
    if (file.isEmpty()) return;
    // A linked file is opened with the desktop's viewer, never run, and
    // only once the user agrees.
    if (!ui::ConfirmOkCancel(QStringLiteral("Open the linked file \"%1\"?").arg(file), this))
        return;
    OpenDocument(file, this);
}
