// Reading import text files: records by each line-end mode, the three field
// splitters, the separator and layout guesses and the column markers.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "admin/importexport/columnmarkers.h"
#include "admin/importexport/fieldsplitters.h"
#include "admin/importexport/textrecords.h"
#include "admin/importexport/textsource.h"

namespace {

class ImportText : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes) {
        const QString path = dir.filePath(QString("f%1.txt").arg(++n));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QStringList Records(const QByteArray& bytes, TRecordFormat format) {
        TTextSource src;
        EXPECT_TRUE(src.Open(Write(bytes)));
        QStringList out;
        QString r;
        while (ReadRecord(src, r, format)) out << r;
        return out;
    }
    QTemporaryDir dir;
    int n = 0;
};

TEST_F(ImportText, RecordsByLineEndMode) {
    struct Case {
        QByteArray text;
        TRecordFormat format;
        QStringList want;
    } cases[] = {
        {"ab\r\ncd\r\n", {kRecCrLf}, {"ab", "cd"}},
        {"a\nb\r\n", {kRecCrLf}, {"a\nb"}},      // a lone LF is data
        {"\nab\r\n", {kRecCrLf}, {"\nab"}},      // LF at the start of a record
        {"a\r\nb\n", {kRecCrLf}, {"a", "b\n"}},  // the last record ends at the file's end
        {"a\r\nb\n", {kRecLf}, {"a", "b"}},      // a record's last CR is no part of it
        {"\"a\nb\"\r\nc\r\n", {kRecCrLf, {}, 0, u'"', ","}, {"\"a\nb\"", "c"}},
        {"x,\"a\r\nb\"\r\nc\r\n", {kRecCrLf, {}, 0, u'"', ","}, {"x,\"a\r\nb\"", "c"}},
        {"x,\"a\nb\"\nc\n", {kRecLf, {}, 0, u'"', ","}, {"x,\"a\nb\"", "c"}},
        {"x,\"a\rb\"\rc\r", {kRecCr, {}, 0, u'"', ","}, {"x,\"a\rb\"", "c"}},
        {"x,a\"b\r\nc\r\n", {kRecCrLf, {}, 0, u'"', ","}, {"x,a\"b", "c"}},  // no quotes open
        {"a\rb\rc", {kRecCr}, {"a", "b", "c"}},
        {"a#b##c##", {kRecOther, "##"}, {"a#b", "c"}},
        {"a;b;", {kRecOther, ";"}, {"a", "b"}},
        {"x\r\ny", {kRecOther, ""}, {"x", "y"}},  // empty other separator: CRLF
        {"abcdefgh", {kRecLength, {}, 4}, {"abcd", "efgh"}},
        {"abcdefghi", {kRecLength, {}, 4}, {"abcd", "efgh", "i"}},
        {"ab\r\ncd", {kRecLength, {}, 0}, {"ab\r\ncd"}},  // length 0 never ends a record
        {"\r\n\r\n", {kRecCrLf}, {"", ""}},
        {"", {kRecCrLf}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Records(c.text, c.format), c.want) << c.text.toStdString();
}

TEST_F(ImportText, TextIsUtf8ElseWindows1252OrDos) {
    EXPECT_EQ(Records("caf\xc3\xa9\r\n", {}), QStringList{u"café"_qs});
    EXPECT_EQ(Records("caf\xe9 \x80\r\n", {}), QStringList{u"café €"_qs});
    TTextSource dos;
    ASSERT_TRUE(dos.Open(Write("caf\x82\r\n"), true));
    QString r;
    ASSERT_TRUE(ReadRecord(dos, r, {}));
    EXPECT_EQ(r, u"café"_qs);
}

TEST_F(ImportText, PreviewStartsAtTheStartLineAndHoldsTwentyRecords) {
    QByteArray text;
    for (int i = 1; i <= 30; ++i) text += QByteArray::number(i) + "\r\n";
    TTextSource src;
    ASSERT_TRUE(src.Open(Write(text)));
    const QStringList from1 = ReadFileRecords(src, 1, {});
    ASSERT_EQ(from1.size(), 20);
    EXPECT_EQ(from1.front(), "1");
    EXPECT_EQ(from1.back(), "20");
    const QStringList from25 = ReadFileRecords(src, 25, {});
    EXPECT_EQ(from25, QStringList({"25", "26", "27", "28", "29", "30"}));
    EXPECT_TRUE(ReadFileRecords(src, 40, {}).isEmpty());
}

TEST_F(ImportText, GuessesTheLineEnd) {
    struct Case {
        QByteArray text;
        int want;
    } cases[] = {
        {"a\rb\rc", kRecCr},
        {"a\nb\n", kRecLf},
        {"a\r\nb\r\n", kRecCrLf},
        {"no line ends", kRecCrLf},
        {"a\r\nb\nc\n", kRecLf},
        // Most LFs follow a CR: a quoted line break does not change that.
        {"a\r\n\"b\nc\"\r\nd\r\n", kRecCrLf},
    };
    for (const auto& c : cases) {
        TTextSource src;
        ASSERT_TRUE(src.Open(Write(c.text)));
        EXPECT_EQ(GuessRecordSeparator(src), c.want) << c.text.toStdString();
    }
}

TEST(ImportSplitters, Delimited) {
    struct Case {
        QString record, separators;
        QChar delimiter;
        QStringList want;
    } cases[] = {
        {"a,b,c", ",", u'"', {"a", "b", "c"}},
        {R"("a,b",c)", ",", u'"', {"a,b", "c"}},
        {R"("x""y",z)", ",", u'"', {R"(x"y)", "z"}},
        {R"(a"b,c)", ",", u'"', {R"(a"b)", "c"}},
        {R"("ab"c,d)", ",", u'"', {"abc", "d"}},  // text after the closing quote stays
        {"a,,b,", ",", u'"', {"a", "", "b", ""}},
        {"a;b c\td", "; \t", u'"', {"a", "b", "c", "d"}},
        {"'a,b',c", ",", u'\'', {"a,b", "c"}},
        {R"("a,b")", ",", QChar(), {R"("a)", R"(b")"}},
        {"", ",", u'"', {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitDelimited(c.record, c.separators, c.delimiter), c.want)
            << c.record.toStdString();
    const QStringList many = SplitDelimited(QString(150, u','), ",", u'"');
    EXPECT_EQ(many.size(), kMaxImportColumns);
}

TEST(ImportSplitters, HtmlCells) {
    EXPECT_EQ(SplitHtml("<tr><td>a</td><td>b c</td></tr>"), QStringList({"a", "b c"}));
    EXPECT_EQ(SplitHtml("<TR><TD><b>x</b>y</TD></TR>"), QStringList({"x", "y"}));
    // An element around a cell's text closes one cell; an empty cell is one.
    EXPECT_EQ(SplitHtml("<TR><TD A=1><FONT B=\"2\">x</FONT></TD><TD><FONT></FONT></TD>"
                        "<td> <i>z</i> </td></TR>"),
              QStringList({"x", "", "z"}));
    EXPECT_EQ(SplitHtml("<a></a><b>1</b>"), QStringList({"", "1"}));
    // Headings name the columns: a row of them is no record; beside values
    // they are values.
    EXPECT_EQ(SplitHtml("<TH BGCOLOR=#c0c0c0><FONT>id</FONT></TH>"), QStringList());
    EXPECT_EQ(SplitHtml("<tr><th>name</th><th>city</th></tr>"), QStringList());
    EXPECT_EQ(SplitHtml("<tr><th>Ann</th><td>Oslo</td></tr>"), QStringList({"Ann", "Oslo"}));
    EXPECT_EQ(SplitHtml("<td>1 &lt; 2 &amp;&amp; 3 &gt; 2</td>"), QStringList({"1 < 2 && 3 > 2"}));
    EXPECT_EQ(SplitHtml("<td>&quot;hi&quot; &amp;quot;</td>"), QStringList({"\"hi\" &quot;"}));
    EXPECT_EQ(SplitHtml("no tags"), QStringList());
    EXPECT_EQ(SplitHtml("</TABLE></BODY></HTML>"), QStringList());  // tags alone: no record
}

TEST(ImportSplitters, FixedColumns) {
    const QList<TFixedColumn> cols{{1, 3}, {4, 5}, {0, 0}, {9, 10}};
    EXPECT_EQ(SplitFixed("abcdefghijk", cols), QStringList({"abc", "defgh", "", "ijk"}));
    EXPECT_EQ(SplitFixed("ab", cols), QStringList({"ab", "", "", ""}));
}

TEST(ImportMarkers, SlotsFreeCompactAndSort) {
    TColumnMarkers m;
    EXPECT_EQ(m.Add(10), 0);
    EXPECT_EQ(m.Add(5), 1);
    EXPECT_EQ(m.Add(10), -1);  // already there
    m.Delete(10);
    EXPECT_EQ(m.Slot(0), TColumnMarkers::kFree);
    EXPECT_EQ(m.Used(), 2);  // the freed slot stays inside the count
    EXPECT_EQ(m.Find(5), 1);
    EXPECT_EQ(m.Find(10), -1);
    m.Add(7);
    m.Move(2, 5);
    EXPECT_EQ(m.FindOther(5, 2), 1);
    EXPECT_EQ(m.FindOther(5, 1), 2);

    m.Clear();
    for (int p = 1; p <= 100; ++p) ASSERT_GE(m.Add(p), 0);
    EXPECT_EQ(m.Add(200), -1);  // full, no free slot: refused
    m.Delete(50);
    EXPECT_EQ(m.Add(200), 99);  // compacted first, then the last slot
    EXPECT_EQ(m.Count(), 100);
    m.Sort();
    EXPECT_EQ(m.Positions().back(), 200);
    EXPECT_FALSE(m.Positions().contains(50));
}

TEST(ImportMarkers, ColumnSpansFromMarkers) {
    TColumnMarkers m;
    m.Add(8);
    m.Add(3);
    m.Add(5);
    m.Delete(5);
    const QStringList lines{"abcdefghij", "abc"};
    const auto spans = UpdateColWidthsFromBreaks(m, lines);
    ASSERT_EQ(spans.size(), 3);
    EXPECT_EQ(spans[0].start, 0);
    EXPECT_EQ(spans[0].width, 3);
    EXPECT_EQ(spans[1].start, 3);
    EXPECT_EQ(spans[1].width, 5);
    EXPECT_EQ(spans[2].start, 8);
    EXPECT_EQ(spans[2].width, 10 + 50 - 8);
    EXPECT_EQ(m.Positions(), QList<int>({3, 8}));
    TColumnMarkers none;
    EXPECT_EQ(UpdateColWidthsFromBreaks(none, {"abc"}).size(), 1);
}

TEST(ImportGuess, FileType) {
    // Three commas, two candidate marker positions: delimited with the comma.
    auto csv = GuessFileType({"12 ab,cd,ef,gh", "12 xy,z"});
    EXPECT_EQ(csv.format, 0);
    EXPECT_EQ(csv.separator, u',');
    auto semi = GuessFileType({"a;b;c;d", "e;f;g;h"});
    EXPECT_EQ(semi.format, 0);
    EXPECT_EQ(semi.separator, u';');
    // Columns lined up with blanks: fixed width, a marker where each column
    // starts.
    auto fixed = GuessFileType({"abc  12  x", "def  34  y", "ghi  56  z"});
    EXPECT_EQ(fixed.format, 1);
    EXPECT_EQ(fixed.markers, QList<int>({5, 9}));
    struct Case {
        QStringList lines;
        QList<int> markers;
    } cases[] = {
        // Blanks inside values (words, a date and its time, a negative
        // number, slashes and colons) start no column, even where every
        // line has one.
        {{"1   Café Zoë    05/03/2026 10:15:30  -12.5", "2   Ann Lee     06/03/2026 11:00:00  7"},
         {4, 16, 37}},
        // A column that has a character in one line gets no marker; shorter
        // lines do not count; a column starts after two blanks in one line.
        {{"ab  cd ef  gh", "ab  cdxef", "ab  cd ef   h"}, {4, 11}},
        // Numbers lined up on the right, behind a first column that starts
        // with blanks.
        {{"  ab     12  x", "  cde  1234  y"}, {7, 13}},
        // One blank between columns everywhere is read as one value.
        {{"abc def", "ghi jkl"}, {}},
    };
    for (const Case& c : cases) {
        const TFileTypeGuess guess = GuessFileType(c.lines);
        EXPECT_EQ(guess.markers, c.markers) << c.lines.join("|").toStdString();
        EXPECT_EQ(guess.format, c.markers.isEmpty() ? 0 : 1);
    }
}

}  // namespace
