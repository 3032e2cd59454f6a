// Opening a call: the one writer of a new call. It stores the call row open
// (status "O") with its analysis columns (year, month and week of the open
// date) and records the opening action, all in one transaction (the
// caller's, when one is open): a failure writes nothing.
//
//   TNewCall call;
//   call.CallNumber = 1000;
//   call.DateOpen = clock.Now();
//   call.OpenedBy = "ADMIN";
//   call.Columns = {{"client_co", "ACME"}, {"probdesc", "Printer jams"}};
//   OpenCall(db, call);                     // inserts the row itself
//   OpenNewCalls(db, {call1, call2});       // many rows in few statements
//
// A window that writes the row through its data set hands the write over:
//   OpenCall(db, call, [&](const TCallColumns& fixed) { /* set fixed */ dataSet.Post(); });
#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

class THdbc;

// Column name and value pairs of a call row.
using TCallColumns = QList<QPair<QString, QVariant>>;

struct TNewCall {
    double CallNumber = 0;
    // The open date, from the caller's clock; the analysis columns follow it.
    QDateTime DateOpen;
    // The opening action's person and assignee.
    QString OpenedBy;
    QString ActionComment = QStringLiteral("Call Opened");
    // When the opening action is dated (to the minute); invalid: at
    // DateOpen, seconds included (now, when that is invalid too).
    QDateTime ActionMoment;
    // The row's other columns, for the writer's own insert.
    TCallColumns Columns;
};

// The columns every new call row carries: stat "O" and, for a valid open
// date, analy_1 (year), analy_2 (month) and analy_3 (week number).
TCallColumns OpenCallColumns(const QDateTime& dateOpen);

// Inserts the row: callnumber, dateopen, open_by, OpenCallColumns and
// call.Columns (which may replace open_by); then the opening action.
void OpenCall(THdbc& db, const TNewCall& call);

// Opens many new calls at once, in a few multi-row statements: their rows,
// then the opening action of each, numbered 1 (a new call has no action
// yet). The calls carry the same columns in the same order. As OpenCall,
// inside the caller's transaction when one is open: a failure (a call
// number or an action number already taken included) passes out, and the
// caller rolls back what was written (to its savepoint) and may open the
// calls one by one with OpenCall.
void OpenNewCalls(THdbc& db, const QList<TNewCall>& calls);

// writeRow stores the row with the fixed columns given (OpenCallColumns);
// then the opening action. Exceptions of writeRow pass through.
void OpenCall(THdbc& db, const TNewCall& call,
              const std::function<void(const TCallColumns& fixed)>& writeRow);
