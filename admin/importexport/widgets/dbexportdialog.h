// TDBExportDialog: the component a window drops in to offer the export of a
// table: its properties and events go to the export wizard, which Execute
// shows.
//
//   TDBExportDialog d;
//   d.Connection = &db;  d.DatabaseKind = "F";  d.DataSet = "qxcalls";
//   d.IniFile = "test";
//   d.Execute(this);
#pragma once

#include <QString>
#include <functional>

#include "admin/importexport/exportline.h"

class QWidget;
class THdbc;

namespace quenadmin {

class TDBExportDialog {
public:
    THdbc* Connection = nullptr;  // where DataSet is read
    QString DatabaseKind;         // "F", "C2"...
    QString DataSet;              // the table exported
    QString ExportCaption = QStringLiteral("Export Data");
    QString IniFile;
    QString ExportFile;
    int HelpId = 0;
    bool ShowProgress = true;
    bool ShowSummary = true;
    bool QuitAfterExport = false;
    bool LoadLastSetting = true;
    bool MultiTable = false;  // the data set is never a desktop-database table
    QString OtherFields;      // names separated by single blanks

    TFieldExportHook BeforeFieldExport;
    std::function<void(QString& line, bool& cancelRecord, bool& cancelExport)> BeforeRecordExport;
    std::function<void(const QString& table, const QString& field, bool& hide)> FilterField;
    std::function<void(const QString& table, int format, bool& hide)> FilterType;
    // For each table of a list of tables to export from; never raised while
    // the data set is a table of the connection (no such list is offered).
    std::function<void(const QString& table, bool& hide)> FilterTable;

    // Checks the properties (throws std::runtime_error "Property IniFile
    // missing", "Property DataSet missing", "Invalid file name : ...") and
    // shows the wizard modally.
    void Execute(QWidget* parent = nullptr);
    // The checks alone.
    void Check() const;
};

}  // namespace quenadmin
