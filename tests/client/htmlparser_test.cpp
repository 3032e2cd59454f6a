// The tip parser without a screen: how a tip is cut into tags and text runs,
// which tag a tag test recognises, the FONT colour values and the integer
// list.
#include "client/tips/htmlparser.h"

#include <gtest/gtest.h>

#include "client/tips/htmlattributes.h"
#include "client/tips/htmlcolours.h"
#include "client/tips/integerlist.h"

namespace {

// Records every event as one string with its token index. Each case can then check order, kind and
// index in a single comparison.
struct TEventLog {
    QStringList events;  // "tag 1 <B>" / "text 2 F11"
    void Attach(TCoolHtmlParser& parser) {
        parser.OnTagEvent = [this](const QString& s, int i) {
            events << QStringLiteral("tag %1 %2").arg(i).arg(s);
        };
        parser.OnTextEvent = [this](const QString& s, int i) {
            events << QStringLiteral("text %1 %2").arg(i).arg(s);
        };
    }
};

struct TSplitCase {
    const char* what;
    QStringList lines;
    QStringList tokens;
    QStringList events;
};

TEST(HtmlParser, SplitsLinesIntoTagsAndTextRunsInOrder) {
    // Indexes are positions in Tokens(), and empty runs also take positions. For "<B><I>x</I></B>"
    // the tags therefore arrive at 1, 3, 5 and 7. Each line is split on its own, so "<FONT"
    // without its ">" becomes text.
    const TSplitCase cases[] = {
        {"tags and text",
         {"Press <B>F11</B> now"},
         {"Press ", "<B>", "F11", "</B>", " now"},
         {"text 0 Press ", "tag 1 <B>", "text 2 F11", "tag 3 </B>", "text 4  now"}},
        {"empty runs are kept in the list but not reported",
         {"<B><I>x</I></B>"},
         {"", "<B>", "", "<I>", "x", "</I>", "", "</B>"},
         {"tag 1 <B>", "tag 3 <I>", "text 4 x", "tag 5 </I>", "tag 7 </B>"}},
        {"a tag split over two lines arrives as text",
         {"one <FONT", "color=Red>two"},
         {"one ", "<FONT", "color=Red>", "two"},
         {"text 0 one ", "text 1 <FONT", "text 2 color=Red>", "text 3 two"}},
        {"text runs are never joined across lines",
         {"first", "second"},
         {"first", "second"},
         {"text 0 first", "text 1 second"}},
        {"a lone > outside a tag is text", {"a > b"}, {"a > b"}, {"text 0 a > b"}},
        {"no lines", {}, {}, {}},
    };
    for (const TSplitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new parser and a new log for each case, so no tokens or events carry over.
        TCoolHtmlParser parser;
        TEventLog log;
        log.Attach(parser);
        parser.HtmlStrings = c.lines;
        parser.Execute();
        EXPECT_EQ(parser.Tokens(), c.tokens);
        EXPECT_EQ(log.events, c.events);
    }
}

// Progress is reported after each line: 4 lines give 25, 50, 75 and 100.
TEST(HtmlParser, ReportsProgressPerLineAndStopsWhenAborted) {
    TCoolHtmlParser parser;
    TEventLog log;
    log.Attach(parser);
    parser.HtmlStrings = {"a", "b", "c", "d"};
    QList<int> percents;
    parser.OnProgress = [&](int percent) { percents << percent; };
    parser.Execute();
    EXPECT_EQ(percents, (QList<int>{25, 50, 75, 100}));

    percents.clear();
    log.events.clear();
    parser.OnProgress = [&](int percent) {
        percents << percent;
        // An Abort from inside the callback at 50 stops the run after the second line, so only "a"
        // and "b" produce events.
        if (percent >= 50) parser.Abort();
    };
    parser.Execute();
    EXPECT_EQ(percents, (QList<int>{25, 50}));
    EXPECT_EQ(log.events, (QStringList{"text 0 a", "text 1 b"}));

    // The next run starts afresh.
    parser.OnProgress = nullptr;
    // The run after an abort covers all four lines again.
    parser.Execute();
    EXPECT_EQ(parser.Tokens().size(), 4);
}

// Names must match whole and case is ignored: BR does not match B, and ABBR does not match A. The
// closing flag must agree with the slash. H is expected to match any numbered heading, while H3
// does not match H2.
TEST(HtmlParser, TagTestMatchesWholeNamesInEitherCase) {
    struct {
        const char* tag;
        const char* name;
        bool closing;
        bool matches;
    } const cases[] = {
        {"<B>", "B", false, true},        {"<b>", "B", false, true},
        {"</B>", "B", false, false},      {"</b>", "B", true, true},
        {"<B>", "B", true, false},        {"<BR>", "B", false, false},
        {"<BR>", "BR", false, true},      {"<br/>", "BR", false, true},
        {"</H3>", "H", true, true},       {"</h1>", "H", true, true},
        {"<H2>", "H2", false, true},      {"<H2>", "H3", false, false},
        {"<B", "B", false, false},        {"<FONT color=Red>", "FONT", false, true},
        {"<A href=x>", "A", false, true}, {"<ABBR>", "A", false, false},
        {"</UL>", "UL", true, true},      {"<LI>", "L", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsHtmlTag(QString::fromLatin1(c.tag), QString::fromLatin1(c.name), c.closing),
                  c.matches)
            << c.tag << " " << c.name << (c.closing ? " closing" : " opening");
}

// Attribute names are found in any case, surrounding quotes are dropped, and a missing attribute
// gives nullopt.
TEST(HtmlParser, ReadsFontAttributesAndColours) {
    const QString tag = QStringLiteral("<FONT FACE=\"Times New Roman\" size=12 Color=\"Red\">");
    EXPECT_EQ(HtmlAttribute(tag, "face"), QStringLiteral("Times New Roman"));
    EXPECT_EQ(HtmlAttribute(tag, "SIZE"), QStringLiteral("12"));
    EXPECT_EQ(HtmlAttribute(tag, "color"), QStringLiteral("Red"));
    EXPECT_EQ(HtmlAttribute(tag, "font"), std::nullopt);

    // Six digits after "#" are read as pairs; a pair that is not hex is expected to read as 255.
    // Names match with or without "cl" and in any case. Unknown names, "#FFF" and "" give nullopt.
    struct {
        const char* value;
        std::optional<TRgb> colour;
    } const cases[] = {
        {"#FF8000", TRgb{255, 128, 0}},
        {"#ff8000", TRgb{255, 128, 0}},
        {"#GG0000", TRgb{255, 0, 0}},
        {"#00GG00", TRgb{0, 255, 0}},
        {"Green", TRgb{0, 128, 0}},
        {"clRed", TRgb{255, 0, 0}},
        {"clred", TRgb{255, 0, 0}},
        {"Blue", TRgb{0, 0, 255}},
        {"Crimson", std::nullopt},
        {"R", std::nullopt},
        {"", std::nullopt},
        {"#FFF", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(HtmlColour(c.value), c.colour) << c.value;
}

TEST(IntegerList, KeepsItsItemsAndReportsEveryChange) {
    TIntegerList list;
    int changes = 0;
    // Counts changes to list only; other has no OnChange.
    list.OnChange = [&] { ++changes; };
    auto items = [&list] {
        QList<int> out;
        for (int i = 0; i < list.Count(); ++i) out << list.Item(i);
        return out;
    };
    EXPECT_EQ(list.Add(5), 0);
    EXPECT_EQ(list.Add(3), 1);
    list.Insert(0, 9);
    EXPECT_EQ(items(), (QList<int>{9, 5, 3}));
    EXPECT_EQ(list.IndexOf(3), 2);
    EXPECT_EQ(list.IndexOf(7), -1);
    list.Exchange(0, 2);
    EXPECT_EQ(items(), (QList<int>{3, 5, 9}));
    list.Move(0, 2);
    EXPECT_EQ(items(), (QList<int>{5, 9, 3}));
    list.Sort([](int a, int b) { return a - b; });
    EXPECT_EQ(items(), (QList<int>{3, 5, 9}));
    TIntegerList other;
    other.Add(1);
    // The list becomes {3, 5, 9, 1}, then {5, 9, 1} after Delete, then {4, 9, 1} after SetItem.
    list.AddList(other);
    list.Delete(0);
    list.SetItem(0, 4);
    EXPECT_EQ(items(), (QList<int>{4, 9, 1}));
    other.Assign(list);
    EXPECT_EQ(other.Count(), 3);
    EXPECT_EQ(other.Item(2), 1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Ten changes in all: two Adds, then Insert, Exchange, Move, Sort, AddList, Delete, SetItem
    // and Clear.
    EXPECT_EQ(changes, 10);
}

}  // namespace
