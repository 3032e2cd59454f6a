#include "framework/sql/singleselect.h"

#include <QStringList>

#include "framework/sql/storedqueryerror.h"

namespace {

// The ways the database kinds read the same text differently. Every
// combination is tried.
enum Reading : unsigned {
    kBackslashEscapes = 1,  // '\'' is a quote inside quoted text (escape strings)
    kNestedComments = 2,    // /* /* */ */ is one comment
    kBracketNames = 4,      // [name] and `name` are quoted names
    kCrEndsComment = 8,     // a "--" comment ends at a carriage return as well
};
constexpr unsigned kReadingCount = 16;

struct Scan {
    int end = -1;                 // the first ";" outside quotes and comments
    bool moreAfterEnd = false;    // anything but ";", white space and comments after it
    bool unclosed = false;        // the text ends inside quotes or a block comment
    bool dollar = false;          // a "$" outside quotes
    int depth = 0;                // "(" less ")" outside quotes and comments
    bool closesUnopened = false;  // a ")" outside quotes with no "(" before it
    QStringList words;            // words outside quotes and comments, upper case
};

Scan Read(const QString& s, unsigned reading) {
    Scan r;
    const int n = s.size();
    auto at = [&](int k) { return k < n ? s.at(k) : QChar(); };
    int i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            i += 2;
            while (i < n && s.at(i) != QLatin1Char('\n') &&
                   !((reading & kCrEndsComment) && s.at(i) == QLatin1Char('\r')))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (s.at(i) == QLatin1Char('*') && at(i + 1) == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else if ((reading & kNestedComments) && s.at(i) == QLatin1Char('/') &&
                           at(i + 1) == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
            if (depth > 0) r.unclosed = true;
            continue;
        }
        const bool bracket =
            (reading & kBracketNames) && (c == QLatin1Char('[') || c == QLatin1Char('`'));
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || bracket) {
            if (r.end >= 0) r.moreAfterEnd = true;
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const bool backslash = c == QLatin1Char('\'') && (reading & kBackslashEscapes);
            bool closed = false;
            ++i;
            while (i < n && !closed) {
                const QChar q = s.at(i);
                if (backslash && q == QLatin1Char('\\')) {
                    i += 2;
                } else if (q == close && at(i + 1) == close) {
                    i += 2;  // a doubled closing mark stands for itself
                } else {
                    closed = q == close;
                    ++i;
                }
            }
            if (!closed) r.unclosed = true;
            continue;
        }
        if (c == QLatin1Char(';')) {
            if (r.end < 0) r.end = i;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (r.end >= 0) r.moreAfterEnd = true;
        if (c == QLatin1Char('$')) r.dollar = true;
        if (c == QLatin1Char('(')) ++r.depth;
        if (c == QLatin1Char(')') && --r.depth < 0) r.closesUnopened = true;
        if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i + 1;
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_'))) ++j;
            r.words << s.mid(i, j - i).toUpper();
            i = j;
            continue;
        }
        ++i;
    }
    return r;
}

// Words that make a SELECT write: a data-changing part of a WITH, SELECT
// INTO, FOR UPDATE.
const QStringList& WritingWords() {
    static const QStringList words = {
        QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("MERGE"),  QStringLiteral("INTO"),   QStringLiteral("TRUNCATE"),
        QStringLiteral("DROP"),   QStringLiteral("CREATE"), QStringLiteral("ALTER")};
    return words;
}

void Refuse(const QString& message) { throw EStoredQuery(message); }

void Check(const Scan& r) {
    if (r.unclosed) Refuse(QStringLiteral("The query has a quote or comment that is not closed."));
    if (r.dollar) Refuse(QStringLiteral("The query may not use \"$\" outside quoted text."));
    if (r.moreAfterEnd)
        Refuse(QStringLiteral(
            "A saved query is one SELECT statement only: nothing may follow the \";\"."));
    if (r.words.isEmpty()) Refuse(QStringLiteral("The query is empty."));
    const QString& first = r.words.first();
    if (first != QLatin1String("SELECT") && first != QLatin1String("WITH"))
        Refuse(QStringLiteral("A saved query is one SELECT statement only: %1 is not allowed.")
                   .arg(first));
    for (const QString& w : r.words)
        if (WritingWords().contains(w))
            Refuse(QStringLiteral("A saved query may only read data: %1 is not allowed.").arg(w));
}

}  // namespace

QString CheckSingleSelect(const QString& sql) {
    const Scan plain = Read(sql, 0);
    Check(plain);
    for (unsigned reading = 1; reading < kReadingCount; ++reading) Check(Read(sql, reading));
    return (plain.end < 0 ? sql : sql.left(plain.end)).trimmed();
}

void CheckEnclosedCondition(const QString& condition) {
    for (unsigned reading = 0; reading < kReadingCount; ++reading) {
        const Scan r = Read(condition, reading);
        if (r.closesUnopened)
            Refuse(QStringLiteral("The condition closes a parenthesis it did not open."));
        if (r.depth > 0) Refuse(QStringLiteral("The condition leaves a parenthesis open."));
        if (r.unclosed)
            Refuse(QStringLiteral("The condition has a quote or comment that is not closed."));
    }
}
