/*
 * Checks the SQL text parser: ParseSql turns each :name into a ? and lists the names in order,
 * AsWrittenSql wraps any text so that ParseSql gives it back unchanged with no parameters, and
 * AsWrittenSqlWith does the same except for one named parameter, which is still bound.
 */
#include "platform/odbc/sqltext.h"

#include <gtest/gtest.h>

struct SqlCase {
    const char* input;
    const char* text;
    // One entry per ? in the parsed text, in order: the name as written, or an empty string for a
    // ? that was already positional.
    QStringList markers;
};

TEST(SqlText, NamedPositionalAndLiteralColons) {
    // As the cases show, a doubled colon becomes one literal colon, a colon before a space or =
    // stays, quotes do not shield a :name, a ? inside quotes is not a marker, and a name keeps its
    // case; ':::p' gives ':' then '?'.
    const SqlCase cases[] = {
        {"select * from t where a = :code", "select * from t where a = ?", {"code"}},
        {"{ts '2004-03-05 09::07::00'}", "{ts '2004-03-05 09:07:00'}", {}},
        {"a = :x or b = :X or c = :y", "a = ? or b = ? or c = ?", {"x", "X", "y"}},
        {"insert into t values (?, ?, :n)", "insert into t values (?, ?, ?)", {"", "", "n"}},
        {"select 'what?' from t where a = ?", "select 'what?' from t where a = ?", {""}},
        {"a := 1 and b = ': '", "a := 1 and b = ': '", {}},
        {"x = ':::p'", "x = ':?'", {"p"}},
        {"name_1 = :p_1_x,", "name_1 = ?,", {"p_1_x"}},
    };
    for (const SqlCase& c : cases) {
        ParsedSql p = ParseSql(QString::fromUtf8(c.input));
        EXPECT_EQ(p.text.toStdString(), c.text) << c.input;
        EXPECT_EQ(p.markers, c.markers) << c.input;
    }
}

// Text made fit to stand in a statement reaches the driver as written,
// whatever colons it holds.
TEST(SqlText, TextAsWrittenKeepsItsColons) {
    for (const char* text :
         {"'10:30'", "to_char(dateopen, 'HH24:MI')", "x::text", ":code", ":::"}) {
        const ParsedSql p = ParseSql(AsWrittenSql(QString::fromUtf8(text)));
        EXPECT_EQ(p.text.toStdString(), text);
        EXPECT_TRUE(p.markers.isEmpty()) << text;
    }
}

// A hand-written text keeps every colon but one parameter's, and only where
// that parameter stands outside quoted text, quoted names and comments.
TEST(SqlText, TextAsWrittenWithOneParameter) {
    const SqlCase cases[] = {
        {"a = :code and b like '%10:30%'", "a = ? and b like '%10:30%'", {"code"}},
        {"a = :CODE or b = ':code' or \"x:code\" = 1",
         "a = ? or b = ':code' or \"x:code\" = 1",
         {"CODE"}},
        {"d::date = :code -- :code\n and c = 'it''s :code'",
         "d::date = ? -- :code\n and c = 'it''s :code'",
         {"code"}},
        {"/* :code */ a = :codes and b = ::code", "/* :code */ a = :codes and b = ::code", {}},
        {"a = :other", "a = :other", {}},
    };
    for (const SqlCase& c : cases) {
        const ParsedSql p = ParseSql(AsWrittenSqlWith(QString::fromUtf8(c.input), "code"));
        EXPECT_EQ(p.text.toStdString(), c.text) << c.input;
        EXPECT_EQ(p.markers, c.markers) << c.input;
    }
}
