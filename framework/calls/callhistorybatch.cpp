/*
 * Keeps action rows and queued messages in memory, numbers them as they arrive and writes them
 * later in bulk; in direct mode each row is written at once instead. Each call's next action
 * number lives in nextAction_, and every change to it is logged in numberChanges_ with the value
 * it replaced. Mark therefore records three sizes and the message counter, and BackTo truncates
 * the rows and replays the log backwards. WriteCall flushes one call's rows early, and Write
 * flushes the rest.
 */
#include "framework/calls/callhistorybatch.h"

#include <algorithm>

#include "framework/app/clock.h"
#include "framework/calls/callroutines.h"
#include "framework/calls/historyinserts.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"

TCallHistoryBatch::TCallHistoryBatch(THdbc& db, QVector<qint64> calls, THistoryInserts* inserts)
    : db_(db), calls_(std::move(calls)), inserts_(inserts) {}

void TCallHistoryBatch::ReadActionNumbers(const QVector<qint64>& calls) {
    if (calls.isEmpty()) return;
    THstmt s(db_);
    // One placeholder per call, bound by position below.
    s.SetSQL(QStringLiteral("select callnumber, max(actnumber) from qxaction where callnumber in "
                            "(%1) group by callnumber")
                 .arg(QStringList(calls.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    for (int i = 0; i < calls.size(); ++i) {
        s.Param(i) = calls[i];
        // Each asked call first gets 1, so a call with no actions (no row returned) still has a
        // number. A returned row overrides it with max + 1, so max 7 gives 8.
        SetNextAction(calls[i], 1);
    }
    s.Execute();
    while (s.Fetch()) {
        const QVariant last = s.Column(1);
        if (!last.isNull()) SetNextAction(s.Column(0).toLongLong(), last.toLongLong() + 1);
    }
}

void TCallHistoryBatch::SetNextAction(qint64 call, qint64 next) {
    const auto it = nextAction_.constFind(call);
    const bool had = it != nextAction_.constEnd();
    // Logs whether the call had a number and which one, so BackTo can restore or remove it.
    numberChanges_.push_back({call, had, had ? it.value() : 0});
    nextAction_.insert(call, next);
}

void TCallHistoryBatch::ForgetNextAction(qint64 call) {
    const auto it = nextAction_.constFind(call);
    if (it == nextAction_.constEnd()) return;
    numberChanges_.push_back({call, true, it.value()});
    nextAction_.remove(call);
}

qint64 TCallHistoryBatch::NextAction(qint64 call) {
    // The first request reads all the batch's calls in one statement. A call outside the batch, or
    // one that WriteCall forgot, is read on its own.
    if (!numbersRead_) {
        numbersRead_ = true;
        ReadActionNumbers(calls_);
    }
    if (!nextAction_.contains(call)) ReadActionNumbers({call});
    const qint64 next = nextAction_.value(call);
    // Returns the stored number and keeps the next one, so with 8 stored this returns 8 and the
    // next request returns 9.
    SetNextAction(call, next + 1);
    return next;
}

void TCallHistoryBatch::AddAction(const TCallActionRow& row) {
    if (direct_) {
        TClock at;
        at.Set(row.moment);
        // Direct mode writes straight through AddCallAction, dated at the row's moment cut to the
        // minute, and takes no batch number.
        AddCallAction(row.code, row.person, row.assigned, double(row.call), row.comment, db_,
                      nullptr, at);
        return;
    }
    actions_.push_back({row, NextAction(row.call), false});
}

void TCallHistoryBatch::Queue(const TQueuedMessage& message) {
    if (direct_) {
        InsertQueuedMessage(db_, message);
        return;
    }
    // 0 means not read yet. The first queued message reads MAX(MSGNUM) once: a null maximum starts
    // at 1, otherwise at max + 1, so 41 gives 42.
    if (nextMessage_ == 0) {
        const QVariant last = SelectValue(db_, QStringLiteral("SELECT MAX(MSGNUM) FROM QXOUTMES"));
        nextMessage_ = (last.isValid() && !last.isNull()) ? last.toLongLong() + 1 : 1;
    }
    messages_.push_back({message, nextMessage_++});
}

TCallHistoryBatch::TMark TCallHistoryBatch::Mark() const {
    return {int(actions_.size()), int(messages_.size()), int(numberChanges_.size()), nextMessage_};
}

void TCallHistoryBatch::BackTo(const TMark& mark) {
    actions_.resize(mark.actions);
    messages_.resize(mark.messages);
    // Undoes number changes newest first; each puts back the value it replaced or removes a call
    // it added.
    while (numberChanges_.size() > mark.numberChanges) {
        const TNumberChange& change = numberChanges_.constLast();
        if (change.had)
            nextAction_.insert(change.call, change.before);
        else
            nextAction_.remove(change.call);
        numberChanges_.removeLast();
    }
    nextMessage_ = mark.nextMessage;
}

void TCallHistoryBatch::WriteCall(qint64 call) {
    const bool any = std::any_of(actions_.cbegin(), actions_.cend(), [call](const auto& a) {
        return !a.written && a.row.call == call;
    });
    if (any) {
        THistoryInserts own(db_);
        TBulkInsert& bulk = (inserts_ ? *inserts_ : own).Actions();
        for (TNumberedAction& a : actions_) {
            if (a.written || a.row.call != call) continue;
            bulk.Add(a.row.Values(a.number));
            // Marked written rather than removed, so Write skips it and the vector's size is
            // unchanged.
            a.written = true;
        }
        bulk.Finish();
    }
    // Forgetting the number makes the next NextAction for this call read the table again.
    ForgetNextAction(call);
}

void TCallHistoryBatch::Write() {
    const bool anyAction = std::any_of(actions_.cbegin(), actions_.cend(),
                                       [](const TNumberedAction& a) { return !a.written; });
    THistoryInserts own(db_);
    // Uses the caller's THistoryInserts when one was given, otherwise a local one for this write.
    THistoryInserts& inserts = inserts_ ? *inserts_ : own;
    if (anyAction) {
        TBulkInsert& bulk = inserts.Actions();
        for (const TNumberedAction& a : actions_)
            if (!a.written) bulk.Add(a.row.Values(a.number));
        bulk.Finish();
    }
    if (!messages_.isEmpty()) {
        TBulkInsert& bulk = inserts.Messages();
        for (const auto& m : messages_) bulk.Add(m.first.Values(m.second));
        bulk.Finish();
    }
    // Clears the rows but not nextAction_, so later actions keep numbering after the rows just
    // written.
    actions_.clear();
    messages_.clear();
}
