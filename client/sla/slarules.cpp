/*
 * Runs the SLA window's direct SQL on an open connection: it sums the costs of an SLA's lines,
 * copies an SLA's rows under a new number, and counts the calls that name an SLA. Sum reads one
 * line table at a time. CopyRows reads the columns from the source rows themselves and inserts
 * each row again, replacing only slanumber. DuplicateSla takes the new number and makes the three
 * copies inside one transaction.
 */
#include "client/sla/slarules.h"

#include <QStringList>
#include <QVariant>

#include "framework/sql/counters.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"

namespace {

double Sum(THdbc& db, const QString& table, qint64 sla) {
    const QVariant v = SelectValue(
        db, QStringLiteral("select sum(cost) from %1 where slanumber = :sla").arg(table),
        {{QStringLiteral("sla"), sla}});
    // sum() over no matching rows yields NULL, so an SLA without lines of this kind adds 0.0 to
    // the total.
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

// Every row of `table` that belongs to SLA `from` written again under `to`.
void CopyRows(THdbc& db, const QString& table, qint64 from, qint64 to) {
    // Column names are lowercased so that the slanumber test below matches whatever case the
    // driver reports.
    TOEDataSet rows(&db);
    rows.SetSQL(QStringLiteral("select * from %1 where slanumber = :sla").arg(table));
    rows.ParamByName(QStringLiteral("sla")) = from;
    rows.Open();
    QStringList columns, markers;
    for (int i = 0; i < rows.FieldCount(); ++i) {
        columns << rows.Fields(i).FieldName().toLower();
        // Markers are positional by column index: with the columns "slanumber, slalineno, cost"
        // the insert reads "values (:p0, :p1, :p2)".
        markers << QStringLiteral(":p%1").arg(i);
    }
    for (rows.First(); !rows.Eof(); rows.Next()) {
        THstmt insert(db);
        insert.SetSQL(QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(table, columns.join(QStringLiteral(", ")),
                               markers.join(QStringLiteral(", "))));
        for (int i = 0; i < rows.FieldCount(); ++i)
            insert.ParamByName(QStringLiteral("p%1").arg(i)) =
                columns[i] == QLatin1String("slanumber") ? QVariant(to) : rows.Fields(i).Value();
        insert.Execute();
    }
}

}  // namespace

double RecalcSlaTotal(THdbc& db, double slaNumber) {
    // The number comes in as a double and is truncated to the integer key, so 5.0 becomes 5.
    const qint64 sla = qint64(slaNumber);
    const double total =
        Sum(db, QStringLiteral("qxsladrs"), sla) + Sum(db, QStringLiteral("qxsladpt"), sla);
    // Only the header's cost is written, and the same total is returned so the caller can show it
    // without reading it again.
    Exec(db, QStringLiteral("update qxslahed set cost = :total where slanumber = :sla"),
         {{QStringLiteral("total"), total}, {QStringLiteral("sla"), sla}});
    return total;
}

qint64 DuplicateSla(THdbc& db, const TSqlDialect& dialect, double slaNumber) {
    const qint64 from = qint64(slaNumber);
    TTransaction transaction(db);
    // The new number is taken inside the same transaction as the copies, and Commit is reached
    // only if the counter and all three copies finish without throwing.
    const qint64 to = TakeCounter(db, dialect, QStringLiteral("l_slano"));
    // The header is copied first, then its covered resources and call types.
    CopyRows(db, QStringLiteral("qxslahed"), from, to);
    CopyRows(db, QStringLiteral("qxsladrs"), from, to);
    CopyRows(db, QStringLiteral("qxsladpt"), from, to);
    transaction.Commit();
    return to;
}

bool SlaAppliedToCalls(THdbc& db, double slaNumber) {
    // Any count above zero, whether from covintsla or covextsla, marks the SLA as in use.
    return SelectValue(db,
                       QStringLiteral("select count(*) from qxcalls "
                                      "where covintsla = :sla or covextsla = :sla"),
                       {{QStringLiteral("sla"), qint64(slaNumber)}})
               .toLongLong() > 0;
}
