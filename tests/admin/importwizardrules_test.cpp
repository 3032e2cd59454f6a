// The import wizard's rules without a screen: where Next and Back lead,
// which buttons each page enables, the format a file name selects, the
// separator boxes, the default setting and the column assignments.
#include "admin/importexport/importwizardrules.h"

#include <gtest/gtest.h>

namespace {

using namespace importwizard;

// Each row fixes, for one page, format and first page, where Next and Back must lead. From the
// type page, Next branches on the format: Delimited goes to the variable page, Fixed to the fixed
// page, and HtmlTags and Odbc go straight to the last page. On the last page, Next stays put, and
// Back returns to the page that format came through.
TEST(ImportWizardRules, PagesAndButtons) {
    // Where Next and Back lead from each page, by format and first page.
    struct Move {
        // Plain ints, so rows mix the Idx… page constants with the format enumerators.
        int page, format, firstPage, next, back;
    };
    const Move moves[] = {
        {IdxSelectTablePage, Delimited, 0, IdxSelectTypePage, IdxSelectTablePage},
        {IdxSelectTypePage, Delimited, 1, IdxVarPage, IdxSelectTablePage},
        {IdxSelectTypePage, Fixed, 1, IdxFixPage, IdxSelectTablePage},
        {IdxSelectTypePage, HtmlTags, 1, IdxLastPage, IdxSelectTablePage},
        {IdxSelectTypePage, Odbc, 0, IdxLastPage, IdxSelectTablePage},
        {IdxVarPage, Delimited, 1, IdxLastPage, IdxSelectTypePage},
        {IdxFixPage, Fixed, 1, IdxLastPage, IdxSelectTypePage},
        {IdxLastPage, Delimited, 1, IdxLastPage, IdxVarPage},
        {IdxLastPage, Fixed, 0, IdxLastPage, IdxFixPage},
        {IdxLastPage, DBase, 1, IdxLastPage, IdxSelectTypePage},
        {IdxLastPage, Access, 0, IdxLastPage, IdxSelectTablePage},
        {IdxLastPage, Odbc, 0, IdxLastPage, IdxSelectTablePage},
        {IdxLastPage, HtmlTags, 1, IdxLastPage, IdxSelectTypePage},
    };
    // One pair of EXPECTs serves every row, so the trace names the row that failed.
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << "page " << m.page << " format " << m.format);
        EXPECT_EQ(NextPage(m.page, m.format), m.next);
        // Only Back takes firstPage; the rows pin the result for the first page each one gives.
        EXPECT_EQ(PreviousPage(m.page, m.format, m.firstPage), m.back);
    }

    // What each page enables: Back, Next, Finish, "Save setting",
    // "Settings..." and "Advanced...", the table list.
    struct Case {
        TNavigState state;
        TNavigButtons want;
    };
    // Unless given, the target counts as open and the table list as empty; rows that test those
    // two inputs pass them last.
    auto state = [](int page, int first, bool loaded, bool next, bool assigned, bool open = true,
                    bool listEmpty = true) {
        TNavigState s;
        s.page = page;
        s.firstPage = first;
        s.loaded = loaded;
        s.nextAllowed = next;
        s.assigned = assigned;
        s.targetOpen = open;
        s.tableListEmpty = listEmpty;
        return s;
    };
    // The one `loaded` argument fills both Settings and Advanced, so no row expects those two to
    // differ.
    auto buttons = [](bool back, bool next, bool finish, bool save, bool loaded, bool list) {
        return TNavigButtons{back, next, finish, save, loaded, loaded, list};
    };
    // The rows show these rules: page 0 never enables Back; page 4 never enables Next; Finish is
    // on only with loaded, nextAllowed and assigned from page 1 on. A closed target on page 0
    // turns everything off. An unloaded page 1 whose first page is 0 and whose table list is
    // filled keeps Back and the list on.
    const Case cases[] = {
        {state(0, 0, true, true, true), buttons(false, true, false, false, true, true)},
        {state(0, 0, false, false, true, false), buttons(false, false, false, false, false, false)},
        {state(1, 1, false, false, true), buttons(false, false, false, false, false, false)},
        {state(1, 0, false, false, true, true, false),
         buttons(true, false, false, false, false, true)},
        {state(1, 1, true, false, true), buttons(false, false, false, true, true, true)},
        {state(1, 1, true, true, false), buttons(false, true, false, false, true, true)},
        {state(1, 1, true, true, true), buttons(false, true, true, true, true, true)},
        {state(2, 1, true, true, false), buttons(true, true, false, false, true, true)},
        {state(3, 1, true, true, true), buttons(true, true, true, true, true, true)},
        {state(4, 1, true, true, true), buttons(true, false, true, true, true, true)},
        {state(4, 1, true, true, false), buttons(true, false, false, false, true, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "page " << c.state.page << " loaded " << c.state.loaded << " next "
                     << c.state.nextAllowed << " assigned " << c.state.assigned);
        // Each button is compared on its own, so a failure names the button.
        const TNavigButtons b = NavigButtons(c.state);
        EXPECT_EQ(b.back, c.want.back);
        EXPECT_EQ(b.next, c.want.next);
        EXPECT_EQ(b.finish, c.want.finish);
        EXPECT_EQ(b.saveSetting, c.want.saveSetting);
        EXPECT_EQ(b.settings, c.want.settings);
        EXPECT_EQ(b.advanced, c.want.advanced);
        EXPECT_EQ(b.tableList, c.want.tableList);
    }
}

TEST(ImportWizardRules, FormatsFileNamesAndSeparators) {
    EXPECT_EQ(FormatNames(), QStringList({"Variable length records (delimited fields)",
                                          "Fixed length records (aligned fields)", "Paradox",
                                          "DBase", "HTML Tags", "Access", "ODBC"}));
    // The suffix is matched without regard to case: ".DBF" and ".dbf" both give DBase, ".Db" gives
    // Paradox, and ".dbt" is no format, so -1.
    EXPECT_EQ(FormatOfFile("/data/CLIENTS.DBF"), DBase);
    EXPECT_EQ(FormatOfFile("/data/clients.dbf"), DBase);
    EXPECT_EQ(FormatOfFile("/data/clients.Db"), Paradox);
    EXPECT_EQ(FormatOfFile("/data/clients.dbt"), -1);
    // Only the file's own suffix counts, not one on a directory in the path.
    EXPECT_EQ(FormatOfFile("/data.db/clients"), -1);

    // The separator string keeps the order comma, space, tab, semicolon, other.
    TSeparatorBoxes boxes;
    // Space stays unticked, so the result has no blank.
    boxes.semicolon = boxes.tab = boxes.comma = boxes.other = true;
    boxes.otherChar = u'|';
    EXPECT_EQ(SeparatorString(boxes), ",\t;|");
    boxes.otherChar = QChar();  // "Other:" without a character adds nothing
    EXPECT_EQ(SeparatorString(boxes), ",\t;");
    // Reading goes the other way: each known character ticks its box, and "#" is unknown, so it
    // becomes the other character.
    const TSeparatorBoxes read = SeparatorBoxesOf("; #");
    EXPECT_TRUE(read.semicolon && read.space && read.other);
    EXPECT_FALSE(read.comma || read.tab);
    EXPECT_EQ(read.otherChar, u'#');

    // A text layout follows the setting: no delimiter is no character.
    TImportSetting s;
    // The test shows 2 giving a null character and 1 giving a single quote.
    s.delimiter = 2;
    s.recSeparator = kRecOther;
    s.recSepOther = "##";
    const TTextLayout layout = TextLayoutOf(s);
    EXPECT_TRUE(layout.delimiter.isNull());
    EXPECT_EQ(layout.records.other, "##");
    s.delimiter = 1;
    EXPECT_EQ(TextLayoutOf(s).delimiter, u'\'');
}

TEST(ImportWizardRules, DefaultSettingAndAssignments) {
    const QList<TImportField> fields = {{"code", TImportKind::String, 10},
                                        {"opened", TImportKind::Date, 0},
                                        {"descr", TImportKind::Memo, 0}};
    // A day-first pattern gives date order 0 and a month-first one gives 1. The fields fill the
    // columns in order, so column 1 is "opened" with date order -1 and column 3 has no field. The
    // separator is a comma and new records are appended.
    TImportSetting s = DefaultSetting(fields, "dd/MM/yyyy");
    EXPECT_EQ(s.dateOrder, 0);
    EXPECT_EQ(DefaultSetting(fields, "M/d/yy").dateOrder, 1);
    EXPECT_EQ(s.columns[1].field, "opened");
    EXPECT_EQ(s.columns[1].dateOrder, -1);
    EXPECT_TRUE(s.columns[3].field.isEmpty());
    EXPECT_EQ(s.separators, ",");
    EXPECT_TRUE(s.appendRecords);

    // Fixed columns take their place from the markers; a column past the
    // grid loses its field.
    s.dateOrder = 2;
    // Each span is a 0-based start and a length, and the column's offset is 1-based: {4, 10} gives
    // offset 5 and length 10.
    const QList<TColumnSpan> spans = {{0, 4}, {4, 10}};
    // With a grid of 2, column 2 loses "descr".
    EXPECT_EQ(DisplayFieldNames(s, 2, &spans), QStringList({"code", "opened"}));
    EXPECT_EQ(s.columns[1].offset, 5);
    EXPECT_EQ(s.columns[1].length, 10);
    EXPECT_TRUE(s.columns[2].field.isEmpty());

    // A date field takes the setting's date order; "Ignored" drops one
    // column, "Ignore all" every one.
    AssignColumn(s, 0, "opened", true, &spans[0]);
    EXPECT_EQ(s.columns[0].dateOrder, 2);
    EXPECT_EQ(s.columns[0].offset, 1);
    AssignColumn(s, 1, kIgnored, false, nullptr);
    // Column 2 was emptied earlier, and an empty column shows as kIgnored too.
    EXPECT_EQ(DisplayFieldNames(s, 3, nullptr), QStringList({"opened", kIgnored, kIgnored}));
    AssignColumn(s, 2, "descr", false, nullptr);
    EXPECT_TRUE(AnyAssigned(DisplayFieldNames(s, 3, nullptr)));
    // kIgnoreAll clears every column, not just column 2.
    AssignColumn(s, 2, kIgnoreAll, false, nullptr);
    EXPECT_FALSE(AnyAssigned(DisplayFieldNames(s, 3, nullptr)));
    for (const TImportColumn& c : s.columns) EXPECT_TRUE(c.field.isEmpty());
}

}  // namespace
