#include "framework/sql/desktopjournal.h"

#include "platform/odbc/hdbc.h"

void UseDesktopJournal(THdbc& db) {
    if (!db.IsSqlite() || db.InTransaction()) return;
    // While another program still has an older area open in the rollback
    // journal, the switch waits for it (the driver's busy time-out) and then
    // leaves the mode as it was; the next connect tries again.
    db.ExecSQL(QStringLiteral("PRAGMA journal_mode=WAL"));
    db.ExecSQL(QStringLiteral("PRAGMA synchronous=FULL"));
}
