// TDBImportDialog: the options of one import, as the import window sets
// them, and the checks made before the wizard opens. The target is a table
// of a connection, never loaded whole: rows go in through the import run.
//
//   TDBImportDialog d;
//   d.DataSet = &target;   d.IniFile = "quenrix";   d.ImportTable = "qxcalls";
//   d.CheckProperties();   // raises EError
#pragma once

#include <QString>
#include <functional>

#include "admin/importexport/importrun.h"

class THdbc;

struct TImportDataSet {
    THdbc* db = nullptr;
    QString table;
};

class TDBImportDialog {
public:
    const TImportDataSet* DataSet = nullptr;
    QString ImportCaption;
    QString IniFile;
    QString ImportFile;   // empty: "LastFile" of the settings file
    QString ImportTable;  // empty: "LastTable" of the settings file
    int HelpId = 0;
    bool LogActivity = false;
    QString LogFile;  // empty: "Import.log"
    bool LogAppend = false;
    QString Username, Password;  // an Access login (read-only files need none)
    QString ConnectString;
    bool LoginPrompt = true;
    bool QuitAfterImport = false;
    int MaxErrors = 0;
    bool LoadLastSetting = true;
    bool MultiTable = false;
    bool ShowProgress = true;
    bool ShowSummary = true;
    bool ShowErrors = true;

    TImportEvents Events;  // BeforeFieldAssign, BeforePost, AfterPost, OnErrorEvent
    std::function<void(const QString& table, bool& hide)> FilterTable;
    std::function<void(int fileType, bool& hide)> FilterFileType;

    // In order: "Property IniFile missing", "Property DataSet missing",
    // "Invalid file name : <IniFile>".
    void CheckProperties() const;

    // The source formats offered: the delimited one always, the others
    // unless FilterFileType hides them.
    bool FormatOffered(int format) const;

    // A run into the data set with these options and events.
    std::unique_ptr<TImportRun> MakeRun(const TImportSetting& setting,
                                        const QStringList& dateFields = {}) const;
};
