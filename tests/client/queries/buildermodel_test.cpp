// The query builder's rules without a window: column grids, sort lists and
// criteria rules.
#include "client/queries/buildermodel.h"

#include <gtest/gtest.h>

#include "client/queries/criteriarules.h"
#include "client/queries/querydictionary.h"
#include "client/queries/sortlists.h"

namespace {

TQueryEntry Entry(const QString& alias) {
    TQueryEntry e;
    // For example, "dateopen" gives "QXCALLSDATEOPEN", which the checks below compare against.
    e.code = "QXCALLS" + alias.toUpper();
    e.field_alas = alias;
    return e;
}

// Items are appended in order, then the given indices are selected.
TPickList List(const QStringList& items, const QVector<int>& selected = {}) {
    TPickList l;
    for (const QString& i : items) l.Append(i);
    for (int i : selected) l.Select(i);
    return l;
}

// Only selected items are returned, in list order.
QStringList Selected(const TPickList& l) {
    QStringList s;
    for (int i = 0; i < l.Count(); ++i)
        if (l.IsSelected(i)) s << l.items[i];
    return s;
}

QStringList Visible(const TBuilderPart& p) {
    QStringList v;
    for (const TBuilderColumn& c : p.columns) v << c.visible;
    return v;
}

TEST(SortLists, MoveSelectedAndSetItem) {
    TPickList source = List({"a", "b", "c", "d"}, {0, 1, 3});
    TPickList target = List({"x"});
    EXPECT_EQ(GetFirstSelection(source), 0);
    MoveSelected(source, target);
    // Selected a, b and d arrive at the end of the target in reverse order of their positions;
    // unselected c stays, and nothing is left selected.
    EXPECT_EQ(target.items, QStringList({"x", "d", "b", "a"}));
    EXPECT_EQ(source.items, QStringList({"c"}));
    EXPECT_EQ(GetFirstSelection(source), -1);
    EXPECT_EQ(GetFirstSelection(TPickList()), -1);

    struct Case {
        int position;
        QStringList selected;
    };
    // Earlier selections (0 and 2) are cleared each time. A position of -1 selects the first item,
    // one past the end (7) selects the last, and any other position selects that item.
    for (const Case& c : {Case{-1, {"a"}}, Case{1, {"b"}}, Case{2, {"c"}}, Case{7, {"c"}}}) {
        TPickList l = List({"a", "b", "c"}, {0, 2});
        SetItem(l, c.position);
        EXPECT_EQ(Selected(l), c.selected) << c.position;
    }
    TPickList empty;
    SetItem(empty, -1);
    EXPECT_EQ(GetFirstSelection(empty), -1);
}

TEST(SortLists, IncludeExcludeAndDirections) {
    TSortLists s;
    s.available = List({"a", "b", "c", "d"}, {0, 1, 2});
    s.Include();
    // Include moves the selected items in reverse order, and each one gets an ascending direction.
    EXPECT_EQ(s.sorted.items, QStringList({"c", "b", "a"}));
    EXPECT_EQ(s.directions, QStringList({kAscending, kAscending, kAscending}));
    EXPECT_EQ(Selected(s.available), QStringList({"d"}));  // position 0 again
    EXPECT_TRUE(s.CanInclude());

    s.ToggleDirection(1);
    s.SetDirection(2, true);
    s.SetDirection(-1, false);  // nothing selected: nothing changes
    // Indices outside the list, here -1 and 5, leave directions unchanged.
    s.ToggleDirection(5);
    EXPECT_EQ(s.directions, QStringList({kAscending, kDescending, kDescending}));
    s.ToggleDirection(1);
    EXPECT_EQ(s.directions[1], kAscending);
    s.directions[1] = " ";  // a padded entry toggles to ascending
    s.ToggleDirection(1);
    EXPECT_EQ(s.directions[1], kAscending);

    // "<" with two sorted entries selected: both leave with their directions.
    s.sorted.Select(0);
    s.sorted.Select(1);
    // c and b come back to the end of available as b then c, again in reverse. The remaining "a"
    // keeps its descending direction and becomes selected at position 0.
    s.Exclude();
    EXPECT_EQ(s.sorted.items, QStringList({"a"}));
    EXPECT_EQ(s.directions, QStringList({kDescending}));
    EXPECT_EQ(s.available.items, QStringList({"d", "b", "c"}));
    EXPECT_EQ(Selected(s.sorted), QStringList({"a"}));

    // IncludeAll appends in list order and gives every entry a direction; CanInclude turns false
    // once available is empty.
    s.IncludeAll();
    EXPECT_EQ(s.sorted.items, QStringList({"a", "d", "b", "c"}));
    EXPECT_EQ(s.directions.size(), 4);
    EXPECT_FALSE(s.CanInclude());
    s.ExcludeAll();
    EXPECT_EQ(s.available.items, QStringList({"a", "d", "b", "c"}));
    EXPECT_TRUE(s.directions.isEmpty());
    EXPECT_FALSE(s.CanExclude());
}

TEST(SortLists, RemovedColumnLeavesWithItsDirection) {
    TBuilderPart part;
    for (const char* alias : {"callnumber", "priority", "dateopen", "omethod"})
        part.AddColumn(Entry(alias));
    // The first sync fills available with the columns' aliases in column order.
    CheckRemovedSortFields(part.sort, part.columns);
    EXPECT_EQ(part.sort.available.items,
              QStringList({"callnumber", "priority", "dateopen", "omethod"}));
    part.sort.available.Select(0);
    part.sort.available.Select(1);
    part.sort.available.Select(2);
    part.sort.Include();  // dateopen, priority, callnumber
    part.sort.SetDirection(0, true);
    part.sort.SetDirection(2, true);
    part.RemoveColumn(1);  // priority
    // The sync drops priority from sorted together with its ascending direction, so both remaining
    // entries are descending.
    CheckRemovedSortFields(part.sort, part.columns);
    EXPECT_EQ(part.sort.sorted.items, QStringList({"dateopen", "callnumber"}));
    EXPECT_EQ(part.sort.directions, QStringList({kDescending, kDescending}));
    EXPECT_EQ(part.sort.available.items, QStringList({"omethod"}));
}

TEST(BuilderModel, ColumnsAndMessages) {
    TBuilderPart part;
    EXPECT_EQ(part.AddColumn(Entry("priority")), "");
    // An alias that differs only by a trailing space counts as the same field and is refused.
    EXPECT_EQ(part.AddColumn(Entry("priority ")), "Field already exists in query");
    EXPECT_EQ(part.AddColumn(Entry("dateopen")), "");
    ASSERT_EQ(part.columns.size(), 2);
    EXPECT_EQ(part.columns[1].code, "QXCALLSDATEOPEN");
    EXPECT_EQ(Visible(part), QStringList({"YES", "YES"}));

    EXPECT_EQ(part.ToggleVisible(0), "");
    // Hiding the last visible column is refused, and the column stays "YES".
    EXPECT_EQ(part.ToggleVisible(1), "There must be at least one column visible");
    EXPECT_EQ(Visible(part), QStringList({"NO", "YES"}));

    // The only "YES" column goes: the first one left shows, in any count.
    part.AddColumn(Entry("omethod"));
    part.ToggleVisible(2);
    EXPECT_EQ(Visible(part), QStringList({"NO", "YES", "NO"}));
    part.RemoveColumn(1);
    EXPECT_EQ(Visible(part), QStringList({"YES", "NO"}));
    part.RemoveColumn(0);
    EXPECT_EQ(Visible(part), QStringList({"YES"}));
    part.RemoveColumn(0);
    EXPECT_TRUE(part.columns.isEmpty());

    TBuilderModel m;
    m.ChangeTable("Calls");
    // With no columns, a table change drops nothing, so no question is needed.
    EXPECT_FALSE(m.TableChangeDropsColumns());
    m.base.AddColumn(Entry("priority"));
    // The detail table name is trimmed: "Actions " becomes "Actions".
    m.SetDetail(true, "Actions ");
    EXPECT_EQ(m.detailTable, "Actions");
    m.detail.AddColumn(Entry("actdesc"));
    // Choosing the current child table keeps its columns; choosing another clears them.
    m.ChooseChildTable("Actions");
    EXPECT_EQ(m.detail.columns.size(), 1);
    m.ChooseChildTable("Call Notes");
    EXPECT_TRUE(m.detail.columns.isEmpty());
    EXPECT_TRUE(m.TableChangeDropsColumns());
    EXPECT_EQ(kTableChangeQuestion,
              "Changing the table will delete existing query columns - continue?");
    // ChangeTable empties the base columns and turns the detail off.
    m.ChangeTable("Client Companies");
    EXPECT_TRUE(m.base.columns.isEmpty());
    EXPECT_FALSE(m.HasDetail());
}

TEST(CriteriaRules, AddRule) {
    struct Case {
        const char* phrase;
        const char* from;
        const char* to;
        const char* type;
        const char* rule;
        const char* refusal;
    };
    // Numbers stay unquoted and trimmed ("  42 " gives 42), while text and dates are quoted with
    // single quotes doubled. An empty text is allowed, but an empty or partly numeric number is
    // refused. Between needs both values, a date must exist (31/02 fails), and an unfilled date
    // mask is refused. Type "M" yields neither a rule nor a refusal.
    const Case cases[] = {
        {"Between", "1", "5", "N", "Between 1 AND 5", ""},
        {"Between", "A", "M", "C", "Between 'A' AND 'M'", ""},
        {"Equal To", "O'Brien", "", "C", "Equal To 'O''Brien'", ""},
        {"Not Equal To", "", "", "C", "Not Equal To ''", ""},
        {"Greater Than", "  42 ", "", "N", "Greater Than 42", ""},
        {"Less Than", "01/02/2026", "", "D", "Less Than '01/02/2026'", ""},
        {"Equal To", "", "", "N", "", "The value must be a number"},
        {"Equal To", "12a", "", "N", "", "The value must be a number"},
        {"Between", "1", "", "N", "", "The value must be a number"},
        {"Equal To", "31/02/2026", "", "D", "", "The value must be a date as dd/mm/yyyy"},
        {"Equal To", "  /  /    ", "", "D", "", "The value must be a date as dd/mm/yyyy"},
        {"Equal To", "x", "", "M", "", ""},
    };
    for (const Case& c : cases) {
        const TNewRule r = MakeRule(c.phrase, c.from, c.to, c.type);
        EXPECT_EQ(r.rule, c.rule) << c.phrase << " " << c.from;
        EXPECT_EQ(r.refusal, c.refusal) << c.phrase << " " << c.from;
    }
    EXPECT_EQ(CriteriaPhrases().size(), 7);
    EXPECT_EQ(CriteriaPhrases()[3], "Greater Than or Equal To");
    EXPECT_EQ(CriteriaEditMask("N"), "9999999999999999999999;1; ");
    EXPECT_EQ(CriteriaEditMask("D"), "!99/99/0000;1; ");
    EXPECT_EQ(CriteriaEditMask("C"), "");
}

TEST(CriteriaRules, CommaTextRoundTrip) {
    const QStringList rules = {"Equal To 'O''Brien'", "Equal To 'a,b'", "Equal To 'say \"hi\"'",
                               "Between 1 AND 5"};
    // Each rule is wrapped in double quotes with inner double quotes doubled, and rules are joined
    // by commas; commas inside quotes do not split a rule.
    const QString text = CriteriaText(rules);
    EXPECT_EQ(text,
              "\"Equal To 'O''Brien'\",\"Equal To 'a,b'\",\"Equal To 'say \"\"hi\"\"'\","
              "\"Between 1 AND 5\"");
    EXPECT_EQ(CriteriaRules(text), rules);
    EXPECT_EQ(CriteriaText({}), "");
    EXPECT_TRUE(CriteriaRules("").isEmpty());
    // Decoding, extending and re-encoding gives three rules again.
    QStringList three = CriteriaRules(CriteriaText(rules.mid(0, 2)));
    three << "Less Than 'z'";
    EXPECT_EQ(CriteriaRules(CriteriaText(three)).size(), 3);
}

}  // namespace
