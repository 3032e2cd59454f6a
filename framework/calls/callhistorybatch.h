// TCallHistoryBatch: the action rows and queued messages of many calls,
// written together inside the caller's transaction. Numbers continue from
// the highest in the tables, read once: the action numbers of all the
// batch's calls in one statement when the first action is added, the
// message number when the first message is queued. Write() sends the rows
// through the bulk path. On SQLite the caller's transaction holds the write
// lock from the reading of the numbers to the write; on PostgreSQL a number
// another program took meanwhile fails the write, and the caller redoes its
// work direct (SetDirect), where every row is written at once and the next
// number is tried, as AddCallAction and QueueOutgoingMessage do. Given
// THistoryInserts, the rows go through its statements, kept from batch to
// batch.
//
//   TCallHistoryBatch history(db, {1001, 1002});
//   auto mark = history.Mark();
//   history.AddAction(CallActionRow("EACTION", user, user, 1001, comment, clock));
//   history.Queue(message);                  // from MakeQueuedMessage
//   if (failed) history.BackTo(mark);        // the rows since the mark are dropped
//   history.Write();
#pragma once

#include <QHash>
#include <QVector>

#include "framework/calls/historyrows.h"

class THdbc;
class THistoryInserts;

class TCallHistoryBatch {
public:
    TCallHistoryBatch(THdbc& db, QVector<qint64> calls, THistoryInserts* inserts = nullptr);

    // Rows are written as they come (one statement each), not kept.
    void SetDirect(bool direct) { direct_ = direct; }
    bool Direct() const { return direct_; }

    void AddAction(const TCallActionRow& row);
    void Queue(const TQueuedMessage& message);

    struct TMark {
        int actions = 0;
        int messages = 0;
        int numberChanges = 0;  // of the next action numbers, undone back to here
        qint64 nextMessage = 0;
    };
    TMark Mark() const;
    // Drops the rows added since the mark and gives their numbers back; rows
    // of the mark's span already written must be undone by the caller (a
    // rollback to a savepoint taken with the mark).
    void BackTo(const TMark& mark);

    // Writes the kept action rows of one call now (before other statements
    // that read the call's actions); its next number is read again when it
    // is needed, so that rows others write meanwhile (closing) are seen.
    void WriteCall(qint64 call);
    // Writes every kept row; the batch is then empty.
    void Write();

private:
    struct TNumberedAction {
        TCallActionRow row;
        qint64 number = 0;
        bool written = false;
    };
    qint64 NextAction(qint64 call);
    void ReadActionNumbers(const QVector<qint64>& calls);
    // Changes of nextAction_, each kept with what it replaced, so that a
    // mark is taken in constant time and undone step by step.
    void SetNextAction(qint64 call, qint64 next);
    void ForgetNextAction(qint64 call);
    struct TNumberChange {
        qint64 call = 0;
        bool had = false;
        qint64 before = 0;
    };

    THdbc& db_;
    QVector<qint64> calls_;
    THistoryInserts* inserts_;
    bool direct_ = false;
    bool numbersRead_ = false;
    QVector<TNumberedAction> actions_;
    QVector<QPair<TQueuedMessage, qint64>> messages_;
    QHash<qint64, qint64> nextAction_;
    QVector<TNumberChange> numberChanges_;
    qint64 nextMessage_ = 0;  // 0: not read yet
};
