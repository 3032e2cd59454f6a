/*
 * Checks how a user's toolbar layout is named, saved, read back and merged with the delivered
 * layout. ToolbarLayoutFile turns a trimmed user code into an .INI path inside a working directory
 * and gives an empty path for codes that would leave it. SaveToolbarLayout writes a whole layout
 * there. LoadToolbarLayout lays a saved file over a layout the caller already holds; when the file
 * is missing or unusable it returns false and leaves that layout untouched. The helpers below list
 * leftover files, plant raw file content, and find a section by caption so tests can edit a layout
 * in place.
 */
#include "client/main/toolbarlayout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Lists every file, hidden ones included, anywhere below root, so a test can prove that a refused
// save left nothing behind, even outside the working directory.
QStringList FilesUnder(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    return files;
}

// Writes raw bytes so tests can plant hand-made or malformed layout files. If the open fails, the
// ASSERT returns from this helper only, not from the calling test.
void WriteFile(const QString& name, const QByteArray& content) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Returns the section with this caption by reference so a test can change its Order or Shown
// lists. An unknown caption records a failure and falls back to the first section so the test can
// carry on.
TToolbarSectionLayout& SectionOf(TToolbarLayout& layout, const QString& caption) {
    for (TToolbarSectionLayout& section : layout.Sections)
        if (section.Caption == caption) return section;
    ADD_FAILURE() << "no section " << caption.toStdString();
    return layout.Sections.front();
}

TEST(ToolbarLayoutFile, NamedAfterTheTrimmedUserCodeInsideTheDirectory) {
    struct Case {
        const char* code;
        QString file;
    } cases[] = {
        {"ANN", "/srv/work/ANN.INI"},
        {"  ann  ", "/srv/work/ann.INI"},
        {"A.B", "/srv/work/A.B.INI"},
        {"../X", QString()},
        {"a/b", QString()},
        {"a\\b", QString()},
        {"..", QString()},
        {"X..", QString()},
        {"   ", QString()},
    };
    // Each code is trimmed and keeps its case, and dots inside a name are allowed. Any slash or
    // backslash, a code of only dots such as '..', one like 'X..', or a blank code yields an empty
    // path.
    for (const Case& c : cases) EXPECT_EQ(ToolbarLayoutFile("/srv/work", c.code), c.file) << c.code;
}

TEST(ToolbarLayout, DeliveredSectionsInOrderWithTheirShownButtons) {
    const TToolbarLayout delivered = DeliveredToolbarLayout();
    QStringList captions;
    for (const TToolbarSectionLayout& section : delivered.Sections) {
        captions << section.Caption;
        // Every button a delivered section shows must also appear in that section's Order.
        for (const QString& shown : section.Shown)
            EXPECT_TRUE(section.Order.contains(shown)) << shown.toStdString();
    }
    EXPECT_EQ(captions,
              QStringList({"Call Centre", "Change Management", "Resources", "Databases",
                           "Calls Reference", "Support Personnel", "Change Management Reference",
                           "Queries", "Reporting", "Admin", "Misc", "Window"}));
    // The indexes follow the caption list above: 0 is Call Centre, 10 is Misc, and 3 is Databases,
    // which is delivered with nothing shown.
    EXPECT_EQ(delivered.Sections[0].Shown, QStringList({"Calls", "New Call", "BookMarks"}));
    EXPECT_EQ(delivered.Sections[10].Shown, QStringList({"Exit"}));
    EXPECT_TRUE(delivered.Sections[3].Shown.isEmpty());
}

TEST(ToolbarLayout, ASavedLayoutReadsBackForItsOwnUserOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TToolbarLayout ann = DeliveredToolbarLayout();
    // Changes to order, shown buttons, visibility, area and position, including a negative Top,
    // make every field of the layout take part in the round trip.
    SectionOf(ann, "Call Centre").Order = {"BookMarks",         "Calls",
                                           "New Call",          "Query Builder",
                                           "Standard Problems", "Standard Resolutions"};
    SectionOf(ann, "Call Centre").Shown = {"BookMarks", "Query Builder"};
    SectionOf(ann, "Queries").Order = {"QButt1", "QButt2"};
    SectionOf(ann, "Queries").Shown = {"QButt2"};
    SectionOf(ann, "Change Management Reference").Shown = {
        "Change Management Major/Minor Project Types"};
    ann.Visible = false;
    ann.Area = 1;
    ann.Left = 12;
    ann.Top = -3;
    TToolbarLayout bob = DeliveredToolbarLayout();
    SectionOf(bob, "Misc").Shown = {"About", "Exit"};

    // The code is saved trimmed, so ' ANN ' gives ANN.INI and the directory holds exactly one file
    // per user.
    ASSERT_TRUE(SaveToolbarLayout(dir.path(), " ANN ", ann));
    ASSERT_TRUE(SaveToolbarLayout(dir.path(), "BOB", bob));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"ANN.INI", "BOB.INI"}));

    TToolbarLayout read = DeliveredToolbarLayout();
    // The reader must start with the same Queries buttons, because a load keeps only buttons the
    // present layout has; without them, the saved QButt entries would be dropped and the
    // comparison would fail.
    SectionOf(read, "Queries").Order = {"QButt1", "QButt2"};
    ASSERT_TRUE(LoadToolbarLayout(dir.path(), "ANN", read));
    EXPECT_EQ(read, ann);
    read = DeliveredToolbarLayout();
    ASSERT_TRUE(LoadToolbarLayout(dir.path(), "BOB", read));
    EXPECT_EQ(read, bob);
    // Saving again replaces the file rather than mixing the two layouts.
    ASSERT_TRUE(SaveToolbarLayout(dir.path(), "ANN", bob));
    read = DeliveredToolbarLayout();
    ASSERT_TRUE(LoadToolbarLayout(dir.path(), "ANN", read));
    EXPECT_EQ(read, bob);
}

TEST(ToolbarLayout, ButtonsGoneSinceSavingAreDroppedAndNewOnesFollow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TToolbarLayout saved = DeliveredToolbarLayout();
    SectionOf(saved, "Queries").Order = {"QButt3", "QButt2", "QButt1"};
    SectionOf(saved, "Queries").Shown = {"QButt3", "QButt1"};
    ASSERT_TRUE(SaveToolbarLayout(dir.path(), "ANN", saved));

    TToolbarLayout now = DeliveredToolbarLayout();
    SectionOf(now, "Queries").Order = {"QButt1", "QButt2", "QButt4"};
    ASSERT_TRUE(LoadToolbarLayout(dir.path(), "ANN", now));
    // The saved order QButt3, QButt2, QButt1 is merged with the present QButt1, QButt2, QButt4.
    // QButt3 no longer exists and is dropped, the other two keep their saved order QButt2, QButt1,
    // and QButt4, which the file never named, is appended. Of the saved shown QButt3 and QButt1,
    // only QButt1 survives.
    EXPECT_EQ(SectionOf(now, "Queries").Order, QStringList({"QButt2", "QButt1", "QButt4"}));
    EXPECT_EQ(SectionOf(now, "Queries").Shown, QStringList({"QButt1"}));
}

TEST(ToolbarLayout, AMissingOrUnreadableFileLeavesTheDeliveredLayout) {
    struct Case {
        const char* what;
        QByteArray content;  // null: no file
        bool directory;
    } cases[] = {
        {"no file", QByteArray(), false},
        {"empty file", QByteArray(""), false},
        {"garbage", QByteArray("\x01\xff\xfe garbage = = [[[\n\0\0\n", 24), false},
        {"another program's ini", "[General]\nVisible=true\n", false},
        {"a directory of that name", QByteArray(), true},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath("ANN.INI");
        // A directory named ANN.INI stands where the file would be, so reading it must fail rather
        // than load anything.
        if (c.directory) {
            ASSERT_TRUE(QDir().mkdir(file));
        }
        if (!c.content.isNull()) WriteFile(file, c.content);
        TToolbarLayout layout = DeliveredToolbarLayout();
        // Each case must make the load report failure and leave the layout exactly as delivered. A
        // file holding only a [General] group counts as unusable, as does an empty one.
        EXPECT_FALSE(LoadToolbarLayout(dir.path(), "ANN", layout)) << c.what;
        EXPECT_EQ(layout, DeliveredToolbarLayout()) << c.what;
    }
}

TEST(ToolbarLayout, GarbledValuesKeepTheirPresentValue) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.filePath("ANN.INI"),
              "[Toolbar]\nVisible=perhaps\nArea=top\nLeft=7\n"
              "[Sections]\nsize=1\n1\\Caption=Misc\n1\\Shown=About, Nonsense\n");
    TToolbarLayout layout = DeliveredToolbarLayout();
    // The load still succeeds. A value that does not parse keeps the layout's present value, so
    // 'perhaps' leaves Visible alone and 'top' leaves Area alone, while Left=7 is taken. In the
    // comma-separated Shown list, the unknown caption is skipped and About is kept.
    ASSERT_TRUE(LoadToolbarLayout(dir.path(), "ANN", layout));
    TToolbarLayout expected = DeliveredToolbarLayout();
    expected.Left = 7;
    SectionOf(expected, "Misc").Shown = {"About"};
    EXPECT_EQ(layout, expected);
}

TEST(ToolbarLayout, OnlyTheSectionsTheFileHoldsAreRead) {
    struct Case {
        const char* size;
        QStringList shown;  // of "Misc" after reading
    } cases[] = {
        {"2000000000", {"About"}}, {"2147483647", {"About"}},
        {"2", {"About"}},          {"1", {"Exit"}},  // the second entry lies beyond the count
        {"-5", {"Exit"}},          {"lots", {"Exit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The file holds two entries, Window at 1 and Misc at 2, and only Misc's entry sets Shown,
        // so About appears only when size reaches 2. Size 1 stops after Window, and a negative or
        // non-numeric size reads nothing, leaving Misc with its delivered Exit. Sizes far larger
        // than the real count, up to the int maximum, still give About.
        WriteFile(dir.filePath("ANN.INI"),
                  QByteArray("[Toolbar]\nVisible=true\n[Sections]\nsize=") + c.size +
                      "\n1\\Caption=Window\n2\\Caption=Misc\n"
                      "2\\Shown=About\n");
        TToolbarLayout layout = DeliveredToolbarLayout();
        ASSERT_TRUE(LoadToolbarLayout(dir.path(), "ANN", layout));
        EXPECT_EQ(SectionOf(layout, "Misc").Shown, c.shown);
    }
}

// A button missing from the saved order (the user had no right to it when
// saving) keeps its delivered state; the named ones keep the user's choice.
TEST(ToolbarLayout, AButtonTheSavedOrderDoesNotNameKeepsItsPresentState) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TToolbarLayout saved = DeliveredToolbarLayout();
    SectionOf(saved, "Call Centre").Order = {"BookMarks", "New Call", "Query Builder",
                                             "Standard Problems", "Standard Resolutions"};
    SectionOf(saved, "Call Centre").Shown = {"BookMarks", "Query Builder"};
    ASSERT_TRUE(SaveToolbarLayout(dir.path(), "ANN", saved));
    TToolbarLayout layout = DeliveredToolbarLayout();
    ASSERT_TRUE(LoadToolbarLayout(dir.path(), "ANN", layout));
    // Calls, which the saved order does not name, is appended after the five saved buttons and
    // stays shown as delivered, after the saved shown BookMarks and Query Builder.
    EXPECT_EQ(SectionOf(layout, "Call Centre").Order,
              QStringList({"BookMarks", "New Call", "Query Builder", "Standard Problems",
                           "Standard Resolutions", "Calls"}));
    EXPECT_EQ(SectionOf(layout, "Call Centre").Shown,
              QStringList({"BookMarks", "Query Builder", "Calls"}));
}

TEST(ToolbarLayout, AUserCodeNamingAnotherPlaceKeepsNoFile) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString work = root.filePath("work");
    ASSERT_TRUE(QDir().mkpath(work + "/a"));
    TToolbarLayout changed = DeliveredToolbarLayout();
    changed.Visible = false;
    for (const char* code : {"../X", "a/b", "a\\b", "..", "../../X", "/tmp/X"}) {
        // Each code must be refused, and nothing may be written anywhere under root. work/a
        // exists, so 'a/b' names a reachable place and still must not be used.
        EXPECT_FALSE(SaveToolbarLayout(work, code, changed)) << code;
        EXPECT_TRUE(FilesUnder(root.path()).isEmpty()) << code;
    }
    // Nor is a file there read.
    ASSERT_TRUE(SaveToolbarLayout(root.path(), "X", changed));
    TToolbarLayout layout = DeliveredToolbarLayout();
    // X.INI now sits in root, one level above work, so '../X' would reach it; the load must still
    // fail and leave the layout as delivered.
    EXPECT_FALSE(LoadToolbarLayout(work, "../X", layout));
    EXPECT_EQ(layout, DeliveredToolbarLayout());
}

}  // namespace
