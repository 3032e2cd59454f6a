/*
 * Tests the helpers of hkw_lib: SQL date and timestamp literals, the week number, repeated
 * replacement, comma-text splitting and joining, filling a grid, picking from a field list by
 * kind, the parent directory, blank checks and LIKE clause building. The first group calls them as
 * plain functions on tables of cases. The HkwLibDb fixture then runs field routines, literals and
 * LIKE clauses against a SQLite file in a temporary folder, to show the SQL they build is accepted
 * and selects the expected rows. Last, OpenDocument is driven with a file-URL handler that records
 * what would have been opened.
 */
#include "framework/sql/hkw_lib.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>

#include "framework/sql/sqldialect.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"
#include "tests/support/testapp.h"

namespace {

// The grid and the desktop-services tests need an application object.
const auto* const kApplication =
    ::testing::AddGlobalTestEnvironment(new TestApplicationEnvironment);

// Builds a local date-time; the time parts default to midnight.
QDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Each row gives the expected date literal and timestamp literal. The timestamp drops the seconds
// (09:07:59 gives 09::07::00) and doubles every colon. A zero date-time of 30 December 1899, or an
// invalid one, gives "null" as a date but still a timestamp.
TEST(HkwLib, DateAndTimestampLiterals) {
    const struct {
        QDateTime value;
        const char* date;
        const char* timestamp;
    } cases[] = {
        {At(2004, 3, 5, 9, 7, 59), "{d '2004-03-05'}", "{ts '2004-03-05 09::07::00'}"},
        {At(2004, 12, 31, 23, 59, 59), "{d '2004-12-31'}", "{ts '2004-12-31 23::59::00'}"},
        {At(999, 1, 2, 10, 5), "{d '999-01-02'}", "{ts '999-01-02 10::05::00'}"},
        {At(1899, 12, 30), "null", "{ts '1899-12-30 00::00::00'}"},
        {QDateTime(), "null", "{ts '1899-12-30 00::00::00'}"},
        // One second past the zero date-time is not zero.
        {At(1899, 12, 30, 0, 0, 1), "{d '1899-12-30'}", "{ts '1899-12-30 00::00::00'}"},
    };
    // The same QDateTime feeds both functions, so a row shows how the two treat one value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(SqlDateLiteral(c.value), c.date);
        EXPECT_EQ(SqlTimestampLiteral(c.value), c.timestamp);
    }
}

// Weeks count in sevens from the Monday on or before 1 January. 26 December 2004 is 363 days after
// Monday 29 December 2003, which is week 52. 27 December is 364 days after, week 53, which is
// reported as 1. 2012's week 54 is reported as 2, and an invalid date gives 1.
TEST(HkwLib, WeekNumberCountsFromTheMondayOnOrBeforeFirstJanuary) {
    const struct {
        QDateTime value;
        int week;
    } cases[] = {
        // 1 January of a year starting on each weekday, Monday to Sunday.
        {At(2001, 1, 1), 1},   {At(2002, 1, 1), 1},
        {At(2003, 1, 1), 1},   {At(2004, 1, 1), 1},
        {At(2010, 1, 1), 1},   {At(2005, 1, 1), 1},
        {At(2006, 1, 1), 1},   {At(2001, 1, 7, 23, 59), 1},  // the time of day is ignored
        {At(2001, 1, 8), 2},   {At(2004, 1, 4), 1},  // 2004 counts from Monday 29 December 2003
        {At(2004, 1, 5), 2},   {At(2004, 12, 26), 52},
        {At(2004, 12, 27), 1},                         // a 53rd week counts as 1
        {At(2001, 12, 31), 1},                         // years whose 1 January is a Monday
        {At(2018, 12, 31), 1}, {At(2012, 12, 31), 2},  // 2012 counts from 26 December 2011: week 54
        {QDateTime(), 1},
    };
    // SCOPED_TRACE names the date in any failure, because several rows expect the same week.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(WeekNumber(c.value), c.week);
    }
}

// While the replacement is shorter than the search text, the result is searched again: "aaab" with
// "ab"→"b" goes aaab, aab, ab, b. A replacement that contains the search text gets one pass only.
// Matching is case-sensitive, and an empty search text changes nothing.
TEST(HkwLib, ReplaceAll) {
    const struct {
        const char* source;
        const char* find;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"a    b", "  ", " ", "a b"},
        {"a     b       c", "  ", " ", "a b c"},
        {"aaab", "ab", "b", "b"},    // each result is searched again
        {"xaabby", "ab", "", "xy"},  // a match formed across the replaced place
        {"ABab", "ab", "x", "ABx"},  // case matters
        {"abcabc", "b", "", "acac"},
        {"", "x", "y", ""},
        {"abc", "", "z", "abc"},
        {"select trim(a), trim(b)", " trim(", " rtrim(", "select rtrim(a), rtrim(b)"},
        // A replacement that contains the text searched for: one pass.
        {"aXbXc", "X", "XX", "aXXbXXc"},
        {":a:b:", ":", "::", "::a::b::"},
        {"xx", "x", "yxy", "yxyyxy"},
        // A replacement no shorter than the text searched for would grow
        // without end when searched again: one pass as well.
        {"aab", "ab", "bbaa", "abbaa"},
        {"%%%%%%%%", "%%%%", "::", "::::"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(ReplaceAll(c.source, c.find, c.replacement), c.expected);
    }
}

// Blanks, tabs, newlines and commas all separate items. Two commas in a row give an empty item,
// but a trailing comma does not. Double quotes group text and a doubled quote inside stands for
// one. An unclosed quote runs to the end, and text right after a closing quote starts a new item.
TEST(HkwLib, SplitCommaText) {
    const struct {
        const char* text;
        QStringList items;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"a b,c", {"a", "b", "c"}},
        {"  a ,  b  ", {"a", "b"}},
        {"a\tb\nc", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a"}},
        {"\"two words\",x", {"two words", "x"}},
        {"\"a, b\" \"c\"", {"a, b", "c"}},
        {"\"say \"\"hi\"\"\" y", {"say \"hi\"", "y"}},
        {"\"\"", {""}},
        {"\"ab\"cd", {"ab", "cd"}},
        {"\"open, to the end", {"open, to the end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitCommaText(c.text), c.items);
    }
}

// Items holding a blank, comma, quote or tab, or empty items, are quoted, with inner quotes
// doubled. Splitting the joined text must give the items back; the empty list is skipped because
// "" splits to no items.
TEST(HkwLib, JoinCommaTextReadsBack) {
    const struct {
        QStringList items;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{"a", "b"}, "a,b"},
        {{"two words", "x"}, "\"two words\",x"},
        {{"a,b"}, "\"a,b\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"", "a"}, "\"\",a"},
        {{"tab\there"}, "\"tab\there\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JoinCommaText(c.items), c.text);
        if (!c.items.isEmpty()) EXPECT_EQ(SplitCommaText(c.text), c.items);
    }
}

// Item i goes into column 0 of row i, and rows are added as needed. The second case shows that
// rows beyond the items and other columns keep their contents, and that an existing row count is
// not reduced.
TEST(HkwLib, FillGridFromCommaTextPutsItemIInRowIAndAddsRows) {
    QTableWidget empty;
    FillGridFromCommaText("a, b \"c d\"", &empty);
    ASSERT_EQ(empty.rowCount(), 3);
    EXPECT_GE(empty.columnCount(), 1);
    EXPECT_EQ(empty.item(0, 0)->text(), "a");
    EXPECT_EQ(empty.item(1, 0)->text(), "b");
    EXPECT_EQ(empty.item(2, 0)->text(), "c d");

    QTableWidget filled(2, 2);
    filled.setItem(0, 0, new QTableWidgetItem("x"));
    filled.setItem(1, 0, new QTableWidgetItem("y"));
    filled.setItem(0, 1, new QTableWidgetItem("kept"));
    FillGridFromCommaText("p", &filled);
    EXPECT_EQ(filled.rowCount(), 3);
    EXPECT_EQ(filled.item(0, 0)->text(), "p");
    EXPECT_EQ(filled.item(1, 0)->text(), "y");
    EXPECT_EQ(filled.item(0, 1)->text(), "kept");
}

// Kind "Cn" picks item n of the comma list, while "F" and unknown kinds pick item 0. A list too
// short for the kind falls back to item 0, and an empty list gives "".
TEST(HkwLib, PickFromFieldList) {
    const QString six = "f0,c1,c2,\"c 3\",c4,c5";
    const struct {
        QString list;
        const char* kind;
        const char* expected;
    } cases[] = {
        {six, "F", "f0"},
        {six, "C1", "c1"},
        {six, "C2", "c2"},
        {six, "C3", "c 3"},
        {six, "C4", "c4"},
        {six, "C5", "c5"},
        {six, "X", "f0"},
        {"\"a || b\",\"a + b\"", "C1", "a + b"},
        {"\"a || b\",\"a + b\"", "C2", "a || b"},  // shorter list: item 0
        {"only", "C5", "only"},
        {"", "F", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(PickFromFieldList(c.list, c.kind), c.expected);
    }
}

// The result runs up to and including the second-to-last separator, ignoring the final character.
// "/opt/q/bin/quenrix" has separators at 0, 4, 6 and 10, so it cuts after 6 to give "/opt/q/".
// Fewer than two separators give "/".
TEST(HkwLib, ParentDirectory) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/opt/q/bin/quenrix", "/opt/q/"},
        {"//server/share/dir/prog", "//server/share/"},
        {"/opt/q/bin/", "/opt/"},  // the last character is never examined
        {"a/b/c", "a/"},
        {"/a/b", "/"},
        {"/quenrix", "/"},  // fewer than two separators: the root
        {"quenrix", "/"},
        {"", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ParentDirectory(c.path), c.expected);
    }
}

// Only the empty string counts as empty; a single blank does not.
TEST(HkwLib, IsNonEmpty) {
    EXPECT_FALSE(IsNonEmpty(""));
    EXPECT_TRUE(IsNonEmpty(" "));
    EXPECT_TRUE(IsNonEmpty("x"));
}

// Words separated by blanks or commas are joined by OR, and an AND or OR typed between words (in
// any case) replaces that. Operators at the ends or repeated are dropped, quoted phrases stay
// whole, single quotes and colons are doubled, and % or _ typed by the user is kept.
// Case-insensitive searches wrap the column in UPPER and uppercase the term. Whole-word searches
// OR three patterns: at the start, in the middle and at the end.
TEST(HkwLib, BuildLikeClauseText) {
    const QString p = "(UPPER(probdesc) like '%PRINTER%')";
    const QString t = "(UPPER(probdesc) like '%TONER%')";
    const struct {
        const char* search;
        bool caseSensitive;
        bool wholeWords;
        QString expected;
    } cases[] = {
        {"printer AND toner", false, false, p + " AND " + t},
        {"printer toner", false, false, p + " OR " + t},
        {"printer,toner", false, false, p + " OR " + t},
        {"printer or toner and ink", false, false,
         p + " OR " + t + " AND (UPPER(probdesc) like '%INK%')"},
        {"  printer  ", false, false, p},
        {"", false, false, ""},
        {"and", false, false, ""},
        // Operators at the ends or after another operator are ignored.
        {"AND printer OR", false, false, p},
        {"printer and and toner", false, false, p + " AND " + t},
        {"printer AND OR toner", false, false, p + " AND " + t},
        {"printer,,toner", false, false, p + " OR " + t},
        {"\"paper jam\" toner", false, false, "(UPPER(probdesc) like '%PAPER JAM%') OR " + t},
        // Quotes and colons doubled; the user's own wildcards kept.
        {"O'Brien", false, false, "(UPPER(probdesc) like '%O''BRIEN%')"},
        {"a:b", false, false, "(UPPER(probdesc) like '%A::B%')"},
        {"50%_off", false, false, "(UPPER(probdesc) like '%50%_OFF%')"},
        {"toner", false, true,
         "((UPPER(probdesc) like 'TONER %') OR (UPPER(probdesc) like '% TONER %') OR "
         "(UPPER(probdesc) like '% TONER'))"},
        {"Printer and Toner", true, false,
         "(probdesc like '%Printer%') and (probdesc like '%Toner%')"},
        {"it's", true, true,
         "((probdesc like 'it''s %') OR (probdesc like '% it''s %') OR "
         "(probdesc like '% it''s'))"},
    };
    // The case-insensitive expectations are the same text on kinds F, C1 and C2.
    for (const char* kind : {"F", "C1", "C2"}) {
        const TSqlDialect& dialect = TSqlDialect::ForKind(kind);
        for (const auto& c : cases) {
            // Case-sensitive matching has its own form on the desktop kind.
            if (c.caseSensitive && QString(kind) == "F") continue;
            SCOPED_TRACE(std::string(kind) + ": " + c.search);
            EXPECT_EQ(BuildLikeClause("probdesc", c.search, c.caseSensitive, c.wholeWords, dialect),
                      c.expected);
        }
    }
}

// --- Against a real SQLite database -------------------------------------

class HkwLibDb : public ::testing::Test {
protected:
    // Each test gets a new SQLite file in its own temporary folder, removed with the fixture.
    // Timeout=2000 is passed in the connect string.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        db_.ConnectString = "Driver=SQLite3;Database=" + dir_.path() + "/t.db;Timeout=2000";
        db_.Connect();
    }

    // Keys of the rows of "texts" that the condition selects.
    QSet<int> Select(const QString& condition) {
        // Runs the condition against the texts table and collects the keys of the matching rows,
        // so order does not matter.
        THstmt s(db_);
        s.SetSQL("select k from texts where " + condition);
        s.Execute();
        QSet<int> keys;
        while (s.Fetch()) keys << s.Column(0).toInt();
        return keys;
    }

    QTemporaryDir dir_;
    THdbc db_;
};

// Integer n = 0 is not blank, but a NUMERIC 0, the zero timestamp, an empty string and every null
// are. QuotedOrNull quotes even numbers ('7'), doubles quotes and colons, and gives NULL for null.
TEST_F(HkwLibDb, FieldRoutinesByKindAndValue) {
    db_.ExecSQL(
        "create table t (k INTEGER, n INTEGER, amount NUMERIC(10,2), stamp TIMESTAMP, "
        "name VARCHAR(20))");
    // The colons of the stamp literal are doubled, as the statement text here expects.
    db_.ExecSQL("insert into t values (1, 0, 0, '1899-12-30 00::00::00', '')");
    db_.ExecSQL("insert into t values (2, 7, 12.5, '2004-03-05 09::07::59', 'x')");
    db_.ExecSQL("insert into t values (3, null, null, null, null)");
    THstmt named(db_);
    named.SetSQL("update t set name = :name where k = 2");
    // A bound parameter carries quotes and colons as they are; the quoted form expected below is
    // built from this value.
    named.ParamByName("name") = QString("O'Brien: a:b");
    named.Execute();

    TOEDataSet ds(&db_);
    ds.SetSQL("select * from t order by k");
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 3);

    // A nullptr in quoted skips the QuotedOrNull check for that row.
    const struct {
        const char* column;
        bool blank[3];
        const char* quoted[3];
    } cases[] = {
        {"n", {false, false, true}, {"'0'", "'7'", "NULL"}},
        {"amount", {true, false, true}, {nullptr, nullptr, "NULL"}},
        {"stamp", {true, false, true}, {nullptr, nullptr, "NULL"}},
        {"name", {true, false, true}, {"''", "'O''Brien:: a::b'", "NULL"}},
    };
    for (int row = 0; row < 3; ++row) {
        // Rows are addressed from 0 here; row 0 is key 1 because of the ORDER BY.
        ds.SetRecNo(row);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.column) + " row " + std::to_string(row));
            const TField& f = ds.FieldByName(c.column);
            EXPECT_EQ(FieldIsBlank(f), c.blank[row]);
            if (c.quoted[row]) {
                EXPECT_EQ(QuotedOrNull(f), c.quoted[row]);
            }
        }
    }

    ds.SetRecNo(0);
    EXPECT_EQ(SqlDateOrNull(ds.FieldByName("stamp")), "{d '1899-12-30'}");
    EXPECT_EQ(TextOrNull(ds.FieldByName("n")), "0");
    ds.SetRecNo(1);
    EXPECT_EQ(SqlDateOrNull(ds.FieldByName("stamp")), "{d '2004-03-05'}");
    EXPECT_EQ(TextOrNull(ds.FieldByName("n")), "7");
    // The amount is compared as a number, not as text.
    EXPECT_DOUBLE_EQ(TextOrNull(ds.FieldByName("amount")).toDouble(), 12.5);
    EXPECT_EQ(TextOrNull(ds.FieldByName("name")), "O'Brien: a:b");
    ds.SetRecNo(2);
    // Every column of the all-null row gives NULL from both TextOrNull and SqlDateOrNull, whatever
    // its type.
    for (const char* column : {"n", "amount", "stamp", "name"}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(TextOrNull(ds.FieldByName(column)), "NULL");
        EXPECT_EQ(SqlDateOrNull(ds.FieldByName(column)), "NULL");
    }

    // A field of a data set that is not open is blank, whatever it holds.
    TOEDataSet closed(&db_);
    closed.SetSQL("select * from t");
    // A TField built by hand over a data set never opened counts as blank.
    const TField field(&closed, 0, "n", odbcvalue::Kind::Integer, 10, 0);
    EXPECT_TRUE(FieldIsBlank(field));
}

// Puts QuotedOrNull and the two literal builders into an INSERT's text and reads the row back. The
// doubled quotes and colons arrive as the original characters, the date keeps the day, and the
// timestamp keeps the minute but not the seconds.
TEST_F(HkwLibDb, LiteralsReachTheDatabaseAsTheirValues) {
    db_.ExecSQL("create table src (name VARCHAR(40))");
    db_.ExecSQL("create table dst (name VARCHAR(40), d TIMESTAMP, ts TIMESTAMP)");
    const QString name = "O'Brien: a:b ::c";
    THstmt put(db_);
    put.SetSQL("insert into src values (:v)");
    put.ParamByName("v") = name;
    put.Execute();

    TOEDataSet src(&db_);
    src.SetSQL("select name from src");
    src.Open();
    THstmt insert(db_);
    insert.SetSQL("insert into dst values (" + QuotedOrNull(src.FieldByName("name")) + ", " +
                  SqlDateLiteral(At(2004, 3, 5, 9, 7, 59)) + ", " +
                  SqlTimestampLiteral(At(2004, 3, 5, 9, 7, 59)) + ")");
    insert.Execute();

    TOEDataSet dst(&db_);
    dst.SetSQL("select * from dst");
    dst.Open();
    ASSERT_EQ(dst.RecordCount(), 1);
    EXPECT_EQ(dst.FieldByName("name").AsString(), name);
    EXPECT_EQ(dst.FieldByName("d").AsDateTime().date(), QDate(2004, 3, 5));
    EXPECT_EQ(dst.FieldByName("ts").AsDateTime(), At(2004, 3, 5, 9, 7));
}

// Runs the clauses on SQLite under the F dialect. "jam" as a whole word finds rows 1, 2 and 5 but
// not "jammed", and a case-sensitive search tells "Printer" from "printer".
TEST_F(HkwLibDb, LikeClauseSelectsTheRowsOnTheDesktopKind) {
    db_.ExecSQL("create table texts (k INTEGER, probdesc VARCHAR(40))");
    const char* texts[] = {"Printer jam",   "printer jam", "Toner low: O'Brien:x", "100% done",
                           "paper jam now", "jammed",      "no toner left"};
    THstmt put(db_);
    put.SetSQL("insert into texts values (:k, :t)");
    for (int k = 1; k <= 7; ++k) {
        put.ParamByName("k") = k;
        put.ParamByName("t") = QString(texts[k - 1]);
        put.Execute();
    }

    const TSqlDialect& dialect = TSqlDialect::ForKind("F");
    const struct {
        const char* search;
        bool caseSensitive;
        bool wholeWords;
        QSet<int> keys;
    } cases[] = {
        {"printer", false, false, {1, 2}},
        {"Printer", true, false, {1}},
        {"printer", true, false, {2}},
        {"jam", false, true, {1, 2, 5}},
        {"jam paper", false, false, {1, 2, 5, 6}},
        {"jam AND paper", false, false, {5}},
        {"jam AND Printer", true, false, {1}},
        {"Toner", true, true, {3}},
        {"toner", true, true, {7}},
        {"O'Brien:x", false, false, {3}},
        {":x", true, false, {3}},
        {"\"low: o'b\"", false, false, {3}},
        {"0%d", false, false, {4}},  // the typed % is a wildcard
        {"AND jam OR", false, true, {1, 2, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        const QString condition =
            BuildLikeClause("probdesc", c.search, c.caseSensitive, c.wholeWords, dialect);
        EXPECT_EQ(Select(condition), c.keys) << condition.toStdString();
    }
}

// On SQLite the SQL text is left as it was, and the set still opens and returns the trimmed value.
TEST_F(HkwLibDb, TrimFixLeavesOtherDriversAlone) {
    db_.ExecSQL("create table t (name VARCHAR(20))");
    db_.ExecSQL("insert into t values ('  a  ')");
    TOEDataSet ds(&db_);
    const QString sql = "select trim(name) as tn from t";
    ds.SetSQL(sql);
    OpenWithSqlServerTrimFix(ds);
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(ds.SQL(), sql);
    EXPECT_EQ(ds.FieldByName("tn").AsString(), "a");
}

// --- Opening documents ---------------------------------------------------

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Each URL passed to the handler, in order of arrival.
    QList<QUrl> urls;
public Q_SLOTS:
    // Invoked by QDesktopServices through this slot name, which is why the class needs Q_OBJECT
    // and the moc include at the end of the file.
    void Open(const QUrl& url) { urls << url; }
};

// An empty path does nothing. An existing file is handed to the file-URL handler. A missing file
// and a folder each raise one error, "File does not exist", recorded by ScriptedAnswerer instead
// of a dialog.
TEST(HkwLib, OpenDocument) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.path() + "/report.txt";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    UrlCatcher catcher;
    // Catches every file URL so no document is really opened; the handler is removed again before
    // the results are checked.
    QDesktopServices::setUrlHandler("file", &catcher, "Open");
    ui::ScriptedAnswerer answers;

    OpenDocument("");
    OpenDocument(file);
    OpenDocument(dir.path() + "/missing.txt");
    OpenDocument(dir.path());  // a folder is not a document
    QDesktopServices::unsetUrlHandler("file");

    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(file)});
    EXPECT_EQ(answers.Texts(), (QStringList{"File does not exist", "File does not exist"}));
    EXPECT_EQ(answers.Count(ui::Kind::Error), 2);
}

}  // namespace

#include "hkw_lib_test.moc"
