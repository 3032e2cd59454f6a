// The rules of the report catalogue without a screen, on real databases of
// each kind: the filter prompt's formula and text, the selection a run uses,
// the steps of a run, the filter definitions saved and a group deleted all
// or nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "client/reports/filterfields.h"
#include "client/reports/filterformula.h"
#include "client/reports/filtergrid.h"
#include "client/reports/reportcatalogue.h"
#include "client/reports/reportrun.h"
#include "framework/sql/reportquery.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportfile.h"
#include "platform/report/reporttemplate.h"
#include "platform/report/selection.h"
#include "tests/support/dataarea.h"
#include "tests/support/seeds.h"
#include "tools/quensetup/reportfiles.h"

// GoogleTest looks this overload up for QString arguments, so a failed comparison prints the text
// itself.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Builds one prompt field: type 'S' or 'R' picks a single value or a range, field type 'C', 'D' or
// 'N' text, date or number, and condition 'N' makes the comparison negative where the default 'I'
// leaves it positive, as the expected formulas below show.
TFilterField Field(const char* alias, const char* table, const char* column, char type,
                   char fieldType, char condition = 'I') {
    TFilterField f;
    f.Alias = alias;
    f.Table = table;
    f.FieldName = column;
    f.Type = QLatin1Char(type);
    f.FieldType = QLatin1Char(fieldType);
    f.Condition = QLatin1Char(condition);
    return f;
}

TPromptValue Text(const char* s) { return {TPromptValue::Text, s, {}}; }
TPromptValue Number(const char* s) { return {TPromptValue::Number, s, {}}; }
// NoDay carries a null date, which the formula builder treats as nothing entered.
TPromptValue Day(int y, int m, int d) { return {TPromptValue::Date, {}, QDate(y, m, d)}; }
TPromptValue NoDay() { return {TPromptValue::Date, {}, {}}; }

// The rows a formula selects among a few calls held in memory.
QList<int> Selected(const QString& formula) {
    TSelection s(formula);
    s.Bind({{"callnumber", TSelectionColumn::Number},
            {"client_co", TSelectionColumn::Text},
            {"dateopen", TSelectionColumn::DateTime},
            {"act_co", TSelectionColumn::Text},
            {"act_cost", TSelectionColumn::Number}});
    // Row 2 holds a quote, row 3 a colon, a percent sign and no cost, row 4 no client or date and
    // an action type spelled like a table and column; Bind names each column and its kind in the
    // same order as these values.
    const QVector<QVector<QVariant>> rows = {
        {1, "ACME", QDateTime(QDate(2001, 1, 4), QTime()), "PHONE", 10},
        {2, "O'BRIEN", QDateTime(QDate(2001, 1, 20), QTime()), "VISIT", 25.5},
        {3, "10:30 50%", QDateTime(QDate(2001, 2, 1), QTime(9, 0)), "PHONE", QVariant()},
        {4, QVariant(), QVariant(), "QXACTIONACT_CO", 5},
    };
    QList<int> out;
    for (const auto& row : rows)
        if (s.Matches(row)) out << row.at(0).toInt();
    return out;
}

// The prompt's example: a client, and a range of dates that the call must
// not be in, joined with All.
TEST(FilterFormula, ThePromptBuildsTheFormulaAndTheText) {
    const TFilterField client = Field("Client", "t", "c", 'S', 'C');
    const TFilterField logged = Field("Date Logged", "t", "d", 'R', 'D', 'N');
    // The end day 2001-2-1 becomes < DATETIME(2001,2,2) in the formula so the whole of that day is
    // included, while the text keeps the day as entered; condition 'N' on the date wraps its part
    // in NOT and reads 'is not between'.
    TFilterResult r =
        BuildFilter({{client, Text("ACME"), {}}, {logged, Day(2001, 1, 5), Day(2001, 2, 1)}}, "A");
    EXPECT_EQ(r.Formula,
              "({t.c} = 'ACME') AND NOT({t.d} >= DATETIME(2001,1,5) AND {t.d} < "
              "DATETIME(2001,2,2))");
    EXPECT_EQ(r.Text,
              " Client is  'ACME' and  Date Logged is not between DATETIME(2001,1,5) and "
              "DATETIME(2001,2,1)");

    const TFilterField calls = Field("Call Number", "QXCALLS", "callnumber", 'R', 'N');
    // Cost is a single number with condition 'N', so each of its comparisons below is <> rather
    // than =.
    const TFilterField cost = Field("Action Cost", "QXACTION", "act_cost", 'S', 'N', 'N');
    const TFilterField type = Field("Action Type", "QXACTION", "act_co", 'S', 'C');
    const TFilterField opened = Field("Date Opened", "QXCALLS", "dateopen", 'R', 'D');
    // Each case gives prompt rows, the join letter, the exact formula and the calls it selects:
    // 'A' joins with AND, 'O' with OR, and 'X' also gives AND, as the fourth case shows. In the
    // second case call 3 has no cost, so <> 10 does not hold for it and only 2 and 4 are selected.
    const struct {
        QList<TPromptRowValues> rows;
        const char* andOr;
        const char* formula;
        QList<int> selected;
    } cases[] = {
        // Each comparison, Any and All.
        {{{type, Text("PHONE"), {}}}, "A", "({QXACTION.act_co} = 'PHONE')", {1, 3}},
        {{{cost, Number("10"), {}}}, "A", "({QXACTION.act_cost} <> 10)", {2, 4}},
        {{{type, Text("VISIT"), {}}, {cost, Number("5"), {}}},
         "O",
         "({QXACTION.act_co} = 'VISIT') OR ({QXACTION.act_cost} <> 5)",
         {1, 2}},
        {{{type, Text("VISIT"), {}}, {cost, Number("5"), {}}},
         "X",
         "({QXACTION.act_co} = 'VISIT') AND ({QXACTION.act_cost} <> 5)",
         {2}},
        // Ranges: both bounds, one bound, NOT; a day given for a date-time
        // is the whole day, so the end day is in the range.
        {{{calls, Number("2"), Number("3")}},
         "A",
         "({QXCALLS.callnumber} >= 2 AND {QXCALLS.callnumber} <= 3)",
         {2, 3}},
        {{{calls, Number("3"), Number("")}}, "A", "({QXCALLS.callnumber} >= 3)", {3, 4}},
        {{{calls, Number(""), Number("1")}}, "A", "({QXCALLS.callnumber} <= 1)", {1}},
        {{{opened, Day(2001, 1, 5), Day(2001, 2, 1)}},
         "A",
         "({QXCALLS.dateopen} >= DATETIME(2001,1,5) AND {QXCALLS.dateopen} < DATETIME(2001,2,2))",
         {2, 3}},
        {{{opened, Day(2001, 2, 1), Day(2001, 2, 1)}},
         "A",
         "({QXCALLS.dateopen} >= DATETIME(2001,2,1) AND {QXCALLS.dateopen} < DATETIME(2001,2,2))",
         {3}},
        {{{Field("Date Opened", "QXCALLS", "dateopen", 'R', 'D', 'N'), NoDay(), Day(2001, 1, 5)}},
         "A",
         "NOT({QXCALLS.dateopen} < DATETIME(2001,1,6))",
         {2, 3, 4}},  // a call without a date is not in the range
        // Equal to a day: any time of that day.
        {{{Field("Date Opened", "QXCALLS", "dateopen", 'S', 'D'), Day(2001, 2, 1), {}}},
         "A",
         "({QXCALLS.dateopen} >= DATETIME(2001,2,1) AND {QXCALLS.dateopen} < DATETIME(2001,2,2))",
         {3}},
        {{{Field("Date Opened", "QXCALLS", "dateopen", 'S', 'D', 'N'), Day(2001, 1, 20), {}}},
         "A",
         "NOT({QXCALLS.dateopen} >= DATETIME(2001,1,20) AND {QXCALLS.dateopen} < "
         "DATETIME(2001,1,21))",
         {1, 3, 4}},
        // Twenty digits go in as typed.
        {{{calls, Number("12345678901234567890"), Number("")}},
         "A",
         "({QXCALLS.callnumber} >= 12345678901234567890)",
         {}},
        // Quotes are doubled; colons and percent signs are only text.
        {{{Field("Client", "QXCALLS", "client_co", 'S', 'C'), Text("O'BRIEN"), {}}},
         "A",
         "({QXCALLS.client_co} = 'O''BRIEN')",
         {2}},
        {{{Field("Client", "QXCALLS", "client_co", 'S', 'C'), Text("10:30 50%"), {}}},
         "A",
         "({QXCALLS.client_co} = '10:30 50%')",
         {3}},
        // A code that begins another, and a value that spells a code, stay as
        // they are: each row writes its own column.
        {{{type, Text("QXACTIONACT_CO"), {}}, {cost, Number("7"), {}}},
         "A",
         "({QXACTION.act_co} = 'QXACTIONACT_CO') AND ({QXACTION.act_cost} <> 7)",
         {4}},
        // Nothing typed: no filter at all.
        {{{type, Text(""), {}}, {calls, Number(""), Number("")}, {opened, NoDay(), NoDay()}},
         "A",
         "",
         {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        r = BuildFilter(c.rows, c.andOr);
        EXPECT_EQ(r.Formula, c.formula);
        // A formula and its text are empty together, so a report never gets one without the other.
        EXPECT_EQ(r.Formula.isEmpty(), r.Text.isEmpty());
        // A null value is in no comparison (so NOT of one holds).
        EXPECT_EQ(Selected(r.Formula), c.selected);
    }
}

TEST(FilterFormula, ANumberBoxTakesOnlyANumber) {
    const TFilterField calls = Field("Call Number", "QXCALLS", "callnumber", 'S', 'N');
    // Letters, inner blanks, quotes and text that would close the comparison's parentheses are all
    // refused with the alias in the message, and none of them reaches a formula.
    for (const char* typed : {"12a", "1 2", "'1'", "1) OR (1=1"}) {
        SCOPED_TRACE(typed);
        try {
            BuildFilter({{calls, Number(typed), {}}}, "A");
            ADD_FAILURE() << "accepted";
        } catch (const EFilterValue& e) {
            EXPECT_STREQ(e.what(), "Call Number must be a number");
        }
    }
    // Blanks around the digits are dropped rather than refused.
    EXPECT_EQ(BuildFilter({{calls, Number(" 42 "), {}}}, "A").Formula,
              "({QXCALLS.callnumber} = 42)");
}

TEST(ReportRun, TheSelectionWrapsTheReportsOwnAndTheFilter) {
    // Each part is put in parentheses and the two are joined with a line break around AND; an own
    // selection of only blanks counts as none, and replace drops the own selection even when there
    // is no filter, leaving an empty selection.
    const struct {
        const char* own;
        const char* filter;
        bool replace;
        const char* selection;
    } cases[] = {
        {"{t.a} = 1", "{t.b} = 2", false, "({t.a} = 1)\n AND \n({t.b} = 2)"},
        {"{t.a} = 1", "", false, "({t.a} = 1)"},
        {"  ", "{t.b} = 2", false, "({t.b} = 2)"},
        {"{t.a} = 1", "{t.b} = 2", true, "({t.b} = 2)"},
        {"{t.a} = 1", "", true, ""},
        {"", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        EXPECT_EQ(ComposeSelection(c.own, c.filter, c.replace), c.selection);
    }
}

TEST(ReportRun, SelectTextTakesTheFilterTextAsAQuotedText) {
    TReportFile file = TReportFile::Parse(
        R"({"qxr": 2, "sql": "select a from t", "formulas": {"selecttext": "\"\""},
            "detail": [["a"]]})");
    TCatalogueReport report{"R1", "G", "Quoted", "r.qxr", "A", "A"};
    // The filter text goes into selecttext as a double-quoted string with its inner double quotes
    // doubled, and FormulaValue reads it back to the original; the title is taken from the
    // catalogue entry's description.
    PrepareReportFile(file, report, {"({t.a} = 'Say \"hi\"')", " a is  'Say \"hi\"'"});
    EXPECT_EQ(file.Formula("selecttext"), "\" a is  'Say \"\"hi\"\"'\"");
    EXPECT_EQ(FormulaValue(file.Formula("selecttext")), " a is  'Say \"hi\"'");
    EXPECT_EQ(file.Title, "Quoted");
    // An empty value, an unclosed quote and an unmatched parenthesis each fail with the same
    // message; each try works on a copy so the prepared file above stays intact.
    for (const char* bad : {"({x} = )", "({t.a} = 'open", "{t.a} = 1)"}) {
        SCOPED_TRACE(bad);
        TReportFile f = file;
        try {
            PrepareReportFile(f, report, {bad, "x"});
            ADD_FAILURE() << "accepted";
        } catch (const EReportRun& e) {
            EXPECT_STREQ(e.what(), "Error in filter query - cannot run report");
        }
    }
}

TEST(ReportRun, OnlyAReportFileInsideTheFolderIsOpenedOrStored) {
    QTemporaryDir dir;
    // The folder ends with a slash because the expected paths are the folder followed directly by
    // the file name.
    const QString folder = dir.filePath("reports/");
    QDir().mkpath(folder + "sub");
    for (const char* name :
         {"reports/a.qxr", "reports/sub/b.qxr", "outside.qxr", "reports/c.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(EditableReportFile(folder, "a.qxr"), folder + "a.qxr");
    // A trailing blank on the name is dropped, and a file in a subfolder is allowed.
    EXPECT_EQ(EditableReportFile(folder, "sub/b.qxr "), folder + "sub/b.qxr");
    // Refused: a parent reference, an absolute path outside, another extension, a path through ..
    // even when it ends inside, and an empty name.
    for (const QString& name : {QString("../outside.qxr"), dir.filePath("outside.qxr"),
                                QString("c.txt"), QString("sub/../a.qxr"), QString("")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(EditableReportFile(folder, name), EReportRun);
    }
    // StoredReportName gives the path relative to the folder and refuses a file outside it.
    EXPECT_EQ(StoredReportName(folder, folder + "sub/b.qxr"), "sub/b.qxr");
    EXPECT_THROW(StoredReportName(folder, dir.filePath("outside.qxr")), EReportRun);
}

TEST(FilterGrid, FieldsAreDraggedInOnceAndOut) {
    // The grid starts with one empty row; the first AddField fills it and the second appends, so
    // two fields make two rows.
    TFilterGrid grid;
    ASSERT_EQ(grid.Rows().size(), 1);
    grid.AddField("Assigned To");
    grid.AddField("Date Opened");
    ASSERT_EQ(grid.Rows().size(), 2);
    EXPECT_EQ(grid.Rows().at(1).Type, "Single Value");
    EXPECT_EQ(grid.Rows().at(1).Criteria, "IS");
    try {
        // A field already in the grid is refused with EFilterGrid and no row is added.
        grid.AddField("Assigned To");
        ADD_FAILURE() << "accepted twice";
    } catch (const EFilterGrid& e) {
        EXPECT_STREQ(e.what(), "Field already exists in query");
    }
    EXPECT_EQ(grid.Rows().size(), 2);
    grid.Remove(0);
    ASSERT_EQ(grid.Rows().size(), 1);
    EXPECT_EQ(grid.Rows().at(0).Field, "Date Opened");
    // Removing the last field leaves one empty row, which the next AddField fills instead of
    // appending.
    grid.Remove(0);
    ASSERT_EQ(grid.Rows().size(), 1);
    EXPECT_EQ(grid.Rows().at(0).Field, "");
    grid.AddField("Client Company");
    EXPECT_EQ(grid.Rows().size(), 1);
}

class ReportCatalogue : public ::testing::TestWithParam<Backend> {
protected:
    // Three calls are seeded for JANE: ACME has one open and one closed, BETA one open; these give
    // the counts of 2, 1 and 3 that the runner test expects.
    void SetUp() override {
        db_ = area_.Connect();
        SeedClient(*db_, "ACME", "Acme Corp");
        SeedClient(*db_, "BETA", "Beta Ltd");
        const struct {
            int number;
            const char* client;
            QDate opened;
            const char* status;
        } calls[] = {{1001, "ACME", {2001, 1, 4}, "O"},
                     {1002, "ACME", {2001, 1, 20}, "C"},
                     {1003, "BETA", {2001, 2, 1}, "O"}};
        for (const auto& c : calls)
            SeedRow(*db_, "qxcalls",
                    {{"callnumber", c.number},
                     {"client_co", c.client},
                     {"dateopen", c.opened.startOfDay()},
                     {"stat", c.status},
                     {"currasgn", "JANE"}});
        // folder_ ends with a slash; the runner test shows that a folder without it makes the file
        // not found.
        folder_ = dir_.path() + "/";
        QFile::copy(SourceDataDir() + "/reports/callsbyclient.qxr", folder_ + "callsbyclient.qxr");
    }
    int Count(const QString& sql) { return SelectValue(*db_, sql).toInt(); }
    // A trigger that refuses a write, as a database refusing half-way.
    void Refuse(const QString& table, const QString& when, const QString& event = "insert") {
        if (GetParam() == Backend::Sqlite) {
            db_->ExecSQL(QString("create trigger refuse_%1 before %2 on %1 when %3 begin select "
                                 "raise(abort, 'refused'); end")
                             .arg(table, event, when));
        } else {
            db_->ExecSQL(
                "create function refuse() returns trigger language plpgsql as $$ begin raise "
                "exception 'refused'; end $$");
            db_->ExecSQL(QString("create trigger refuse_%1 before %2 on %1 for each row when (%3) "
                                 "execute function refuse()")
                             .arg(table, event,
                                  when.contains("old.") || event == "delete"
                                      ? QString(when).replace("new.", "old.")
                                      : when));
        }
    }

    // area_ is built in the member initializer from the test's parameter and is declared before
    // db_, so the connection is destroyed before its area.
    TestDataArea area_{GetParam()};
    std::unique_ptr<THdbc> db_;
    QTemporaryDir dir_;
    QString folder_;
};

TEST_P(ReportCatalogue, TheDeliveredCatalogueAndItsPromptFields) {
    // The delivered catalogue has three groups with CALLS first, and three reports in CALLS with
    // Calls by Client second.
    const QList<TReportGroupRow> groups = ListReportGroups(*db_);
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups.at(0).Code, "CALLS");
    const QList<TCatalogueReport> calls = ListReports(*db_, "CALLS");
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls.at(1).Description, "Calls by Client");
    EXPECT_EQ(calls.at(1).FileName, "callsbyclient.qxr");

    // A filter row twice, and one whose alias the dictionary lacks.
    SeedRow(*db_, "qx_repfl",
            {{"repcode", "CALLSCLI"},
             {"flt_seq", 3},
             {"flt_field", "No Such Alias"},
             {"flt_type", "S"},
             {"flt_cond", "I"}});
    // Of the three filter rows only the two whose alias the dictionary knows come back; a range
    // field's caption ends in 'is between', a single one in 'is '.
    const QList<TFilterField> fields = ReadFilterFields(*db_, "CALLSCLI");
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields.at(0).Reference(), "{QXCALLS.client_co}");
    EXPECT_EQ(fields.at(0).Caption(), "Client Company is ");
    EXPECT_TRUE(fields.at(0).RefTableKnown);
    EXPECT_EQ(fields.at(1).Reference(), "{QXCALLS.dateopen}");
    EXPECT_EQ(fields.at(1).Caption(), "Date Opened is between");
    EXPECT_EQ(PromptKind(fields.at(1)), TPromptValue::Date);
}

// Set-up puts the delivered files where the programs look for them,
// whatever blanks the stored folder has at either end.
TEST_P(ReportCatalogue, SetUpAndTheProgramsUseOneReportsFolder) {
    const QString ini = dir_.filePath("quendata.ini");
    for (const QString& stored :
         {QString(" reps/"), QString("reps2/  "), " " + dir_.filePath("absolute") + "/ "}) {
        SCOPED_TRACE(stored.toStdString());
        // The stored value has blanks at the front, the back or both, and is relative or absolute.
        ExecWith(*db_, "update qxcontrl set reps_dir = :stored", {{"stored", stored}});
        const QString read = CatalogueFolder(*db_, dir_.path());
        // InstallReportFiles returns the folder it used, which must equal the one CatalogueFolder
        // reads with the blanks trimmed, and the delivered file must be found there.
        EXPECT_EQ(InstallReportFiles(*db_, SourceDataDir(), ini), read);
        EXPECT_TRUE(QFileInfo::exists(read + "callsbyclient.qxr")) << read.toStdString();
    }
}

TEST_P(ReportCatalogue, SavingAFilterWritesAllOrNothing) {
    // The blank second row is skipped but keeps its place, so Call Number is stored as sequence 3;
    // 'Range of Values' is stored as 'R', 'IS' as 'I', Any as rf_andor 'O' and Replace as
    // rf_whr_ar 'R'.
    SaveReportFilter(*db_, "CALLSCLI", "CALLS", "Any", "Replace",
                     {{"Assigned To", "Single Value", "IS NOT"},
                      {"", "Single Value", "IS"},
                      {"Call Number", "Range of Values", "IS"}});
    EXPECT_EQ(Count("select count(*) from qx_repfl where repcode = 'CALLSCLI'"), 2);
    EXPECT_EQ(Count("select count(*) from qx_repfl where repcode = 'CALLSCLI' and flt_seq = 3 and "
                    "flt_type = 'R' and flt_cond = 'I'"),
              1);
    EXPECT_EQ(Count("select count(*) from qx_reps where code = 'CALLSCLI' and rf_andor = 'O' and "
                    "rf_whr_ar = 'R'"),
              1);
    const QList<TFilterDefinitionRow> read = ReadFilterDefinition(*db_, "CALLSCLI");
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.at(0).Criteria, "IS NOT");
    EXPECT_EQ(read.at(1).Type, "Range of Values");

    // The trigger refuses only the BOOM row, so the second save fails after Date Opened may
    // already be written; the old two rows and the Any setting must remain.
    Refuse("qx_repfl", "new.flt_field = 'BOOM'");
    EXPECT_ANY_THROW(
        SaveReportFilter(*db_, "CALLSCLI", "CALLS", "All", "Append",
                         {{"Date Opened", "Single Value", "IS"}, {"BOOM", "Single Value", "IS"}}));
    EXPECT_EQ(ReadFilterDefinition(*db_, "CALLSCLI").size(), 2);
    EXPECT_EQ(Count("select count(*) from qx_reps where code = 'CALLSCLI' and rf_andor = 'O'"), 1);
}

TEST_P(ReportCatalogue, DeletingAGroupTakesItsReportsAllOrNothing) {
    // The code is passed with trailing blanks and still matches SLA.
    DeleteReportGroup(*db_, "SLA       ");
    EXPECT_EQ(Count("select count(*) from qx_repgr where code = 'SLA'"), 0);
    EXPECT_EQ(Count("select count(*) from qx_reps where repgr_code = 'SLA'"), 0);
    // Their filter rows stay.
    EXPECT_EQ(Count("select count(*) from qx_repfl where repcode = 'SLABAL'"), 1);
    // Five reports are left in the catalogue once SLA's reports are gone.
    EXPECT_EQ(Count("select count(*) from qx_reps"), 5);

    // The refusal is on the group row; whichever of the two deletes runs first, the count of three
    // shows the CALLS reports were not removed.
    Refuse("qx_repgr", "old.code = 'CALLS'", "delete");
    EXPECT_ANY_THROW(DeleteReportGroup(*db_, "CALLS"));
    EXPECT_EQ(Count("select count(*) from qx_reps where repgr_code = 'CALLS'"), 3);
}

// The steps of a run, with the window's parts played by the test.
TEST_P(ReportCatalogue, TheRunnerKeepsTheOrderOfItsSteps) {
    TCatalogueReport report = ListReports(*db_, "CALLS").at(1);
    struct Run {
        QStringList steps;
        QString selection;
        QString selecttext;
        // -1 marks a run whose Output step never ran.
        int records = -1;
    };
    // Each step the runner calls is recorded in order: AskFilter hands over the given filter and
    // returns filterOk, ChooseOutput returns outputOk, Audit records its text, and Output runs the
    // prepared file against the database; an EReportRun becomes a last 'error:' entry.
    auto run = [&](const TCatalogueReport& r, const QString& folder, const TFilterResult& filter,
                   bool filterOk = true, bool outputOk = true) {
        Run out;
        TRunSteps steps;
        steps.AskFilter = [&](const TCatalogueReport&, TFilterResult& f) {
            out.steps << "filter";
            f = filter;
            return filterOk;
        };
        steps.ChooseOutput = [&](const TCatalogueReport&) {
            out.steps << "output";
            return outputOk;
        };
        steps.Audit = [&](const QString& text) { out.steps << text; };
        steps.Output = [&](TReportFile& file) {
            out.steps << "write";
            out.selection = file.Selection;
            out.selecttext = FormulaValue(file.Formula("selecttext"));
            // The selection is checked before the report runs with the dialect for this backend's
            // kind.
            TSelection s = CheckSelection(file);
            out.records = RunReport(file, s, *db_, TSqlDialect::ForKind(area_.Kind())).Records;
        };
        try {
            RunCatalogueReport(*db_, r, folder, steps);
        } catch (const EReportRun& e) {
            out.steps << QString("error: ") + e.what();
        }
        return out;
    };
    const TFilterResult acme{"({QXCALLS.client_co} = 'ACME')", " Client Company is  'ACME'"};
    // ACME has calls 1001 and 1002, so the filtered run reads two records, and the audit comes
    // after the output choice but before the write.
    Run r = run(report, folder_, acme);
    EXPECT_EQ(r.steps,
              (QStringList{"filter", "output", "User ran report Calls by Client", "write"}));
    EXPECT_EQ(r.records, 2);
    EXPECT_EQ(r.selecttext, " Client Company is  'ACME'");

    // The folder is joined as stored: without its "/" the file is not found.
    r = run(report, dir_.path(), acme);
    EXPECT_EQ(r.steps, QStringList{"error: Report file not found - cannot run report"});
    TCatalogueReport missing = report;
    missing.FileName = "nosuch.qxr";
    EXPECT_EQ(run(missing, folder_, acme).steps,
              QStringList{"error: Report file not found - cannot run report"});
    // The prompt left with Exit ends the run silently.
    EXPECT_EQ(run(report, folder_, acme, false).steps, QStringList{"filter"});
    // A cancelled print dialog is audited; nothing is written.
    EXPECT_EQ(run(report, folder_, acme, true, false).steps,
              (QStringList{"filter", "output", "User ran report Calls by Client"}));
    // A filter that does not parse: the message, no audit.
    EXPECT_EQ(run(report, folder_, {"({x} = )", "x"}).steps,
              (QStringList{"filter", "error: Error in filter query - cannot run report"}));

    // Append and Replace, with and without the report's own selection and a filter.
    QFile own(folder_ + "own.qxr");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(
        R"({"qxr": 2, "title": "Open", "sql": "select callnumber, client_co, stat from qxcalls",
                  "selection": "{QXCALLS.stat} = 'O'", "detail": [["callnumber"]]})");
    own.close();
    // own.qxr keeps only open calls, 1001 and 1003. Append with the ACME filter leaves 1001;
    // Append alone gives the two open calls; Replace with the filter gives ACME's two; Replace
    // alone gives all three. Calls by Client gives ACME's two with the filter and all three
    // replaced without one.
    const struct {
        const char* file;
        const char* whrAr;
        bool filter;
        int records;
    } cases[] = {
        {"own.qxr", "A", true, 1},           {"own.qxr", "A", false, 2},
        {"own.qxr", "R", true, 2},           {"own.qxr", "R", false, 3},
        {"callsbyclient.qxr", "A", true, 2}, {"callsbyclient.qxr", "R", false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + c.whrAr + (c.filter ? " filter" : ""));
        TCatalogueReport r2 = report;
        r2.FileName = c.file;
        r2.ReplaceAppend = c.whrAr;
        // A default TFilterResult gives a run with no filter.
        const Run result = run(r2, folder_, c.filter ? acme : TFilterResult());
        EXPECT_EQ(result.records, c.records);
    }
}

// Each catalogue test runs on SQLite and on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Kinds, ReportCatalogue,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
