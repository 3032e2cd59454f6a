// A tip written in our small HTML turned into a formatted QTextEdit: each
// tag's effect on the characters after it and on the paragraphs.
#include "client/tips/widgets/minihtmltortf.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <memory>

#include "tests/support/testapp.h"

namespace {

// The edit's base point size; heading sizes are checked as offsets from it.
constexpr qreal kPoints = 10;

std::unique_ptr<QTextEdit> Converted(const QStringList& lines) {
    TestApplication();
    auto edit = std::make_unique<QTextEdit>();
    QFont font = edit->font();
    font.setPointSizeF(kPoints);
    edit->setFont(font);
    // Text put in beforehand shows that the conversion replaces what the edit held, since the
    // tests' expected text does not contain it.
    edit->setPlainText(QStringLiteral("old text"));
    TMiniHtmlToRtfParser converter;
    converter.SetRichEdit(edit.get());
    converter.Strings = lines;
    converter.Execute();
    return edit;
}

// The format of the first character of `word`.
QTextCharFormat FormatOf(QTextEdit& edit, const QString& word) {
    // The search is case-sensitive, so that words like "here" and "Here" stay distinct.
    const QTextCursor found = edit.document()->find(word, 0, QTextDocument::FindCaseSensitively);
    EXPECT_FALSE(found.isNull()) << word.toStdString();
    QTextCursor at(edit.document());
    // QTextCursor::charFormat gives the format of the character before the cursor, so one past the
    // start reads the word's first character. For "F11" at 6, position 7 reads F.
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

// Anything at QFont::Bold or heavier counts as bold, so a demibold weight does not.
bool Bold(const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }

std::optional<QColor> Colour(const QTextCharFormat& f) {
    // No foreground brush means the default colour, kept apart from an explicit one such as black.
    if (!f.hasProperty(QTextFormat::ForegroundBrush)) return std::nullopt;
    return f.foreground().color();
}

// Each paragraph as "text" or "* text" when it has a bullet.
QStringList Paragraphs(QTextEdit& edit) {
    QStringList out;
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
        out << (b.textList() ? QStringLiteral("* ") : QString()) + b.text();
    return out;
}

TEST(MiniHtmlToRtf, BoldItalicUnderlineAndLinksInEitherCase) {
    auto edit =
        Converted({"Press <B>F11</B> to <i>find</i> <U>more</U> or <a href=x>here</A> end"});
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Press F11 to find more or here end"));
    EXPECT_TRUE(Bold(FormatOf(*edit, "F11")));
    EXPECT_FALSE(Bold(FormatOf(*edit, "Press")));
    // The first character of " to" is the space right after </B>, which shows that the bold stops
    // at the tag.
    EXPECT_FALSE(Bold(FormatOf(*edit, " to")));
    EXPECT_TRUE(FormatOf(*edit, "find").fontItalic());
    EXPECT_FALSE(FormatOf(*edit, " more").fontItalic());
    EXPECT_TRUE(FormatOf(*edit, "more").fontUnderline());
    EXPECT_TRUE(FormatOf(*edit, "here").fontUnderline());
    // A link is shown blue and underlined; " end" then shows that </A> takes both away.
    EXPECT_EQ(Colour(FormatOf(*edit, "here")), QColor(0, 0, 255));
    EXPECT_FALSE(FormatOf(*edit, " end").fontUnderline());
    EXPECT_EQ(Colour(FormatOf(*edit, " end")), std::nullopt);
    EXPECT_EQ(FormatOf(*edit, "Press").fontPointSize(), kPoints);
}

TEST(MiniHtmlToRtf, ClosingALinkOrFontRestoresEveryDefault) {
    // The closing A ends the bold too: " y" is plain although </B> comes later.
    auto edit = Converted({"<B><A>x</A> y</B> <FONT color=Blue><B>blue</B></FONT> after"});
    EXPECT_TRUE(Bold(FormatOf(*edit, "x")));
    EXPECT_FALSE(Bold(FormatOf(*edit, " y")));
    EXPECT_FALSE(FormatOf(*edit, " y").fontUnderline());
    EXPECT_TRUE(Bold(FormatOf(*edit, "blue")));
    EXPECT_EQ(Colour(FormatOf(*edit, "blue")), QColor(0, 0, 255));
    EXPECT_EQ(Colour(FormatOf(*edit, "after")), std::nullopt);
    EXPECT_FALSE(Bold(FormatOf(*edit, "after")));
}

TEST(MiniHtmlToRtf, FontColourFaceAndSize) {
    struct {
        const char* attributes;
        std::optional<QColor> colour;
    } const cases[] = {
        {"color=#FF8000", QColor(255, 128, 0)}, {"color=#GG0000", QColor(255, 0, 0)},
        {"color=Green", QColor(0, 128, 0)},     {"color=clRed", QColor(255, 0, 0)},
        {"COLOR=\"Red\"", QColor(255, 0, 0)},   {"color=Crimson", std::nullopt},
    };
    for (const auto& c : cases) {
        auto edit = Converted({QStringLiteral("<FONT %1>word</FONT>").arg(c.attributes)});
        EXPECT_EQ(Colour(FormatOf(*edit, "word")), c.colour) << c.attributes;
    }
    auto edit =
        Converted({"<font face=\"DejaVu Serif\" size=14>big</font> <FONT size=1.5>same</FONT>"});
    EXPECT_EQ(FormatOf(*edit, "big").fontFamilies().toStringList(), QStringList{"DejaVu Serif"});
    EXPECT_EQ(FormatOf(*edit, "big").fontPointSize(), 14);
    // A size that is not a whole number is ignored, so the text keeps the base size.
    EXPECT_EQ(FormatOf(*edit, "same").fontPointSize(), kPoints);
}

TEST(MiniHtmlToRtf, HeadingsAreBoldAndLargerUntilAnyHeadingEnds) {
    auto edit = Converted({"<H2>Title</H2>text <h4>Small</h4> <H1>One</H3>back"});
    EXPECT_TRUE(Bold(FormatOf(*edit, "Title")));
    // A heading adds its number to the base size: H2 gives 10 + 2 = 12, H4 gives 14, and H1 gives
    // 11.
    EXPECT_EQ(FormatOf(*edit, "Title").fontPointSize(), kPoints + 2);
    EXPECT_EQ(FormatOf(*edit, "Small").fontPointSize(), kPoints + 4);
    // </H3> ends the H1 heading, so "back" returns to plain text at the base size.
    EXPECT_EQ(FormatOf(*edit, "One").fontPointSize(), kPoints + 1);
    for (const char* plain : {"text", "back"}) {
        EXPECT_FALSE(Bold(FormatOf(*edit, plain))) << plain;
        EXPECT_EQ(FormatOf(*edit, plain).fontPointSize(), kPoints) << plain;
    }
}

TEST(MiniHtmlToRtf, LineBreaksParagraphsAndBullets) {
    struct {
        const char* what;
        QStringList lines;
        QStringList paragraphs;
    } const cases[] = {
        {"BR starts a line", {"one<BR>two<br>three"}, {"one", "two", "three"}},
        {"LI, LI, /UL", {"Keys:<UL><LI>F11<LI>F12</UL>done"}, {"Keys:", "* F11", "* F12", "done"}},
        {"P after a bullet ends it", {"<LI>a<P>b"}, {"", "* a", "b"}},
        {"P after text leaves an empty line", {"a<P>b"}, {"a", "", "b"}},
        {"<BR> is not bold", {"<BR>x"}, {"", "x"}},
        {"lines are not joined by a break", {"one", "two"}, {"onetwo"}},
        {"unknown tags and the opening UL do nothing", {"<UL><TABLE>x</TABLE>"}, {"x"}},
    };
    for (const auto& c : cases) {
        auto edit = Converted(c.lines);
        EXPECT_EQ(Paragraphs(*edit), c.paragraphs) << c.what;
    }
    // Apart from the paragraph check: the break before x must not leave bold behind.
    auto edit = Converted({"<BR>x"});
    EXPECT_FALSE(Bold(FormatOf(*edit, "x")));
}

TEST(MiniHtmlToRtf, TextStaysAsWrittenAndTheEditKeepsItsDefaults) {
    auto edit = Converted({"Tom &amp; Jerry &lt;3 <B>bold</B>"});
    // Entities stay as written; only tags are interpreted.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Tom &amp; Jerry &lt;3 bold"));
    // After the conversion the edit's current format and updates are back to normal, so typing
    // goes on in plain text.
    EXPECT_FALSE(Bold(edit->currentCharFormat()));
    EXPECT_TRUE(edit->updatesEnabled());
}

// A tip reaches the shown document in a fixed number of changes, however
// many runs it has: no layout follows each run.
TEST(MiniHtmlToRtf, ManyRunsReachTheEditInAFewChanges) {
    TestApplication();
    QTextEdit edit;
    edit.resize(300, 200);
    edit.show();
    QList<int> changes;
    // The count is connected and disconnected around each conversion, so 20 and 2000 runs are
    // counted apart; the second conversion replaces the first one's text.
    for (const int runs : {20, 2000}) {
        int count = 0;
        const auto counting = QObject::connect(edit.document(), &QTextDocument::contentsChange,
                                               [&count](int, int, int) { ++count; });
        TMiniHtmlToRtfParser converter;
        converter.SetRichEdit(&edit);
        converter.Strings = {QStringLiteral("<B>x</B>y ").repeated(runs)};
        converter.Execute();
        QObject::disconnect(counting);
        changes << count;
        EXPECT_EQ(edit.toPlainText(), QString("xy ").repeated(runs));
    }
    EXPECT_EQ(changes[1], changes[0]);
    // The same small count for both sizes shows the changes do not grow with the number of runs.
    EXPECT_LE(changes[1], 3);
    EXPECT_TRUE(Bold(FormatOf(edit, "xy")));
    // The first character of "xy" is a bold x, while "y x" starts on the plain y.
    EXPECT_FALSE(Bold(FormatOf(edit, "y x")));
}

TEST(MiniHtmlToRtf, ForgetsAnEditThatIsGone) {
    TestApplication();
    TMiniHtmlToRtfParser converter;
    {
        QTextEdit edit;
        // The edit is destroyed when this block ends, while the converter lives on.
        converter.SetRichEdit(&edit);
    }
    EXPECT_EQ(converter.RichEdit(), nullptr);
    converter.Strings = {"x"};
    // Execute is run with no edit to write into; the test passes if it returns.
    converter.Execute();
}

}  // namespace
