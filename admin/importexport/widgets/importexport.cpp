/*
 * Drives the import/export window. The constructor points the import dialog's data set at
 * quenadmin's connection and wires the controls. The first show loads the dictionary and fills the
 * table list. The action button then sends the chosen table to the import wizard or to the
 * exporter. TOEDataSet1.table is set just before each transfer, so the data set names the table
 * chosen at click time.
 */
#include "admin/importexport/widgets/importexport.h"

#include "admin/importexport/transfertables.h"
#include "admin/importexport/widgets/exportlauncher.h"
#include "admin/importexport/widgets/importlauncher.h"
#include "framework/app/widgets/connectreporting.h"

namespace quenadmin {

TImportExport::TImportExport(THdbc& db, const QString& databaseKind, QWidget* parent)
    : QWidget(parent), db_(db), databaseKind_(databaseKind) {
    setupUi(this);
    TOEDataSet1.db = &db;
    DBImportDialog1.DataSet = &TOEDataSet1;
    DBImportDialog1.IniFile = QStringLiteral("quenrix");
    DBImportDialog1.ImportTable = QStringLiteral("qxcalls");
    DBImportDialog1.LoadLastSetting = false;

    ConnectReporting(RGActionImport, &QRadioButton::toggled, this, &TImportExport::RGActionClick);
    ConnectReporting(Button1, &QPushButton::clicked, this, &TImportExport::Button1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
}

void TImportExport::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // showEvent runs on every show, so this flag keeps the dictionary from being reloaded each
    // time the window reappears.
    if (shown_) return;
    shown_ = true;
    ReportingErrors(this, [this] { FormShow(); });
}

void TImportExport::FormShow() {
    TDDTables = TDictionary::LoadFromDatabase(db_);
    CBTables->clear();
    CBTables->addItems(ApplicationTableDescriptions(TDDTables));
    // With no application tables the list stays empty, and Button1Click then returns at once
    // because no item is current.
    if (CBTables->count() > 0) CBTables->setCurrentRow(0);
}

void TImportExport::RGActionClick() {
    Button1->setText(ActionIndex() == 0 ? QStringLiteral("Import") : QStringLiteral("Export"));
}

void TImportExport::Button1Click() {
    const QListWidgetItem* chosen = CBTables->currentItem();
    if (!chosen) return;
    const QString table = TableWithDescription(TDDTables, chosen->text());
    if (table.isEmpty()) return;
    TOEDataSet1.table = table;
    if (ActionIndex() == 0)
        ExecuteImport(DBImportDialog1, this);
    else
        ExportTable(db_, databaseKind_, table, this);
}

}  // namespace quenadmin
