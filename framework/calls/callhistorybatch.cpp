#include "framework/calls/callhistorybatch.h"

#include <algorithm>

#include "framework/app/clock.h"
#include "framework/calls/callroutines.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"

TCallHistoryBatch::TCallHistoryBatch(THdbc& db, QVector<qint64> calls)
    : db_(db), calls_(std::move(calls)) {}

void TCallHistoryBatch::ReadActionNumbers(const QVector<qint64>& calls) {
    if (calls.isEmpty()) return;
    THstmt s(db_);
    s.SetSQL(QStringLiteral("select callnumber, max(actnumber) from qxaction where callnumber in "
                            "(%1) group by callnumber")
                 .arg(QStringList(calls.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    for (int i = 0; i < calls.size(); ++i) {
        s.Param(i) = calls[i];
        nextAction_.insert(calls[i], 1);
    }
    s.Execute();
    while (s.Fetch()) {
        const QVariant last = s.Column(1);
        if (!last.isNull()) nextAction_.insert(s.Column(0).toLongLong(), last.toLongLong() + 1);
    }
}

qint64 TCallHistoryBatch::NextAction(qint64 call) {
    if (!numbersRead_) {
        numbersRead_ = true;
        ReadActionNumbers(calls_);
    }
    auto it = nextAction_.find(call);
    if (it == nextAction_.end()) {
        ReadActionNumbers({call});
        it = nextAction_.find(call);
    }
    return it.value()++;
}

void TCallHistoryBatch::AddAction(const TCallActionRow& row) {
    if (direct_) {
        TClock at;
        at.Set(row.moment);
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
    if (nextMessage_ == 0) {
        const QVariant last = SelectValue(db_, QStringLiteral("SELECT MAX(MSGNUM) FROM QXOUTMES"));
        nextMessage_ = (last.isValid() && !last.isNull()) ? last.toLongLong() + 1 : 1;
    }
    messages_.push_back({message, nextMessage_++});
}

TCallHistoryBatch::TMark TCallHistoryBatch::Mark() const {
    return {int(actions_.size()), int(messages_.size()), nextAction_, nextMessage_};
}

void TCallHistoryBatch::BackTo(const TMark& mark) {
    actions_.resize(mark.actions);
    messages_.resize(mark.messages);
    nextAction_ = mark.nextAction;
    nextMessage_ = mark.nextMessage;
}

void TCallHistoryBatch::WriteCall(qint64 call) {
    const bool any = std::any_of(actions_.cbegin(), actions_.cend(), [call](const auto& a) {
        return !a.written && a.row.call == call;
    });
    if (any) {
        TBulkInsert bulk(db_, QStringLiteral("QXACTION"), TCallActionRow::Columns());
        for (TNumberedAction& a : actions_) {
            if (a.written || a.row.call != call) continue;
            bulk.Add(a.row.Values(a.number));
            a.written = true;
        }
        bulk.Finish();
    }
    nextAction_.remove(call);
}

void TCallHistoryBatch::Write() {
    const bool anyAction = std::any_of(actions_.cbegin(), actions_.cend(),
                                       [](const TNumberedAction& a) { return !a.written; });
    if (anyAction) {
        TBulkInsert bulk(db_, QStringLiteral("QXACTION"), TCallActionRow::Columns());
        for (const TNumberedAction& a : actions_)
            if (!a.written) bulk.Add(a.row.Values(a.number));
        bulk.Finish();
    }
    if (!messages_.isEmpty()) {
        TBulkInsert bulk(db_, QStringLiteral("QXOUTMES"), TQueuedMessage::Columns());
        for (const auto& m : messages_) bulk.Add(m.first.Values(m.second));
        bulk.Finish();
    }
    actions_.clear();
    messages_.clear();
}
