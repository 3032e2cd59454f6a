// Saved queries stored as qxqryhed/qxqrydet rows, turned into statements by
// the data module and run on a real data area.
#include <gtest/gtest.h>

#include "client/main/qxdata.h"
#include "client/queries/querydictionary.h"
#include "client/queries/savedquerypart.h"
#include "framework/sql/sqldialect.h"
#include "framework/sql/storedquery.h"
#include "framework/sql/storedqueryerror.h"
#include "platform/odbc/hdbc.h"
#include "tests/support/dataarea.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"

namespace {

// One qxqrydet row: the column's code, its part, criteria, visible flag and
// sort position ("A"/"D" with it).
struct QueryColumn {
    // The defaults describe a visible head-part column with no criteria and no sort. A sortOrder
    // of 0 is written as null, while a non-zero order ranks the column among the sorted ones, with
    // sortType "A" or "D".
    QueryColumn(const char* field, const char* part = "H", const char* criteria = "",
                const char* visible = "T", int sortOrder = 0, const char* sortType = " ")
        : field(field),
          part(part),
          criteria(criteria),
          visible(visible),
          sortOrder(sortOrder),
          sortType(sortType) {}
    QString field;
    QString part;
    QString criteria;
    QString visible;
    int sortOrder;
    QString sortType;
};

// Each test runs once per backend on a fresh data area. db_ is a direct connection used only to
// seed rows, while data_ is the data module logged in as ADMIN, and its Hdbc1 runs the built
// statements.
class SavedQuery : public ::testing::TestWithParam<Backend> {
protected:
    // TestApplication comes first, and the area must exist before Open, which reads its kind,
    // connect string and admin password.
    void SetUp() override {
        TestApplication();
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        data_ = Open(login_, "ADMIN", area_->AdminPassword());
    }
    // Fills the caller's login with the user and the area's kind, then opens a data module on the
    // area's connect string. SetUp uses it for ADMIN, and the placeholder test uses it for a
    // second user.
    std::unique_ptr<TData> Open(TLoginState& login, const QString& user, const QString& pw) {
        login.UserCode = user;
        login.DatabaseKind = area_->Kind();
        auto data = std::make_unique<TData>(login);
        data->ConnectStringOverride = area_->ConnectString();
        data->Open(QString(), area_->Kind(), user, pw);
        return data;
    }
    void Save(const QString& name, const QString& table, const QString& detail,
              const QVector<QueryColumn>& columns) {
        // Writes one header row per query, public and with no SQL override. detailtabl names the
        // detail dictionary table, or is empty for a head-only query.
        SeedRow(*db_, "qxqryhed",
                {{"qryname", name},
                 {"qryowner", "ADMIN"},
                 {"qrytable", table},
                 {"detailtabl", detail},
                 {"incmenu", "T"},
                 {"dblclick", 1},
                 {"qrypublic", "T"},
                 {"sqloveride", "F"}});
        // Writes one detail row per column, keyed by the query name plus the column code.
        // fieldtype holds the part, "H" or "D".
        for (const QueryColumn& c : columns)
            SeedRow(*db_, "qxqrydet",
                    {{"qryname", name},
                     {"query_fld", name + c.field},
                     {"qryfield", c.field},
                     {"fieldtype", c.part},
                     {"qryfilter", c.criteria},
                     {"visible", c.visible},
                     {"sort_order", c.sortOrder ? QVariant(c.sortOrder) : QVariant()},
                     {"sort_type", c.sortType}});
    }
    // Seeds an open call with priority 50, opened 2026-01-01 09:00. columns overrides those values
    // or adds others.
    void Call(int number, const QVariantMap& columns) {
        QVariantMap row = {{"callnumber", number},
                           {"stat", "O"},
                           {"priority", 50},
                           {"dateopen", QDateTime(QDate(2026, 1, 1), QTime(9, 0))}};
        for (auto it = columns.begin(); it != columns.end(); ++it) row[it.key()] = it.value();
        SeedRow(*db_, "qxcalls", row);
    }
    // One column of the statement's rows, as text.
    QStringList Run(const QString& sql, const QString& column,
                    const QVariantMap& params = QVariantMap()) {
        // Runs the text through the data module's connection with the dialect of the area's kind.
        // Each value is trimmed so that padded text compares equal.
        const TRows rows =
            RunStoredSelect(data_->Hdbc1, TSqlDialect::ForKind(area_->Kind()), sql, params);
        QStringList values;
        for (int i = 0; i < rows.Count(); ++i) values << rows.Value(i, column).toString().trimmed();
        return values;
    }
    QStringList Calls(TData& data, const QString& query) {
        const QString sql = data.BuildSQL("Calls", query, "H", "");
        QStringList numbers;
        for (const QString& n : Run(sql, "callnumber")) numbers << QString::number(n.toDouble());
        return numbers;
    }

    TLoginState login_;
    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
    std::unique_ptr<TData> data_;
};

TEST_P(SavedQuery, CriteriaValuesWithQuotesAndColons) {
    SeedClient(*db_, "OB", "O'Brien");
    SeedClient(*db_, "OB2", "OBrien");
    SeedClient(*db_, "MT", "Meet 10:30");
    SeedClient(*db_, "MT2", "Meet 10");
    // The stored criterion doubles the quote as a SQL literal does, so O'Brien matches and OBrien
    // does not. "Meet 10:30" must match with its colon intact, so "Meet 10" stays out. Sorting
    // clname ascending puts "Meet 10:30" first.
    Save("Odd names", "Client Companies", "",
         {{"QXCLIENTCODE"},
          {"QXCLIENTCLNAME", "H", "\"Equal To 'O''Brien'\",\"Equal To 'Meet 10:30'\"", "T", 1,
           "A"}});
    const QString sql = data_->BuildSQL("Client Companies", "Odd names", "H", "");
    EXPECT_EQ(Run(sql, "clname"), QStringList({"Meet 10:30", "O'Brien"})) << sql.toStdString();
    // Asking for a part the query lacks, a detail statement for a query without a detail table, or
    // an unknown query name gives the text "FALSE" instead of a statement.
    EXPECT_EQ(data_->BuildSQL("Client Departments", "Odd names", "D", ""), "FALSE");
    EXPECT_EQ(data_->BuildDetailSQL("Client Departments", "Odd names"), "FALSE");
    EXPECT_EQ(data_->BuildSQL("Client Companies", "No such query", "H", ""), "FALSE");

    // A rule that is not a quoted literal is refused before anything runs.
    Save("Broken", "Client Companies", "",
         {{"QXCLIENTCLNAME", "H", "\"Equal To O'Brien' or 'x'='x\""}});
    try {
        data_->BuildSQL("Client Companies", "Broken", "H", "");
        ADD_FAILURE() << "a malformed rule made a statement";
    } catch (const EStoredQuery& e) {
        EXPECT_TRUE(e.Message().contains("\"Broken\"")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("\"Client Name\"")) << e.Message().toStdString();
    }
}

// A calculated column's expression reaches the statement as the data
// dictionary holds it: a ':' in it is not read as a parameter, in the select
// list nor in a criterion on the column.
TEST_P(SavedQuery, CalculatedExpressionsKeepTheirColons) {
    // A calculated column whose single comma-text item is a quoted literal containing a colon. The
    // criterion on it repeats the same literal, so the colon must survive in both places.
    SeedRow(*db_, "qxddflds",
            {{"code", "QXCALLSMEETAT"},
             {"tbl", "QXCALLS"},
             {"field_name", "\"'at 10:30'\""},
             {"field_alas", "Meeting"},
             {"alias_sql", "meetat"},
             {"field_real", "C"},
             {"field_type", "C"},
             {"field_len", 8},
             {"field_dec", 0}});
    Call(7, {});
    Save("Meetings", "Calls", "",
         {{"QXCALLSCALLNUMBER"}, {"QXCALLSMEETAT", "H", "\"Equal To 'at 10:30'\""}});
    const QString sql = data_->BuildSQL("Calls", "Meetings", "H", "");
    EXPECT_EQ(Run(sql, "meetat"), QStringList{"at 10:30"}) << sql.toStdString();
}

TEST_P(SavedQuery, UserLoggedInSelectsTheRunningUsersRows) {
    SeedUser(*db_, "JANE").Password("pw").Person().Insert();
    Call(1, {{"currasgn", "ADMIN"}});
    Call(2, {{"currasgn", "JANE"}});
    Call(3, {{"currasgn", "ADMIN"}});
    Save("My calls", "Calls", "",
         {{"QXCALLSCALLNUMBER", "H", "", "T", 1, "A"},
          {"QXCALLSCURRASGN", "H", "\"Equal To 'User Logged In'\"", "F"}});
    // As ADMIN, calls 1 and 3 come back. Logged in as JANE, the same saved query returns only call
    // 2, so the placeholder takes the code of whoever builds the statement.
    EXPECT_EQ(Calls(*data_, "My calls"), QStringList({"1", "3"}));
    TLoginState jane;
    auto data = Open(jane, "JANE", "pw");
    EXPECT_EQ(Calls(*data, "My calls"), QStringList({"2"}));
}

TEST_P(SavedQuery, DatesCompareAsDates) {
    Call(11, {{"dateopen", QDateTime(QDate(2026, 1, 10), QTime(9, 0))}});
    Call(12, {{"dateopen", QDateTime(QDate(2026, 2, 1), QTime(10, 30))}});
    Call(13, {{"dateopen", QDateTime(QDate(2026, 2, 15), QTime(0, 0))}});
    Call(14, {{"dateopen", QDateTime(QDate(2026, 3, 1), QTime(8, 0))}});
    Call(15, {{"dateopen", QDateTime(QDate(2026, 2, 14), QTime(23, 59))}});
    Call(16, {{"dateopen", QDateTime(QDate(2025, 12, 31), QTime(23, 0))}});
    // Between includes both ends: calls 12 (1 Feb 10:30), 15 (14 Feb 23:59) and 13 (15 Feb 00:00)
    // fall inside, while 11 and 14 fall outside.
    Save("February", "Calls", "",
         {{"QXCALLSCALLNUMBER", "H", "", "T", 1, "A"},
          {"QXCALLSDATEOPEN", "H", "\"Between '01/02/2026' AND '15/02/2026'\""}});
    // Greater Than a date starts from the next midnight, so call 13 at 15 Feb 00:00 is left out
    // while call 14 in March is kept. Less Than '01/01/2026' adds call 16 from 31 Dec 2025, and
    // "D" orders them 16, 14.
    Save("Later", "Calls", "",
         {{"QXCALLSCALLNUMBER", "H", "", "T", 1, "D"},
          {"QXCALLSDATEOPEN", "H", "\"Greater Than '15/02/2026'\",\"Less Than '01/01/2026'\""}});
    EXPECT_EQ(Calls(*data_, "February"), QStringList({"12", "13", "15"}));
    EXPECT_EQ(Calls(*data_, "Later"), QStringList({"16", "14"}));
}

TEST_P(SavedQuery, LookupBesideACriterionOnTheSameColumnName) {
    SeedRow(*db_, "qxctvia", {{"code", "PH"}, {"omethod", "Telephone"}});
    SeedRow(*db_, "qxctvia", {{"code", "EM"}, {"omethod", "E-mail"}});
    Call(21, {{"omethod", "PH"}});
    Call(22, {{"omethod", "EM"}});
    Call(23, {{"omethod", "PH"}});
    // The hidden criterion names QXCALLS.omethod, while viadesc reads the omethod field of
    // QXCTVIA, so the criterion must stay on the calls table. Only the PH calls 21 and 23 come
    // back, each described as Telephone.
    Save("By phone", "Calls", "",
         {{"QXCALLSCALLNUMBER", "H", "", "T", 1, "A"},
          {"QXCALLSOMETHOD", "H", "\"Equal To 'PH'\"", "F"},
          {"QXCALLSVIADESC"}});
    const QString sql = data_->BuildSQL("Calls", "By phone", "H", "");
    EXPECT_EQ(Calls(*data_, "By phone"), QStringList({"21", "23"}));
    EXPECT_EQ(Run(sql, "viadesc"), QStringList({"Telephone", "Telephone"}));
}

TEST_P(SavedQuery, ClientsWithTheirDepartments) {
    SeedClient(*db_, "ACME", "Acme Corp").Department("IT", "Acme IT").Department("HR", "Acme HR");
    SeedClient(*db_, "BETA", "Beta Ltd").Department("IT", "Beta IT");
    SeedClient(*db_, "NONE", "Nobody Inc");
    // The detail part has a hidden depcode sort and a column, QXCLIDEPNOSUCH, that the dictionary
    // does not know. Its criterion is ignored, and the statement is still built.
    Save("Departments", "Client Companies", "Client Departments",
         {{"QXCLIENTCLNAME", "H", "", "T", 1, "A"},
          {"QXCLIDEPDEPNAME", "D"},
          {"QXCLIDEPNOSUCH", "D", "\"Equal To 'x'\""},
          {"QXCLIDEPDEPCODE", "D", "", "F", 1, "A"}});

    // The master statement selects the link expression as its code column. The detail statement
    // runs once per master code, bound to :code. NONE has no departments, so it gives an empty
    // list.
    const QString link = QueryLinkExpression(ReadQueryTable(data_->Hdbc1, "Client Companies"),
                                             ReadQueryTable(data_->Hdbc1, "Client Departments"));
    const QString master = data_->BuildSQL("Client Companies", "Departments", "H", link);
    const QString detail = data_->BuildDetailSQL("Client Departments", "Departments");
    EXPECT_EQ(Run(master, "clname"), QStringList({"Acme Corp", "Beta Ltd", "Nobody Inc"}));
    const QStringList codes = Run(master, "code");
    ASSERT_EQ(codes, QStringList({"ACME", "BETA", "NONE"})) << master.toStdString();
    const QList<QStringList> departments = {{"Acme HR", "Acme IT"}, {"Beta IT"}, {}};
    for (int i = 0; i < codes.size(); ++i)
        EXPECT_EQ(Run(detail, "depname", {{"code", codes[i]}}), departments[i])
            << detail.toStdString();

    // The link column is selected but gets no grid column; the unknown
    // detail column none either.
    const TQueryTable clients = ReadQueryTable(data_->Hdbc1, "Client Companies");
    // ReadSavedQueryPart reads the saved part through OChkTable, which is expected to be closed
    // afterwards.
    const QVector<TQueryTitle> titles =
        GenTitles(ReadSavedQueryPart(data_->OChkTable, clients, "Departments", "H"));
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles[0].title, "Client Name");
    EXPECT_EQ(titles[0].field, "clname");
    EXPECT_FALSE(data_->OChkTable.Active());
    const TQueryTable deps = ReadQueryTable(data_->Hdbc1, "Client Departments");
    const QVector<TQueryTitle> detailTitles =
        GenTitles(ReadSavedQueryPart(data_->OChkTable, deps, "Departments", "D"));
    ASSERT_EQ(detailTitles.size(), 1);
    EXPECT_EQ(detailTitles[0].title, "Department Name");
}

// Each test runs on SQLite and on PostgreSQL, and NameOf gives the suffix in each test's name.
INSTANTIATE_TEST_SUITE_P(Backends, SavedQuery,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
