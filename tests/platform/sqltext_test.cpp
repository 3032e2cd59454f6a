#include "platform/odbc/sqltext.h"

#include <gtest/gtest.h>

struct SqlCase {
    const char* input;
    const char* text;
    QStringList markers;
};

TEST(SqlText, NamedPositionalAndLiteralColons) {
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
