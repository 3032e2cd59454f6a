#include "framework/calls/callsclosing.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <algorithm>

#include "framework/app/clock.h"
#include "framework/calls/callroutines.h"
#include "framework/calls/historyrows.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/multirowinsert.h"

namespace {

// Calls per statement that lists them.
constexpr int kCallsPerStatement = 500;

QString Markers(int count) {
    return QStringList(count, QStringLiteral("?")).join(QLatin1Char(','));
}

struct TCallState {
    bool open = false;
    QList<qint64> slas;  // the SLAs the call charges, 0s left out
};

struct TActionTotals {
    qint64 next = 1;
    double cost = 0;
};

// The state of each call that exists. On PostgreSQL the rows stay locked
// until the transaction ends, so the close that follows sees them as read;
// SQLite's transaction already holds the write lock.
QHash<qint64, TCallState> ReadCallStates(THdbc& db, const QList<qint64>& calls) {
    THstmt s(db);
    s.SetSQL(
        QStringLiteral("select callnumber, stat, covintsla, covextsla from qxcalls where "
                       "callnumber in (%1)%2")
            .arg(Markers(calls.size()), db.IsSqlite() ? QString() : QStringLiteral(" for update")));
    for (int i = 0; i < calls.size(); ++i) s.Param(i) = calls[i];
    s.Execute();
    QHash<qint64, TCallState> out;
    while (s.Fetch()) {
        TCallState state;
        state.open = CallStatusOpen(s.Column(1));
        for (int column : {2, 3}) {
            const qint64 sla = s.Column(column).toLongLong();
            if (sla != 0) state.slas << sla;
        }
        out.insert(s.Column(0).toLongLong(), state);
    }
    return out;
}

// Each call's next action number and total action cost. The total is cast:
// SQLite's driver would type the column after the first row's value, and a
// whole first total would cut the fractions of those after it.
QHash<qint64, TActionTotals> ReadActionTotals(THdbc& db, const QList<qint64>& calls) {
    THstmt s(db);
    s.SetSQL(QStringLiteral("select callnumber, max(actnumber), cast(sum(act_cost) as double "
                            "precision) from qxaction where callnumber in (%1) group by callnumber")
                 .arg(Markers(calls.size())));
    for (int i = 0; i < calls.size(); ++i) s.Param(i) = calls[i];
    s.Execute();
    QHash<qint64, TActionTotals> out;
    while (s.Fetch()) {
        TActionTotals totals;
        const QVariant last = s.Column(1);
        if (!last.isNull()) totals.next = last.toLongLong() + 1;
        const QVariant cost = s.Column(2);
        if (!cost.isNull()) totals.cost = cost.toDouble();
        out.insert(s.Column(0).toLongLong(), totals);
    }
    return out;
}

// Marks the calls closed with one resolution and close date; they were
// read open under the transaction's lock.
void MarkClosed(THdbc& db, const QList<qint64>& calls, const QString& resolution,
                const QDateTime& closed) {
    THstmt s(db);
    s.SetSQL(QStringLiteral("update qxcalls set stat = 'C', probresl = ?, dateclose = ? "
                            "where %1 and callnumber in (%2)")
                 .arg(OpenCallCondition(), Markers(calls.size())));
    s.Param(0) = resolution;
    s.Param(1) = closed;
    for (int i = 0; i < calls.size(); ++i) s.Param(2 + i) = calls[i];
    s.Execute();
    if (s.RowCount() != calls.size())
        throw ECloseCall(
            QStringLiteral("The calls changed while they were being closed - please try again"));
}

// The closing actions, one multi-row INSERT per hundred rows (within
// MultiRowInsert's one statement). A statement that fails writes none of its
// rows; they are then added one at a time as AddCallActionAt adds them, where
// a number another program took meanwhile is passed over and any other
// failure passes out.
void AddClosingActions(THdbc& db, const QList<TCallActionRow>& rows, const QList<qint64>& numbers) {
    constexpr qsizetype kRowsPerStatement = 100;
    for (qsizetype first = 0; first < rows.size(); first += kRowsPerStatement) {
        const qsizetype last = std::min(rows.size(), first + kRowsPerStatement);
        QList<QVariantList> values;
        for (qsizetype i = first; i < last; ++i) values << rows[i].Values(numbers[i]);
        try {
            MultiRowInsert(db, QStringLiteral("QXACTION"), TCallActionRow::Columns(), values);
            continue;
        } catch (const EOdbcError&) {
        }
        for (qsizetype i = first; i < last; ++i)
            AddCallActionAt(rows[i].code, rows[i].person, rows[i].assigned, double(rows[i].call),
                            rows[i].comment, db, rows[i].moment);
    }
}

bool NeedsOneByOne(const QList<TCloseCallRequest>& requests) {
    QSet<qint64> seen;
    for (const TCloseCallRequest& r : requests) {
        if (r.QueueClosureMail || r.Problem.Add || r.KnownResolution.Add) return true;
        const qint64 call = static_cast<qint64>(r.CallNumber);
        if (seen.contains(call)) return true;
        seen.insert(call);
    }
    return false;
}

// One slice of the requests, all checked before anything is written.
void CloseSlice(THdbc& db, const QList<TCloseCallRequest>& requests) {
    QList<qint64> calls;
    for (const TCloseCallRequest& r : requests) calls << static_cast<qint64>(r.CallNumber);
    const QHash<qint64, TCallState> states = ReadCallStates(db, calls);
    // In order, each request's input and then its call, so the first refused
    // is the one CloseCall would have refused.
    QList<QDateTime> closedAt;
    for (int i = 0; i < requests.size(); ++i) {
        closedAt << CheckedCloseMoment(requests[i]);
        const auto it = states.constFind(calls[i]);
        if (it == states.cend() || !it->open) throw CallNotOpen(calls[i], it != states.cend());
    }
    const QHash<qint64, TActionTotals> totals = ReadActionTotals(db, calls);

    // One UPDATE per resolution and close date, in the order first met.
    QList<QPair<QString, QDateTime>> keys;
    QHash<int, QList<qint64>> byKey;
    for (int i = 0; i < requests.size(); ++i) {
        const QPair<QString, QDateTime> key{requests[i].Resolution, closedAt[i]};
        int k = keys.indexOf(key);
        if (k < 0) {
            k = keys.size();
            keys << key;
        }
        byKey[k] << calls[i];
    }
    for (int k = 0; k < keys.size(); ++k) MarkClosed(db, byKey[k], keys[k].first, keys[k].second);

    QList<TCallActionRow> actions;
    QList<qint64> numbers;
    QMap<qint64, QPair<qint64, double>> charges;  // SLA: incidents and cost
    for (int i = 0; i < requests.size(); ++i) {
        const TCloseCallRequest& r = requests[i];
        const QString user = r.UserCode.trimmed();
        TClock actionClock;
        if (r.ActionMoment.isValid()) actionClock.Set(r.ActionMoment);
        actions << CallActionRow(QStringLiteral("CLOSE"), user, user, calls[i], r.ActionComment,
                                 actionClock);
        const TActionTotals t = totals.value(calls[i]);
        numbers << t.next;
        for (qint64 sla : states.value(calls[i]).slas) {
            auto& charge = charges[sla];
            charge.first += 1;
            charge.second += t.cost;
        }
    }
    AddClosingActions(db, actions, numbers);

    // As UpdateSlaBalance("ADD") per call: one incident and the call's
    // action cost off each SLA the call charges, summed per SLA.
    for (auto it = charges.cbegin(); it != charges.cend(); ++it) {
        THstmt u(db);
        u.SetSQL(
            QStringLiteral("update qxslahed set remincindt = COALESCE(remincindt, 0) - :incidents, "
                           "remaincost = COALESCE(remaincost, 0) - :cost where slanumber = :sla"));
        u.ParamByName(QStringLiteral("incidents")) = it.value().first;
        u.ParamByName(QStringLiteral("cost")) = it.value().second;
        u.ParamByName(QStringLiteral("sla")) = it.key();
        u.Execute();
    }
}

}  // namespace

QString OpenCallCondition(const QString& alias) {
    const QString column =
        alias.isEmpty() ? QStringLiteral("stat") : alias + QStringLiteral(".stat");
    return QStringLiteral("coalesce(rtrim(%1), '') <> 'C'").arg(column);
}

bool CallStatusOpen(const QVariant& status) {
    return status.toString().trimmed() != QLatin1String("C");
}

void CloseCalls(THdbc& db, const QList<TCloseCallRequest>& requests) {
    // All or nothing; inside the caller's transaction when one is open.
    TTransaction transaction(db, TTransaction::kJoinOpen);
    if (NeedsOneByOne(requests)) {
        for (const TCloseCallRequest& r : requests) CloseCall(db, r);
    } else {
        for (qsizetype first = 0; first < requests.size(); first += kCallsPerStatement)
            CloseSlice(db, requests.mid(first, kCallsPerStatement));
    }
    transaction.Commit();
}
