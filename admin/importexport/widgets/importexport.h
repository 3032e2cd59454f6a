// TImportExport: quenadmin's "Quenrix! Data Import/Export" window, a child
// of the main window's MDI area. It lists the application tables of the
// data dictionary by description and imports into or exports from the one
// chosen, as the "Action to perform" says.
//
//   auto* w = new TImportExport(data->Hdbc1, DatabaseKind);
//   MdiArea->addSubWindow(w)->show();   // the first show fills the list
#pragma once

#include <QWidget>

#include "admin/importexport/dbimportdialog.h"
#include "framework/schema/dictionary.h"
#include "ui_importexport.h"

class THdbc;

namespace quenadmin {

class TImportExport : public QWidget, public Ui::TImportExport {
    Q_OBJECT
public:
    TImportExport(THdbc& db, const QString& databaseKind, QWidget* parent = nullptr);

    // The table a transfer works on: the chosen one, on quenadmin's
    // connection.
    TImportDataSet TOEDataSet1;
    TDBImportDialog DBImportDialog1;

    // Fills the list with the application tables and selects the first.
    void FormShow();
    // The action button follows the action chosen.
    void RGActionClick();
    // Imports into or exports from the table chosen.
    void Button1Click();

    // 0 "Import", 1 "Export".
    int ActionIndex() const { return RGActionExport->isChecked() ? 1 : 0; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    THdbc& db_;
    QString databaseKind_;
    TDictionary TDDTables;
    bool shown_ = false;
};

}  // namespace quenadmin
