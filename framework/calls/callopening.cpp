#include "framework/calls/callopening.h"

#include <QStringList>

#include "framework/app/clock.h"
#include "framework/calls/callroutines.h"
#include "framework/sql/hkw_lib.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

TCallColumns OpenCallColumns(const QDateTime& dateOpen) {
    TCallColumns columns{{QStringLiteral("stat"), QStringLiteral("O")}};
    if (dateOpen.isValid()) {
        columns.append({QStringLiteral("analy_1"), dateOpen.date().year()});
        columns.append({QStringLiteral("analy_2"), dateOpen.date().month()});
        columns.append({QStringLiteral("analy_3"), WeekNumber(dateOpen)});
    }
    return columns;
}

void OpenCall(THdbc& db, const TNewCall& call,
              const std::function<void(const TCallColumns& fixed)>& writeRow) {
    // All or nothing; inside the caller's transaction when one is open.
    TTransaction transaction(db, TTransaction::kJoinOpen);
    writeRow(OpenCallColumns(call.DateOpen));
    if (call.ActionMoment.isValid() || !call.DateOpen.isValid()) {
        TClock moment;
        if (call.ActionMoment.isValid()) moment.Set(call.ActionMoment);
        AddCallAction(QStringLiteral("OPEN"), call.OpenedBy, call.OpenedBy, call.CallNumber,
                      call.ActionComment, db, nullptr, moment);
    } else {
        // The action that opens the call never sorts before the call.
        AddCallActionAt(QStringLiteral("OPEN"), call.OpenedBy, call.OpenedBy, call.CallNumber,
                        call.ActionComment, db, call.DateOpen);
    }
    transaction.Commit();
}

void OpenCall(THdbc& db, const TNewCall& call) {
    OpenCall(db, call, [&](const TCallColumns& fixed) {
        TCallColumns row{{QStringLiteral("callnumber"), static_cast<qint64>(call.CallNumber)},
                         {QStringLiteral("dateopen"), call.DateOpen},
                         {QStringLiteral("open_by"), call.OpenedBy}};
        row += fixed;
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
        QStringList names, marks;
        for (const auto& column : row) {
            names << column.first;
            marks << QLatin1Char(':') + column.first.toLower();
        }
        THstmt s(db);
        s.SetSQL(QStringLiteral("insert into qxcalls (%1) values (%2)")
                     .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (const auto& column : row) s.ParamByName(column.first.toLower()) = column.second;
        s.Execute();
    });
}
