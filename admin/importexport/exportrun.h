// TExportRun: writes the selected fields of a table's records, from the
// start record on, into a text file or a new dBase or Paradox table. Rows
// are streamed from the database; none is kept.
//
//   TExportRun run(db, "qxcalls", settings);
//   run.hooks.Error = [](const QString& m) { ... };
//   int written = run.Execute("/tmp/calls.txt");
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "admin/importexport/exportline.h"
#include "admin/importexport/exportsettings.h"

class THdbc;
class TOEReader;

struct TExportHooks {
    // The value of a text or memo field before it is written.
    TFieldExportHook BeforeFieldExport;
    // The line of a record before it is written; either flag drops it, the
    // second also ends the export.
    std::function<void(QString& line, bool& cancelRecord, bool& cancelExport)> BeforeRecordExport;
    // Progress: the run starts with this many records to export...
    std::function<void(int count)> Begin;
    // ...and has exported `done`; false when the user asked to stop.
    std::function<bool(int done, int count)> Progress;
    // The run is over (the progress display goes away).
    std::function<void()> End;
    std::function<void(const QString& message)> Error;
    std::function<void(const QString& message)> Summary;
};

class TExportRun {
public:
    TExportRun(THdbc& db, const QString& table, const TExportSettings& settings);

    TExportHooks hooks;
    bool showSummary = true;

    // Exports into `fileName`; returns the number of records counted as
    // exported (cancelled ones included), -1 when the output could not be
    // made. Errors reach hooks.Error.
    int Execute(const QString& fileName);

    // The records the export covers for a table of `records` records.
    static int Count(const TExportSettings& s, int records);
    // The statement that reads the table (only a plain table name is taken:
    // it goes into the text); throws std::runtime_error otherwise.
    static QString SourceSelect(const QString& table);
    // The reader's column of each selected field that is one, in order.
    static std::vector<int> Columns(const TOEReader& r, const TExportSettings& s);

private:
    THdbc& db_;
    QString table_;
    const TExportSettings s_;  // a copy: the caller's may be a temporary
};
