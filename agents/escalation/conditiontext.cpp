#include "agents/escalation/conditiontext.h"

#include <QDateTime>
#include <QRegularExpression>

#include "framework/sql/hkw_lib.h"
#include "framework/sql/singleselect.h"
#include "framework/sql/sqlidentifier.h"
#include "framework/sql/storedquery.h"
#include "framework/sql/storedqueryerror.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/selectrows.h"

namespace qxescal {

// Codes are trimmed and matched without regard to case. An unknown code returns an empty string,
// which BuildConditionText refuses. BT maps to >= for its lower bound, and the caller adds the
// upper bound.
QString field_opr(const QString& operatorCode) {
    const QString code = operatorCode.trimmed().toUpper();
    if (code == QLatin1String("EQ")) return QStringLiteral(" = ");
    if (code == QLatin1String("NE")) return QStringLiteral(" <> ");
    if (code == QLatin1String("GT")) return QStringLiteral(" > ");
    if (code == QLatin1String("GE") || code == QLatin1String("BT")) return QStringLiteral(" >= ");
    if (code == QLatin1String("LT")) return QStringLiteral(" < ");
    if (code == QLatin1String("LE")) return QStringLiteral(" <= ");
    return QString();
}

QString DictionaryFieldForKind(const QString& fieldCode, const QString& databaseKind,
                               TOEDataSet& dictionaryFields) {
    // A successful Locate moves dictionaryFields to the matching row, so the field_name and
    // field_real read next belong to that row. A blank code is refused before any search.
    if (fieldCode.trimmed().isEmpty() ||
        !dictionaryFields.Locate(QStringLiteral("code"), fieldCode.trimmed(),
                                 TOEDataSet::loCaseInsensitive))
        throw ECondition(
            QStringLiteral("Field %1 is not a field of the calls table").arg(fieldCode.trimmed()));
    const QString name = dictionaryFields.FieldByName(QStringLiteral("field_name")).AsString();
    // A field_real of C is picked for the database kind through PickFromFieldList. Any other value
    // is used as an identifier only after CheckedIdentifier accepts it.
    if (dictionaryFields.FieldByName(QStringLiteral("field_real")).AsString().trimmed() ==
        QLatin1String("C"))
        return PickFromFieldList(name, databaseKind);
    return CheckedIdentifier(name);
}

QVariant ParseTestValue(const QString& literal) {
    const QString s = literal.trimmed();
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    static const QRegularExpression text(QStringLiteral("^'((?:[^']|'')*)'$"));
    static const QRegularExpression date(
        QStringLiteral("^\\{d\\s*'(\\d{4}-\\d{2}-\\d{2})'\\s*\\}$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression stamp(
        QStringLiteral("^\\{ts\\s*'(\\d{4}-\\d{2}-\\d{2}) "
                       "(\\d{2}):{1,2}(\\d{2})(?::{1,2}(\\d{2}))?'\\s*\\}$"),
        QRegularExpression::CaseInsensitiveOption);
    // The forms are tried in order: number, quoted text, ODBC date escape, ODBC timestamp escape.
    // For example, 42 gives the integer 42, while 4.5 and 4. fail toLongLong and give doubles.
    if (number.match(s).hasMatch()) {
        bool whole = false;
        const qlonglong n = s.toLongLong(&whole);
        if (whole) return n;
        return s.toDouble();
    }
    if (const auto m = text.match(s); m.hasMatch())
        return m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
    if (const auto m = date.match(s); m.hasMatch()) {
        const QDate d = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
        // A date that has the right form but is not a real day, such as month 13, falls through to
        // the later forms and ends in the error.
        if (d.isValid()) return QDateTime(d, QTime(0, 0));
    }
    if (const auto m = stamp.match(s); m.hasMatch()) {
        const QDate d = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
        // Hours and minutes may be separated by one or two colons. Missing seconds capture an
        // empty string, which toInt turns into 0.
        const QTime t(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        if (d.isValid() && t.isValid()) return QDateTime(d, t);
    }
    throw ECondition(
        QStringLiteral("Rule value %1 is not a number, a quoted text or a date").arg(s));
}

TConditionText BuildConditionText(TOEDataSet& ruleLines, const QString& databaseKind,
                                  TOEDataSet& dictionaryFields) {
    TConditionText c;
    // A closed or empty rule set is refused before any text is built.
    if (!ruleLines.Active() || ruleLines.IsEmpty())
        throw ECondition(QStringLiteral("The condition has no rule lines"));
    int line = 0;
    // Names count up from the number of values already bound. So the first value is :v1, a BT
    // upper bound on the first line is :v2, and so on across all the lines.
    auto bind = [&c](const QVariant& value) {
        const QString name = QStringLiteral("v%1").arg(c.params.size() + 1);
        c.params.insert(name, value);
        return QStringLiteral(":") + name;
    };
    for (ruleLines.First(); !ruleLines.Eof(); ruleLines.Next()) {
        const QString opr = ruleLines.FieldByName(QStringLiteral("opr")).AsString().trimmed();
        if (field_opr(opr).isEmpty())
            throw ECondition(QStringLiteral("Rule operator %1 is not known").arg(opr));
        const QString field =
            DictionaryFieldForKind(ruleLines.FieldByName(QStringLiteral("fieldcode")).AsString(),
                                   databaseKind, dictionaryFields);
        // Example: two lines, a status field EQ 'X' and a severity field BT 1 and 3, give "
        // (status = :v1)  AND (severity >= :v2 AND severity <= :v3) ".
        c.text += line++ == 0 ? QStringLiteral(" (") : QStringLiteral(" AND (");
        c.text +=
            field + field_opr(opr) +
            bind(ParseTestValue(ruleLines.FieldByName(QStringLiteral("testval1")).AsString()));
        if (opr.toUpper() == QLatin1String("BT"))
            c.text +=
                QStringLiteral(" AND ") + field + QStringLiteral(" <= ") +
                bind(ParseTestValue(ruleLines.FieldByName(QStringLiteral("testval2")).AsString()));
        c.text += QStringLiteral(") ");
    }
    return c;
}

QVector<qint64> SelectOpenCalls(THdbc& db, const TSqlDialect& dialect,
                                const TConditionText& condition) {
    // The condition stays inside its parentheses, so it only narrows the
    // open calls; a "--" comment at its end stops at the line break.
    try {
        CheckEnclosedCondition(condition.text);
    } catch (const EStoredQuery& e) {
        // The check's EStoredQuery is raised again as ECondition, so every refusal of a condition
        // reaches callers as the same exception type.
        throw ECondition(e.Message());
    }
    // Only the numbers: the batches read the calls themselves.
    const TRows rows =
        RunStoredSelect(db, dialect,
                        QStringLiteral("select callnumber from qxcalls where stat='O' and (") +
                            condition.text + QStringLiteral("\n)"),
                        condition.params);
    QVector<qint64> numbers;
    numbers.reserve(rows.Count());
    for (int i = 0; i < rows.Count(); ++i) numbers << rows.Value(i, 0).toLongLong();
    return numbers;
}

}  // namespace qxescal
