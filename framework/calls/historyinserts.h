// THistoryInserts: the bulk inserts of calls' action rows and queued
// messages, kept over many units (each inside its own transaction or
// savepoint), so that their statements are prepared once rather than for
// every batch.
//
//   THistoryInserts inserts(db);
//   for (...) {                      // one transaction each
//       TCallHistoryBatch history(db, calls, &inserts);
//       ...
//       history.Write();
//   }
#pragma once

#include <memory>

class THdbc;
class TBulkInsert;

class THistoryInserts {
public:
    explicit THistoryInserts(THdbc& db);
    ~THistoryInserts();
    THistoryInserts(const THistoryInserts&) = delete;
    THistoryInserts& operator=(const THistoryInserts&) = delete;

    // A new unit of rows; the caller ends it with Finish(). A unit that
    // failed is left behind and the next one starts afresh.
    TBulkInsert& Actions();
    TBulkInsert& Messages();

private:
    THdbc& db_;
    std::unique_ptr<TBulkInsert> actions_;
    std::unique_ptr<TBulkInsert> messages_;
};
