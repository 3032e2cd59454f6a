/*
 * Hands out the bulk inserts for action rows and message rows. One TBulkInsert is kept per table
 * and reused from unit to unit.
 */
#include "framework/calls/historyinserts.h"

#include "framework/calls/historyrows.h"
#include "platform/odbc/bulkinsert.h"

namespace {
TBulkInsert& NextUnit(std::unique_ptr<TBulkInsert>& bulk, THdbc& db, const QString& table,
                      const QStringList& columns) {
    // A finished unit is restarted on the same object. A missing unit, or one left unfinished, is
    // replaced by a new one.
    if (bulk && bulk->Finished())
        bulk->Restart();
    else
        bulk = std::make_unique<TBulkInsert>(db, table, columns);
    return *bulk;
}
}  // namespace

THistoryInserts::THistoryInserts(THdbc& db) : db_(db) {}

THistoryInserts::~THistoryInserts() = default;

TBulkInsert& THistoryInserts::Actions() {
    return NextUnit(actions_, db_, QStringLiteral("QXACTION"), TCallActionRow::Columns());
}

TBulkInsert& THistoryInserts::Messages() {
    return NextUnit(messages_, db_, QStringLiteral("QXOUTMES"), TQueuedMessage::Columns());
}
