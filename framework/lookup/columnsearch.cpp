/*
 * Builds parameterised where-conditions for text, equality and whole-day searches on a column, and
 * moves a data set to the first database row that meets one. Column names pass through
 * CheckedIdentifier. Values travel as parameters sv and sv_next.
 */
#include "framework/lookup/columnsearch.h"

#include <QDate>
#include <QDateTime>

#include "framework/sql/sqlidentifier.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hstmt.h"

TColumnCondition TextCondition(const QString& column, const QString& text, bool fullString,
                               bool caseSensitive) {
    const QString col = CheckedIdentifier(column);
    // Comparing the leading characters (substr) rather than LIKE keeps "%"
    // and "_" in the text literal on every database.
    const QString value =
        fullString ? col : QStringLiteral("substr(%1, 1, %2)").arg(col).arg(text.toUcs4().size());
    TColumnCondition c;
    // Without case sensitivity both sides are upper-cased in SQL.
    c.sql = caseSensitive ? value + " = :sv" : "upper(" + value + ") = upper(:sv)";
    c.params << qMakePair(QStringLiteral("sv"), QVariant(text));
    return c;
}

TColumnCondition EqualCondition(const QString& column, const QVariant& value) {
    TColumnCondition c;
    c.sql = CheckedIdentifier(column) + " = :sv";
    c.params << qMakePair(QStringLiteral("sv"), value);
    return c;
}

TColumnCondition DayCondition(const QString& column, const QDate& day) {
    const QString col = CheckedIdentifier(column);
    TColumnCondition c;
    // A half-open range from the day's start to the next day's start matches any time within that
    // day.
    c.sql = col + " >= :sv and " + col + " < :sv_next";
    c.params << qMakePair(QStringLiteral("sv"), QVariant(day.startOfDay()))
             << qMakePair(QStringLiteral("sv_next"), QVariant(day.addDays(1).startOfDay()));
    return c;
}

bool LocateFirstMatch(THdbc& db, const QString& table, const QStringList& keyColumns,
                      const TColumnCondition& condition, const QString& column,
                      TOEDataSet& dataSet) {
    QStringList keys;
    for (const QString& k : keyColumns) keys << CheckedIdentifier(k);
    const QString col = CheckedIdentifier(column);

    // The data set is located by the keys only when every key column exists as a field in it;
    // otherwise it is located by the searched column.
    bool dataSetHasKey = !keys.isEmpty();
    for (const QString& k : keys) dataSetHasKey = dataSetHasKey && dataSet.FindField(k);
    const QStringList locateBy = dataSetHasKey ? keys : QStringList{col};
    // Ordering by the keys, or by the column when there are none, fixes which matching row counts
    // as first.
    const QStringList order = keys.isEmpty() ? QStringList{col} : keys;

    THstmt s(db);
    s.SetSQL("select " + locateBy.join(QStringLiteral(", ")) + " from " + CheckedIdentifier(table) +
             " where " + condition.sql + " order by " + order.join(QStringLiteral(", ")));
    for (const auto& p : condition.params) s.ParamByName(p.first) = p.second;
    s.Execute();
    const QString fields = locateBy.join(QLatin1Char(';'));
    while (s.Fetch()) {
        QVariantList values;
        for (int i = 0; i < locateBy.size(); ++i) values << s.Column(i);
        // Rows the data set does not hold are skipped; the first one it can locate wins and the
        // statement is closed.
        if (dataSet.Locate(fields, values)) {
            s.Close();
            return true;
        }
    }
    s.Close();
    return false;
}
