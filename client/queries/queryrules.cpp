#include "client/queries/queryrules.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

#include "framework/databinding/displayformats.h"
#include "framework/sql/hkw_lib.h"
#include "platform/odbc/sqltext.h"

namespace {

// Longer phrases first, so that "Greater Than or Equal To" is not read as
// "Greater Than".
const QStringList& Phrases() {
    static const QStringList phrases = {QStringLiteral("Greater Than or Equal To"),
                                        QStringLiteral("Less Than or Equal To"),
                                        QStringLiteral("Not Equal To"),
                                        QStringLiteral("Greater Than"),
                                        QStringLiteral("Less Than"),
                                        QStringLiteral("Equal To"),
                                        QStringLiteral("Between")};
    return phrases;
}

// Reads one value at `at` and moves past it.
std::optional<QString> Value(const QString& rule, qsizetype& at, const QString& fieldType) {
    static const QRegularExpression number(QStringLiteral("[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    static const QRegularExpression literal(QStringLiteral("'((?:[^']|'')*)'"));
    const bool numeric = fieldType == QLatin1String("N");
    const QRegularExpressionMatch m = (numeric ? number : literal)
                                          .match(rule, at, QRegularExpression::NormalMatch,
                                                 QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch()) return std::nullopt;
    at = m.capturedEnd();
    if (numeric) return m.captured(0);
    const QString body = m.captured(1);
    if (fieldType == QLatin1String("D")) {
        const QDate day = QDate::fromString(body, DisplayFormats().ShortDateFormat);
        if (!day.isValid()) return std::nullopt;
        return SqlTimestampLiteral(QDateTime(day, QTime(0, 0)));
    }
    return "'" + AsWrittenSql(body) + "'";
}

}  // namespace

QString RuleAsSql(const QString& rule, const QString& fieldType) {
    for (const QString& phrase : Phrases()) {
        if (!rule.startsWith(phrase + " ")) continue;
        qsizetype at = phrase.size() + 1;
        const auto first = Value(rule, at, fieldType);
        if (!first) return QString();
        QString sql = phrase + " " + *first;
        if (phrase == QLatin1String("Between")) {
            static const QString joiner = QStringLiteral(" AND ");
            if (rule.mid(at, joiner.size()) != joiner) return QString();
            at += joiner.size();
            const auto second = Value(rule, at, fieldType);
            if (!second) return QString();
            sql += joiner + *second;
        }
        return at == rule.size() ? sql : QString();
    }
    return QString();
}
