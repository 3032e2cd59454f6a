// TEscalationBatch: the current condition's actions on one batch of its
// selected calls, in one transaction: up to 1,000 calls, fewer when the
// batch has held the write lock for about 100 ms. The batch's calls, their action
// numbers and the last message number are read once; priority moves, action
// rows and queued messages are kept and written at the end as sets (an
// UPDATE per new priority, bulk inserts). A call whose work stays in memory
// is undone in memory; work that must reach the database at once (closing a
// call, changing its data, reading a calculated field) takes a savepoint for
// the call.
//
// Each call stands alone: a call found not open is skipped with a log line;
// a call whose action fails is undone (kept rows dropped, its savepoint
// rolled back), logged and counted, the calls before it are committed and
// the tick ends. When the batch's writes themselves fail (a number another
// program took, a row the database refuses), the batch is rolled back and
// done again call by call, each call under its own savepoint and every row
// written at once, so that the failing call is the one undone. Log lines and
// counters follow the commit.
//
//   THistoryInserts inserts(db);
//   int at = 0;
//   while (at < calls.size())
//       if (!TEscalationBatch(data, clock, report, &inserts).Run(calls, at)) break;  // failed
#pragma once

#include <QMap>
#include <QStringList>
#include <QVector>
#include <memory>

#include "agents/escalation/batchcalls.h"
#include "agents/escalation/escalationactions.h"

class TCallHistoryBatch;
class TClock;
class THistoryInserts;
struct TQueuedMessage;

namespace qxescal {

class Tdata;
class TEscalationReport;

class TEscalationBatch {
public:
    static constexpr int kCalls = 1000;
    static constexpr int kLockMs = 100;

    // inserts: the statements of the action rows and messages, kept over
    // the batches of a condition (none: the batch prepares its own).
    TEscalationBatch(Tdata& data, const TClock& clock, TEscalationReport& report,
                     THistoryInserts* inserts = nullptr);
    ~TEscalationBatch();

    // Works on the calls from `at` on, one batch; `at` moves past the calls
    // done. False when a call failed: the tick ends.
    bool Run(const QVector<qint64>& calls, int& at);

    // For the actions, on the current call:
    TBatchCalls& Call() { return calls_; }
    // The call's priority, kept for the batch's writes (or written at once
    // once the call works directly); ECallNotOpen when the call is no
    // longer open.
    void SetPriority(double priority);
    // Any other stored column, written at once; ECallNotOpen as above.
    void SetColumn(const QString& column, const QVariant& value);
    void AddAction(const QString& code, const QString& comment);
    void Queue(const TQueuedMessage& message);
    // Before statements that read or change the call in the database: the
    // call's savepoint is taken and what is kept for it is written.
    void BeginDirectWork();
    // The agent closed the call: it is read again, and later writes in this
    // pass no longer ask for it to be open.
    void CallClosed();
    // A log line of the call, written once the batch is committed.
    void Log(const QString& line) { callLines_ << line; }

private:
    struct TPass {
        int tried = 0;  // calls taken in hand, the failing one included
        bool failed = false;
        bool written = false;
        TActionTally tally;
        QStringList lines;
        int errors = 0;
    };
    // One transaction over the calls (without `direct`, fewer once the lock
    // time is used); with `direct`, every call under its savepoint and every
    // row written at once. Not written when the batch's own statements
    // failed (a direct pass throws then).
    TPass Pass(const QVector<qint64>& calls, bool direct);
    void ApplyToCurrentCall(TPass& pass);
    void UndoCall();
    void WritePriorities();
    void UpdateCall(const QString& column, const QVariant& value);

    Tdata& data_;
    const TClock& clock_;
    TEscalationReport& report_;
    THistoryInserts* inserts_;
    TBatchCalls calls_;
    std::unique_ptr<TCallHistoryBatch> history_;
    QMap<qint64, double> priorities_;  // kept priority moves, by call
    // The current call:
    bool direct_ = false;     // its writes go to the database at once
    bool savepoint_ = false;  // its savepoint is taken
    bool closedHere_ = false;
    QStringList callLines_;
};

}  // namespace qxescal
