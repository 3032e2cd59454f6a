/*
 * Hosts the OLAP pivot window: it owns a cube on the login's database, shows it in DCube1, and
 * connects each tool-bar button to a handler. FirstShow decides, on the first show only, whether
 * the cube is loaded from the settings' cube file, rebuilt live after asking, or built live, or
 * whether the window closes. A file that fails to load is treated as missing. The other handlers
 * act on the same cube and redraw the view afterwards, while printing and export read the view's
 * grid rather than the cube.
 */
#include "client/dashboards/widgets/dataware.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QTimer>

#include "client/dashboards/cubestart.h"
#include "client/dashboards/widgets/dwrank.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/calls/callcube.h"
#include "framework/login/logincontext.h"
#include "platform/cube/cubefile.h"
#include "platform/cube/cubexlsx.h"
#include "platform/cube/widgets/pivotprint.h"
#include "platform/ui/messages.h"

TDataware::TDataware(TLoginContext& context, TWindowHost* host, TDataAreaPlace place,
                     QWidget* parent)
    : TModuleWindow(context, host, parent),
      place_(std::move(place)),
      cube_(std::make_unique<TCube>(context.Db())) {
    setupUi(this);
    // The cube takes the data area's name before the view is given the cube.
    cube_->DataArea = place_.Name;
    DCube1->SetCube(cube_.get());
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // Each button is paired with its handler so that one loop connects them all. Exit alone uses a
    // plain connect.
    const std::pair<QPushButton*, void (TDataware::*)()> commands[] = {
        {btnTopLevel, &TDataware::TopLevel},     {btnRefresh, &TDataware::RefreshData},
        {btnRanking, &TDataware::Ranking},       {btnPrint, &TDataware::Print},
        {btnPreview, &TDataware::PrintPreview},  {btnLoadLayout, &TDataware::LoadLayout},
        {btnSaveLayout, &TDataware::SaveLayout}, {btnExport, &TDataware::ExportToExcel}};
    for (const auto& [button, handler] : commands)
        ConnectReporting(button, &QPushButton::clicked, this, handler);
}

TDataware::~TDataware() { DeleteControls(); }

QString TDataware::CubeFilePath() const { return cubeFile_; }

// Closing through a zero timer lets FirstShow, or the handler that called this, return before the
// window goes.
void TDataware::CloseLater() { QTimer::singleShot(0, this, &QWidget::close); }

void TDataware::FirstShow() {
    // The event is recorded on every first show, including one that ends with the window closing.
    Context().AuditEvent(QStringLiteral("RPDW"), QStringLiteral("User entered DataWarehouse"));
    cube_->RecordSource = CallCubeRecordSource();
    cube_->Captions = CallCubeCaptions(Context().Db());
    const TCubeSettings settings = ReadCubeSettings(Context().Db());
    // The path is built from the setting and the data area's folder and name, and is kept for
    // CubeFilePath.
    cubeFile_ = CallCubeFile(settings.CubeFile, place_.Folder, place_.Name);
    bool fileUsable = QFileInfo::exists(cubeFile_);
    // Only the File case tries a load here; the switch below asks again with fileUsable possibly
    // cleared.
    if (ChooseCubeStart(settings, fileUsable) == TCubeStart::File) {
        try {
            cube_->LoadFromFile(cubeFile_);
            DCube1->Redraw();
            return;
        } catch (const ECubeFileError& e) {
            // Told once, then as though there were no file.
            ui::ShowError(QString::fromUtf8(e.what()), this);
            fileUsable = false;
        }
    }
    // After a failed load the settings say 'F' and fileUsable is now false, so this gives
    // AskRebuild when cubenfrb is 'T' and Unavailable otherwise. Without a failed load the answer
    // is the same as above.
    switch (ChooseCubeStart(settings, fileUsable)) {
        case TCubeStart::File:
            break;
        case TCubeStart::AskRebuild:
            // Cancel closes the window without building anything.
            if (!ui::ConfirmOkCancel(QString::fromLatin1(kCubeRebuildQuestion), this)) {
                CloseLater();
                return;
            }
            // Refresh builds the cube from the database, and the call cube's layout is then
            // applied to the new fields.
            cube_->Refresh();
            SetCallCubeLayout(*cube_);
            break;
        case TCubeStart::Unavailable:
            ui::ShowError(QString::fromLatin1(kCubeUnavailable), this);
            CloseLater();
            return;
        case TCubeStart::Live:
            cube_->Refresh();
            SetCallCubeLayout(*cube_);
            break;
    }
    // Live and rebuilt cubes are drawn here; a cube loaded from the file was drawn before
    // returning.
    DCube1->Redraw();
}

void TDataware::resizeEvent(QResizeEvent* event) {
    TModuleWindow::resizeEvent(event);
    // Keeps the Exit button 70 pixels from the right edge at its current height as the window
    // resizes.
    btnExit->move(width() - 70, btnExit->y());
}

void TDataware::TopLevel() {
    // Only the first row field and the first column field are collapsed, each only when that axis
    // has a field.
    if (cube_->RowFieldCount() > 0) cube_->RowField(0).Collapsed = true;
    if (cube_->ColumnFieldCount() > 0) cube_->ColumnField(0).Collapsed = true;
    DCube1->Redraw();
}

void TDataware::RefreshData() {
    // The emptiness test is made before Refresh, so the default layout is applied only to a cube
    // that had no fields, and a layout already set survives a refresh.
    const bool empty = cube_->FieldCount() == 0;
    cube_->Refresh();
    if (empty) SetCallCubeLayout(*cube_);
    DCube1->Redraw();
}

void TDataware::Ranking() {
    Tfrm_DWRank dialog(*cube_, this);
    // Each rank applied in the dialog redraws the view at once while the dialog stays open.
    connect(&dialog, &Tfrm_DWRank::Ranked, DCube1, &TPivotView::Redraw);
    dialog.exec();
}

void TDataware::Print() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    // The dialog opens with all pages selected.
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintCubeGrid(printer, DCube1->Grid());
}

void TDataware::PrintPreview() {
    QPrinter printer;
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { PrintCubeGrid(*p, DCube1->Grid()); });
    dialog.exec();
}

QString TDataware::ChooseFile(const QString& name, QFileDialog* dialog) {
    dialog->setObjectName(name);
    // Forcing the Qt dialog rather than the platform one keeps it a QFileDialog widget that
    // carries the object name set above.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Cancel, or an accept with nothing selected, gives an empty string, which every caller takes
    // as doing nothing.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
    return dialog->selectedFiles().first();
}

void TDataware::LoadLayout() {
    QFileDialog dialog(this, QStringLiteral("Load Layout"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString file = ChooseFile(QStringLiteral("OpenDialog1"), &dialog);
    if (file.isEmpty()) return;
    cube_->LoadFromFile(file);  // a file refused leaves the cube as it was
    DCube1->Redraw();
}

void TDataware::SaveLayout() {
    QFileDialog dialog(this, QStringLiteral("Save Layout"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QString file = ChooseFile(QStringLiteral("SaveDialog1"), &dialog);
    if (!file.isEmpty()) cube_->SaveToFile(file, 0);
}

void TDataware::ExportToExcel() {
    QFileDialog dialog(this, QStringLiteral("Export to Excel"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets .xlsx added.
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.setNameFilter(QStringLiteral("*.xlsx"));
    const QString file = ChooseFile(QStringLiteral("SaveDialog2"), &dialog);
    // The export writes the view's grid, not the cube's fields.
    if (!file.isEmpty()) WriteCubeGridXlsx(DCube1->Grid(), file);
}
