// TDesktopTableRun: packs, empties (zaps) or reindexes the flagged tables of
// a desktop data area (one SQLite file). Every flagged table is one exclusive
// transaction on a connection of its own: its SQLite indexes are dropped and
// those of the dictionary created again, a Zap deletes its rows. A Pack ends
// with one VACUUM of the whole file, after the logged-in connection was
// closed; as that rebuilds every index, a Pack keeps the indexes that are
// already as the dictionary has them. A table that cannot be opened (no plain name, no such table,
// the file locked by another program, another program logged in to the area) is one line of the
// report and keeps what it had; the run goes on.
//
//   TDesktopTableRun run(data.Hdbc1, progress);
//   run.Operation = "Zap";
//   if (ui::AskOkCancel(run.ZapQuestion(), w)) run.Run();
#pragma once

#include <QString>

class THdbc;
class TProgressReport;

class TDesktopTableRun {
public:
    TDesktopTableRun(THdbc& hdbc1, TProgressReport& progress);

    QString Operation;  // "Pack", "Zap" or "Reindex"

    // How many tables the run works on.
    int FlaggedCount() const;
    // Asked once before a Zap run.
    QString ZapQuestion() const;

    // The run. A Pack leaves hdbc1 disconnected.
    void Run();

private:
    struct TTableRow {
        QString code;
        QString description;
    };
    bool Is(const char* operation) const;
    void RunTable(THdbc& db, const class TDictionary& dict, const TTableRow& table);
    void Vacuum(THdbc& db);

    THdbc& hdbc1_;
    TProgressReport& progress_;
};
