/*
 * Builds and inserts new call rows with their opening action, either one call at a time or many
 * through multi-row inserts. OpenCallColumns supplies the fixed status and analysis columns.
 * NewCallRow merges them with the call number, open date, opener and the caller's columns.
 * OpeningActionMoment dates the action. Every path runs in a transaction that joins the caller's
 * and inserts the row before its action.
 */
#include "framework/calls/callopening.h"

#include <QStringList>

#include "framework/app/clock.h"
#include "framework/calls/callroutines.h"
#include "framework/calls/historyrows.h"
#include "framework/sql/hkw_lib.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/multirowinsert.h"

TCallColumns OpenCallColumns(const QDateTime& dateOpen) {
    TCallColumns columns{{QStringLiteral("stat"), QStringLiteral("O")}};
    if (dateOpen.isValid()) {
        // analy_1 to analy_3 hold the year, the month and WeekNumber's week of the open date. An
        // invalid date leaves them out, so only stat is set.
        columns.append({QStringLiteral("analy_1"), dateOpen.date().year()});
        columns.append({QStringLiteral("analy_2"), dateOpen.date().month()});
        columns.append({QStringLiteral("analy_3"), WeekNumber(dateOpen)});
    }
    return columns;
}

namespace {

// When the opening action is dated: see TNewCall::ActionMoment.
QDateTime OpeningActionMoment(const TNewCall& call) {
    // ActionMoment comes first, cut to the minute (10:15:42 becomes 10:15:00). Next comes DateOpen
    // unchanged, seconds kept. Last comes now, cut to the minute.
    if (call.ActionMoment.isValid()) return ToTheMinute(call.ActionMoment);
    if (call.DateOpen.isValid()) return call.DateOpen;
    return ToTheMinute(TClock().Now());
}

QStringList ColumnNames(const TCallColumns& row) {
    QStringList names;
    for (const auto& column : row) names << column.first;
    return names;
}

QVariantList ColumnValues(const TCallColumns& row) {
    QVariantList values;
    for (const auto& column : row) values << column.second;
    return values;
}

// The row OpenCall inserts.
TCallColumns NewCallRow(const TNewCall& call) {
    TCallColumns row{{QStringLiteral("callnumber"), static_cast<qint64>(call.CallNumber)},
                     {QStringLiteral("dateopen"), call.DateOpen},
                     {QStringLiteral("open_by"), call.OpenedBy}};
    row += OpenCallColumns(call.DateOpen);
    // A caller column replaces every base column whose name matches ignoring case, so OPEN_BY
    // replaces open_by. Other names are appended in the caller's order.
    for (const auto& [name, value] : call.Columns) {
        bool replaced = false;
        for (auto& column : row) {
            if (column.first.compare(name, Qt::CaseInsensitive) == 0) {
                column.second = value;
                replaced = true;
            }
        }
        if (!replaced) row.append({name, value});
    }
    return row;
}

}  // namespace

void OpenCall(THdbc& db, const TNewCall& call,
              const std::function<void(const TCallColumns& fixed)>& writeRow) {
    // All or nothing; inside the caller's transaction when one is open.
    TTransaction transaction(db, TTransaction::kJoinOpen);
    // The writer gets only the fixed columns and must store the whole row; the action is added
    // after it returns.
    writeRow(OpenCallColumns(call.DateOpen));
    // The action that opens the call never sorts before the call.
    AddCallActionAt(QStringLiteral("OPEN"), call.OpenedBy, call.OpenedBy, call.CallNumber,
                    call.ActionComment, db, OpeningActionMoment(call));
    transaction.Commit();
}

void OpenCall(THdbc& db, const TNewCall& call) {
    OpenCall(db, call, [&](const TCallColumns&) {
        const TCallColumns row = NewCallRow(call);
        // The fixed columns are ignored here because NewCallRow already merges OpenCallColumns
        // into the row.
        MultiRowInsert(db, QStringLiteral("qxcalls"), ColumnNames(row), {ColumnValues(row)});
    });
}

void OpenNewCalls(THdbc& db, const QList<TNewCall>& calls) {
    if (calls.isEmpty()) return;
    TTransaction transaction(db, TTransaction::kJoinOpen);
    // The first call's column list is the pattern. Every call must give the same names in the same
    // order, compared case-sensitively, or EDatabaseUsage is thrown before anything is inserted.
    const QStringList columns = ColumnNames(NewCallRow(calls.first()));
    QList<QVariantList> rows, actions;
    for (const TNewCall& call : calls) {
        const TCallColumns row = NewCallRow(call);
        if (ColumnNames(row) != columns)
            throw EDatabaseUsage(QStringLiteral("Calls opened together need the same columns"));
        rows << ColumnValues(row);
        // The comment is cut to 80 characters, as AddCallActionAt cuts it. The action is numbered
        // 1 below because the call is new.
        const TCallActionRow open{static_cast<qint64>(call.CallNumber),
                                  QStringLiteral("OPEN"),
                                  call.OpenedBy,
                                  call.OpenedBy,
                                  call.ActionComment.left(80),
                                  OpeningActionMoment(call)};
        actions << open.Values(1);
    }
    // All call rows go in before any action row.
    MultiRowInsert(db, QStringLiteral("qxcalls"), columns, rows);
    MultiRowInsert(db, QStringLiteral("QXACTION"), TCallActionRow::Columns(), actions);
    transaction.Commit();
}
