// Saved-query statements from hand-made dictionary entries, without a
// database: the texts each reader's column list gives.
#include "client/queries/querysql.h"

#include <gtest/gtest.h>

#include "client/queries/buildersql.h"
#include "framework/login/loginstate.h"
#include "framework/sql/storedqueryerror.h"
#include "platform/odbc/errors.h"

namespace {

// Makes a stored column (field_real "R") of the given table. Its code joins the table and the
// upper-cased name, so Stored("priority", "N") gets code "QXCALLSPRIORITY". Its field_alas is the
// name itself, and that is the name the grid rows use.
TQueryEntry Stored(const QString& name, const QString& type, const QString& table = "QXCALLS") {
    TQueryEntry e;
    e.code = table + name.toUpper();
    e.tbl = table;
    e.field_name = name;
    e.field_real = "R";
    e.field_type = type;
    e.field_alas = name;
    return e;
}

// Makes a lookup column (field_real "V") of QXCALLS. lookup names the calls column that is joined
// to refTable's "code", field_name is the qualified column shown, and alias_sql names it in the
// select list. For Lookup("clientname", "QXCLIENT", "clname", "client_co") the expected text is
// "QXCLIENT.clname clientname" with "LEFT OUTER JOIN QXCLIENT ON QXCALLS.client_co=QXCLIENT.code".
TQueryEntry Lookup(const QString& alias, const QString& refTable, const QString& refField,
                   const QString& lookup) {
    TQueryEntry e;
    e.code = "QXCALLS" + alias.toUpper();
    e.tbl = "QXCALLS";
    e.field_name = refTable + "." + refField;
    e.field_real = "V";
    e.field_type = "C";
    e.alias_sql = alias;
    e.lookup = lookup;
    e.ref_table = refTable;
    e.ref_key = "code";
    e.field_alas = alias;
    return e;
}

// The calls table as the dictionary describes it (values already trimmed).
TQueryTable Calls() {
    // Two lookups read QXUSERS, so the statement must join that table twice under different names.
    // viadesc shows a field named like omethod, the calls column it is joined on.
    TQueryTable t;
    t.code = "QXCALLS";
    t.tabldesc = "Calls";
    t.entries = {Stored("callnumber", "N"),
                 Stored("priority", "N"),
                 Stored("dateopen", "D"),
                 Stored("omethod", "C"),
                 Lookup("clientname", "QXCLIENT", "clname", "client_co"),
                 Lookup("viadesc", "QXCTVIA", "omethod", "omethod"),
                 Lookup("assignedname", "QXUSERS", "sname", "currasgn"),
                 Lookup("openedname", "QXUSERS", "fullname", "open_by")};
    // A calculated column (field_real "C"): field_name is comma-text with one expression per item,
    // chosen by database kind. The cases show kind "F" taking the first item and "C2" the third,
    // while "C3", which has no item of its own, falls back to the first. Its grid name is the
    // title "Hours Open", while the select list and ORDER BY use alias_sql "hoursopen".
    TQueryEntry hours;
    hours.code = "QXCALLSHOURSOPEN";
    hours.tbl = "QXCALLS";
    hours.field_name = "\"julianday(dateopen)\",\"datediff(hour, dateopen)\",\"age(dateopen)\"";
    hours.field_real = "C";
    hours.field_type = "N";
    hours.alias_sql = "hoursopen";
    hours.field_alas = "Hours Open";
    t.entries << hours;
    // With an empty field_real the entry is none of the three kinds, and
    // "UnknownColumnsAreSkipped" expects a grid row naming it to add nothing to the statement.
    TQueryEntry unused = Stored("stat", "C");
    unused.field_real = "";  // neither stored, lookup nor calculated
    t.entries << unused;
    return t;
}

// A detail table: linkfld is its column holding the master's key, and masterkey names that key.
// QueryLinkCondition turns these into "cl_code= :code", and QueryLinkExpression turns them into
// the master's qualified key column.
TQueryTable Departments() {
    TQueryTable t;
    t.code = "QXCLIDEP";
    t.tabldesc = "Client Departments";
    t.linkfld = "cl_code";
    t.masterkey = "code";
    t.entries = {Stored("depname", "C", "QXCLIDEP"), Stored("depcode", "C", "QXCLIDEP")};
    return t;
}

// DatabaseKind picks the calculated expression, and UserCode replaces 'User Logged In' in
// criteria. The defaults are kind "F" and ADMIN.
TLoginState Login(const QString& kind = "F", const QString& user = "ADMIN") {
    TLoginState login;
    login.DatabaseKind = kind;
    login.UserCode = user;
    return login;
}

// One parameterised case. Grid rows name entries by their field_alas, criteria is comma-text with
// each quoted item one rule, and sortFields and sortTypes are parallel lists. link, when not
// empty, is a column the statement must select.
struct StatementCase {
    const char* name;
    QVector<TBuilderColumn> grid;  // alias, criteria, visible, code
    QStringList sortFields;
    QStringList sortTypes;
    QString kind;
    QString link;
    QString expected;
};

class BuilderStatement : public ::testing::TestWithParam<StatementCase> {};

TEST_P(BuilderStatement, GivesTheText) {
    const StatementCase& c = GetParam();
    // Every case builds under the query name "Q". Comparing std::string values makes a failing
    // case print both statement texts.
    EXPECT_EQ(BuildSQL(Calls(), c.grid, c.sortFields, c.sortTypes, c.link, Login(c.kind), "Q")
                  .toStdString(),
              c.expected.toStdString());
}

const QString hoursF = "julianday(dateopen)";
// The expected texts show the rules. Rules in one cell are ORed in one bracketed group, and
// separate cells are ANDed. A ':' in a literal is doubled. A date is read day first, and "Greater
// Than '01/02/2026'" becomes ">= {ts '2026-02-02 00::00::00'}". A second join to QXUSERS is named
// QXUSERS_2. Hidden columns are still selected. Lookups and calculated columns sort by alias,
// stored columns by qualified name, and only "Descending" adds DESC. The link column is appended
// unless it is already selected.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuilderStatement,
    ::testing::Values(
        StatementCase{"TwoRulesMakeOneGroup",
                      {{"priority", "\"Equal To 5\",\"Greater Than 10\"", "YES", ""}},
                      {},
                      {},
                      "F",
                      "",
                      "SELECT QXCALLS.priority FROM QXCALLS WHERE  ( QXCALLS.priority = 5 OR "
                      "QXCALLS.priority > 10 )"},
        StatementCase{"GreaterOrEqual",
                      {{"priority", "\"Greater Than or Equal To 5\"", "YES", ""}},
                      {},
                      {},
                      "F",
                      "",
                      "SELECT QXCALLS.priority FROM QXCALLS WHERE  ( QXCALLS.priority >= 5 )"},
        StatementCase{"LessOrEqual",
                      {{"priority", " \"Less Than or Equal To 5\" ", "YES", ""}},
                      {},
                      {},
                      "F",
                      "",
                      "SELECT QXCALLS.priority FROM QXCALLS WHERE  ( QXCALLS.priority <= 5 )"},
        StatementCase{"Less",
                      {{"priority", "\"Less Than 5\"", "YES", ""}},
                      {},
                      {},
                      "F",
                      "",
                      "SELECT QXCALLS.priority FROM QXCALLS WHERE  ( QXCALLS.priority < 5 )"},
        StatementCase{"PhraseInsideAValueIsRewrittenToo",
                      {{"omethod", "\"Not Equal To 'Less Than 5'\"", "YES", ""}},
                      {},
                      {},
                      "F",
                      "",
                      "SELECT QXCALLS.omethod FROM QXCALLS WHERE  ( QXCALLS.omethod <> '< 5' )"},
        StatementCase{"BetweenStaysAndColonsAreDoubled",
                      {{"omethod", "\"Between 'a:1' AND 'b'\"", "NO", ""},
                       {"priority", "\"Between 1 AND 5\"", "YES", ""}},
                      {},
                      {},
                      "F",
                      "",
                      "SELECT QXCALLS.omethod,QXCALLS.priority FROM QXCALLS WHERE  ( "
                      "QXCALLS.omethod Between 'a::1' AND 'b' ) AND (QXCALLS.priority Between "
                      "1 AND 5 )"},
        StatementCase{"DateRuleComparesAsATimeStamp",
                      {{"dateopen", "\"Greater Than '01/02/2026'\"", "YES", ""}},
                      {},
                      {},
                      "F",
                      "",
                      "SELECT QXCALLS.dateopen FROM QXCALLS WHERE  ( QXCALLS.dateopen >= {ts "
                      "'2026-02-02 00::00::00'} )"},
        StatementCase{"TwoLookupsOnOneTable",
                      {{"callnumber", "", "YES", ""},
                       {"assignedname", "", "YES", ""},
                       {"openedname", "", "YES", ""}},
                      {},
                      {},
                      "F",
                      "",
                      "SELECT QXCALLS.callnumber,QXUSERS.sname assignedname,QXUSERS_2.fullname "
                      "openedname FROM QXCALLS LEFT OUTER JOIN QXUSERS ON "
                      "QXCALLS.currasgn=QXUSERS.code LEFT OUTER JOIN QXUSERS QXUSERS_2 ON "
                      "QXCALLS.open_by=QXUSERS_2.code"},
        StatementCase{"LookupBesideAQualifiedCriterion",
                      {{"viadesc", "", "YES", ""}, {"omethod", "\"Equal To 'PH'\"", "YES", ""}},
                      {},
                      {},
                      "F",
                      "",
                      "SELECT QXCTVIA.omethod viadesc,QXCALLS.omethod FROM QXCALLS LEFT OUTER "
                      "JOIN QXCTVIA ON QXCALLS.omethod=QXCTVIA.code WHERE  ( QXCALLS.omethod = "
                      "'PH' )"},
        StatementCase{"CalculatedColumnOfTheDesktopKind",
                      {{"Hours Open", "\"Greater Than 2\"", "YES", ""}},
                      {"Hours Open"},
                      {"Descending"},
                      "F",
                      "",
                      "SELECT julianday(dateopen) hoursopen FROM QXCALLS WHERE  ( "
                      "julianday(dateopen) > 2 ) ORDER BY hoursopen DESC"},
        StatementCase{"CalculatedColumnOfTheServerKind",
                      {{"Hours Open", "\"Greater Than 2\"", "YES", ""}},
                      {},
                      {},
                      "C2",
                      "",
                      "SELECT age(dateopen) hoursopen FROM QXCALLS WHERE  ( age(dateopen) > 2 )"},
        StatementCase{"CalculatedColumnWithoutAnItemForTheKind",
                      {{"Hours Open", "", "YES", ""}},
                      {},
                      {},
                      "C3",
                      "",
                      "SELECT julianday(dateopen) hoursopen FROM QXCALLS"},
        StatementCase{"SortInListOrder",
                      {{"dateopen", "", "YES", ""},
                       {"priority", "", "NO", ""},
                       {"clientname", "", "YES", ""}},
                      {"clientname", "dateopen"},
                      {"Ascending", "Descending"},
                      "F",
                      "",
                      "SELECT QXCALLS.dateopen,QXCALLS.priority,QXCLIENT.clname clientname FROM "
                      "QXCALLS LEFT OUTER JOIN QXCLIENT ON QXCALLS.client_co=QXCLIENT.code ORDER "
                      "BY clientname,QXCALLS.dateopen DESC"},
        StatementCase{"UnknownColumnsAreSkipped",
                      {{"nosuch", "\"Equal To 5\"", "YES", ""},
                       {"stat", "", "YES", ""},
                       {"Priority", "", "YES", ""},
                       {"priority", "", "YES", ""}},
                      {"nosuch", "priority"},
                      {"Descending", "Ascending"},
                      "F",
                      "",
                      "SELECT QXCALLS.priority FROM QXCALLS ORDER BY QXCALLS.priority"},
        StatementCase{"BaseSelectsItsLinkColumn",
                      {{"clientname", "", "YES", ""}},
                      {},
                      {},
                      "F",
                      "QXCALLS.callnumber",
                      "SELECT QXCLIENT.clname clientname,QXCALLS.callnumber FROM QXCALLS LEFT "
                      "OUTER JOIN QXCLIENT ON QXCALLS.client_co=QXCLIENT.code"},
        StatementCase{"LinkColumnAlreadySelected",
                      {{"callnumber", "", "YES", ""}, {"priority", "", "YES", ""}},
                      {},
                      {},
                      "F",
                      "QXCALLS.callnumber",
                      "SELECT QXCALLS.callnumber,QXCALLS.priority FROM QXCALLS"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QueryStatement, NamesAreMatchedWhole) {
    // "QXCM" is its own table although "QXCMSVTY" is listed; the link column
    // "QXCM.code" is added although "QXCM.code2" is selected.
    TQueryTable t;
    t.code = "QXCM";
    TQueryEntry status;
    status.code = "QXCMSTATUSDESC";
    status.tbl = "QXCM";
    status.field_name = "QXCMSVTY.descript";
    status.field_real = "V";
    status.alias_sql = "statusdesc";
    status.field_alas = "Status";
    status.lookup = "status";
    status.ref_table = "QXCMSVTY";
    status.ref_key = "code";
    t.entries = {status, Stored("code2", "C", "QXCM")};
    // The link column comes last, after the grid columns in grid order.
    EXPECT_EQ(BuildSQL(t, {{"Status", "", "YES", ""}, {"code2", "", "YES", ""}}, {}, {},
                       "QXCM.code", Login(), "Q"),
              "SELECT QXCMSVTY.descript statusdesc,QXCM.code2,QXCM.code FROM QXCM LEFT OUTER "
              "JOIN QXCMSVTY ON QXCM.status=QXCMSVTY.code");
}

// BuilderQueryPart turns the grid, the sort lists and the query name into a part.
// BuildQueryStatement takes that part, a link column, a kind and a user, and TextWith then puts
// the detail's link condition into the text. With a criterion, the condition is ANDed after the
// bracketed group; without one, it becomes the whole WHERE. Either way it comes before ORDER BY,
// so the sort stays last. ":code" is a named parameter, bound once per master row in the
// saved-query tests.
TEST(QueryStatement, DetailGetsItsLinkConditionAheadOfTheOrder) {
    const TQueryTable deps = Departments();
    const QStringList sort = {"depcode"};
    const QStringList desc = {"Descending"};
    TQueryPart part =
        BuilderQueryPart(deps, {{"depname", "\"Equal To 'IT'\"", "YES", ""}}, sort, desc, "Q");
    EXPECT_EQ(BuildQueryStatement(part, "", "F", "ADMIN").TextWith(QueryLinkCondition(deps)),
              "SELECT QXCLIDEP.depname FROM QXCLIDEP WHERE  ( QXCLIDEP.depname = 'IT' ) AND "
              "cl_code= :code ORDER BY QXCLIDEP.depcode DESC");
    part = BuilderQueryPart(deps, {{"depname", "", "YES", ""}}, sort, desc, "Q");
    EXPECT_EQ(BuildQueryStatement(part, "", "F", "ADMIN").TextWith(QueryLinkCondition(deps)),
              "SELECT QXCLIDEP.depname FROM QXCLIDEP WHERE cl_code= :code ORDER BY "
              "QXCLIDEP.depcode DESC");

    // The master's side of the link is the detail's masterkey qualified by the master table's
    // code: "code" and "QXCLIENT" give "QXCLIENT.code".
    TQueryTable clients;
    clients.code = "QXCLIENT";
    EXPECT_EQ(QueryLinkExpression(clients, deps), "QXCLIENT.code");
}

// NoColumns is set when no grid row resolves, and a link column alone does not clear it. A hidden
// but known column does clear it.
TEST(QueryStatement, PartWithoutUsableColumnsHasNoColumns) {
    const TQueryPart none = BuilderQueryPart(Calls(), {{"nosuch", "", "YES", ""}}, {}, {}, "Q");
    EXPECT_TRUE(BuildQueryStatement(none, "", "F", "ADMIN").NoColumns);
    EXPECT_TRUE(BuildQueryStatement(none, "QXCALLS.callnumber", "F", "ADMIN").NoColumns);
    const TQueryPart one = BuilderQueryPart(Calls(), {{"priority", "", "NO", ""}}, {}, {}, "Q");
    EXPECT_FALSE(BuildQueryStatement(one, "", "F", "ADMIN").NoColumns);
}

// The placeholder becomes the running user's code as a quoted literal, escaped like a typed value:
// "O'N:X" gives 'O''N::X', with both the quote and the colon doubled.
TEST(QueryStatement, UserLoggedInBecomesTheUsersCodeAsALiteral) {
    const QVector<TBuilderColumn> grid = {{"omethod", "\"Equal To 'User Logged In'\"", "YES", ""}};
    EXPECT_EQ(BuildSQL(Calls(), grid, {}, {}, "", Login("F", "JANE"), "Q"),
              "SELECT QXCALLS.omethod FROM QXCALLS WHERE  ( QXCALLS.omethod = 'JANE' )");
    EXPECT_EQ(BuildSQL(Calls(), grid, {}, {}, "", Login("F", "O'N:X"), "Q"),
              "SELECT QXCALLS.omethod FROM QXCALLS WHERE  ( QXCALLS.omethod = 'O''N::X' )");
}

// BuildFilter rewrites the operator phrases in a whole filter text. Longer phrases go first
// because "Equal To" sits inside three of the others; if it were replaced first, "Not Equal To 1"
// would become "Not = 1". "Between" and its AND stay as they are, and the placeholder becomes the
// given code.
TEST(QueryStatement, FilterReplacesLongerPhrasesFirst) {
    EXPECT_EQ(BuildFilter("a Not Equal To 1 AND b Greater Than or Equal To 2 AND c Less Than or "
                          "Equal To 3 AND d Equal To 4 AND e Greater Than 5 AND f Less Than 6 "
                          "AND g Between 7 AND 8 AND h = 'User Logged In'",
                          "ME"),
              "a <> 1 AND b >= 2 AND c <= 3 AND d = 4 AND e > 5 AND f < 6 AND g Between 7 AND 8 "
              "AND h = 'ME'");
    EXPECT_EQ(BuildFilter("a equal to 1", "ME"), "a equal to 1") << "case-sensitive";
}

// rule is the text the refusal quotes. An empty item between two commas is named by the empty
// string.
struct RefusedCase {
    const char* column;
    const char* criteria;
    const char* rule;  // as named in the refusal
};

// Each rule here breaks the accepted forms. The cases cover text after the value, a quoted value
// on a numeric column, a missing value, an unknown operator, a broken Between and an empty item.
// They also cover a stray or missing quote on text, a bad item after a good one, an impossible or
// year-first date, and the user placeholder on a date column. Unquoted, "Equal To 'x'" reads as
// three items, and "Equal" is the one refused.
TEST(QueryStatement, RulesOutsideTheFormsAreRefused) {
    const RefusedCase cases[] = {
        {"priority", "\"Equal To 5; delete from qxusers\"", "Equal To 5; delete from qxusers"},
        {"priority", "\"Equal To 5 OR 1=1\"", "Equal To 5 OR 1=1"},
        {"priority", "\"Equal To '5'\"", "Equal To '5'"},
        {"priority", "\"Equal To \"", "Equal To"},
        {"priority", "\"Like 5\"", "Like 5"},
        {"priority", "\"Between 1 AND\"", "Between 1 AND"},
        {"priority", "\"Between 1 OR 5\"", "Between 1 OR 5"},
        {"priority", "\"Equal To 5\",,\"Equal To 6\"", ""},
        {"omethod", "\"Equal To 'a' OR 'x'='x'\"", "Equal To 'a' OR 'x'='x'"},
        {"omethod", "\"Equal To 'it's'\"", "Equal To 'it's'"},
        {"omethod", "\"Equal To abc\"", "Equal To abc"},
        {"omethod", "Equal To 'x'", "Equal"},  // not in comma-text quotes: three items
        {"omethod", "\"Equal To 'x'\",\"Greater Than y\"", "Greater Than y"},
        {"dateopen", "\"Equal To '31/02/2026'\"", "Equal To '31/02/2026'"},
        {"dateopen", "\"Equal To '2026-02-01'\"", "Equal To '2026-02-01'"},
        {"dateopen", "\"Equal To 'User Logged In'\"", "Equal To 'User Logged In'"},
    };
    // Every case must throw EStoredQuery instead of returning text. The message must name the
    // query, the grid column and the refused rule, each in double quotes.
    for (const RefusedCase& c : cases) {
        try {
            BuildSQL(Calls(), {{c.column, c.criteria, "YES", ""}}, {}, {}, "", Login(),
                     "Open calls");
            ADD_FAILURE() << "accepted: " << c.criteria;
        } catch (const EStoredQuery& e) {
            const QString m = e.Message();
            EXPECT_TRUE(m.contains("\"Open calls\"")) << m.toStdString();
            EXPECT_TRUE(m.contains(QStringLiteral("\"%1\"").arg(c.column))) << m.toStdString();
            EXPECT_TRUE(m.contains(QStringLiteral("\"%1\"").arg(c.rule))) << m.toStdString();
        }
    }
}

TEST(QueryStatement, DictionaryNamesMustBePlain) {
    // refused spoils the entry whose alias matches, builds a statement that shows that column, and
    // expects EDatabaseUsage. The spoiled values carry a semicolon, a space, a comma, '=' or ')'.
    // Each dictionary name that enters the text is checked this way: table, field, lookup column,
    // referenced table and key, and select alias.
    const auto refused = [](void (*spoil)(TQueryEntry&), const QString& alias) {
        TQueryTable t = Calls();
        for (TQueryEntry& e : t.entries)
            if (e.field_alas == alias) spoil(e);
        EXPECT_THROW(BuildSQL(t, {{alias, "", "YES", ""}}, {}, {}, "", Login(), "Q"),
                     EDatabaseUsage)
            << alias.toStdString();
    };
    refused([](TQueryEntry& e) { e.tbl = "QXCALLS;drop"; }, "priority");
    refused([](TQueryEntry& e) { e.field_name = "priority from qxusers --"; }, "priority");
    refused([](TQueryEntry& e) { e.field_name = "QXCLIENT.clname,x"; }, "clientname");
    refused([](TQueryEntry& e) { e.lookup = "a=b"; }, "clientname");
    refused([](TQueryEntry& e) { e.ref_table = "QXCLIENT x"; }, "clientname");
    refused([](TQueryEntry& e) { e.ref_key = "code)"; }, "clientname");
    refused([](TQueryEntry& e) { e.alias_sql = "x y"; }, "Hours Open");
    // The detail's link column and master key go into the link condition, so they are checked
    // there as well.
    TQueryTable deps = Departments();
    deps.linkfld = "cl_code or 1=1";
    EXPECT_THROW(QueryLinkCondition(deps), EDatabaseUsage);
    deps = Departments();
    deps.masterkey = "code;";
    EXPECT_THROW(QueryLinkCondition(deps), EDatabaseUsage);
}

// GenTitles keeps a title only for visible rows that resolve. The hidden priority, the unknown
// nosuch and "Hours Open", marked with a lower-case "yes", give none. title is the entry's
// field_alas, and field is the name the result column carries, as the saved-query test's "Client
// Name" and "clname" show.
TEST(QueryStatement, TitlesOfTheVisibleColumns) {
    const QVector<TQueryTitle> titles = GenTitles(Calls(), {{"priority", "", "NO", ""},
                                                            {"clientname", "", "YES", ""},
                                                            {"nosuch", "", "YES", ""},
                                                            {"dateopen", "", "YES", ""},
                                                            {"Hours Open", "", "yes", ""}});
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0].title, "clientname");
    EXPECT_EQ(titles[0].field, "clientname");
    EXPECT_EQ(titles[1].title, "dateopen");
    EXPECT_EQ(titles[1].field, "dateopen");
}

}  // namespace
