// Saving, loading and deleting a builder's query on a real data area: the
// header and column rows written, the design read back, and failures that
// leave the database as it was.
#include "client/queries/savedquerystore.h"

#include <gtest/gtest.h>

#include "client/main/qxdata.h"
#include "client/queries/buildermodel.h"
#include "client/queries/criteriarules.h"
#include "client/queries/querydictionary.h"
#include "framework/sql/sqldialect.h"
#include "framework/sql/storedquery.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/statementparams.h"
#include "tests/client/queries/rowlines.h"
#include "tests/support/dataarea.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"

namespace {

// Readable lists in failure messages.
std::string Lines(const QStringList& l) { return l.join("\n").toStdString(); }

// Each test runs once per backend listed in the instantiation at the end of the file, and SetUp
// gives it a new TestDataArea and a connection to it, so rows written by one test are not in the
// area of another.
class SavedQueryStore : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        TestApplication();
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
    }

    // RowLines gives one string per result row with the cells joined by "|", which is why the
    // expected headers and columns below read like "ADMIN|Client Companies|Client
    // Departments|T|T|0".
    QStringList Rows(const QString& sql, const QVariantMap& params = QVariantMap()) {
        return RowLines(*db_, sql, params);
    }
    // Ordering by fieldtype descending puts base (H) rows before detail (D) rows, then by field
    // code; for the saved design that gives CITY, CLNAME, CODE and then the department row, the
    // order the first test expects.
    QStringList Columns(const QString& name) {
        return Rows(
            "select qryfield, fieldtype, qryfilter, visible, sort_order, sort_type "
            "from qxqrydet where qryname = :n order by fieldtype desc, qryfield",
            {{"n", name}});
    }
    // Returns an empty list once the query is gone, which the delete and failed-save checks rely
    // on.
    QStringList Header(const QString& name) {
        return Rows(
            "select qryowner, qrytable, detailtabl, incmenu, qrypublic, dblclick "
            "from qxqryhed where qryname = :n",
            {{"n", name}});
    }
    // A missing code is recorded as a failure but does not stop the test: a default entry is
    // returned so the rest of Design can still run.
    TQueryEntry Entry(const TQueryTable& table, const QString& code) {
        const TQueryEntry* e = table.ColumnByCode(code);
        EXPECT_NE(e, nullptr) << code.toStdString();
        return e ? *e : TQueryEntry();
    }

    // Client companies (code, name with a criterion, city) sorted by name
    // then code descending; departments by name descending.
    TBuilderModel Design() {
        // The entries come from the query dictionary of this data area, so the column codes used
        // below must exist in it.
        const TQueryTable clients = ReadQueryTable(*db_, "Client Companies");
        const TQueryTable deps = ReadQueryTable(*db_, "Client Departments");
        TBuilderModel m;
        m.ChangeTable("Client Companies");
        // AddColumn answers with an empty string when it takes the column, so any other text is a
        // refusal.
        for (const char* code : {"QXCLIENTCODE", "QXCLIENTCLNAME", "QXCLIENTCITY"})
            EXPECT_EQ(m.base.AddColumn(Entry(clients, code)), "");
        // Two rules on the Client Name column. The run in the first test finds "O'Brien" and
        // "Beta" but not "Zulu", so the two rules select rows matching either one; O'Brien is
        // outside A to C and still comes back.
        m.base.columns[1].criteria = CriteriaText({MakeRule("Equal To", "O'Brien", "", "C").rule,
                                                   MakeRule("Between", "A", "C", "C").rule});
        // Index 2 is City, the third column added; it is saved with visible F.
        m.base.ToggleVisible(2);
        // Brings the sort lists into line with the columns first, so the indexes picked from
        // `available` below refer to these columns.
        CheckRemovedSortFields(m.base.sort, m.base.columns);
        SetItem(m.base.sort.available, 1);  // Client Name
        m.base.sort.Include();
        SetItem(m.base.sort.available, 0);  // Client Code
        m.base.sort.Include();
        // Name is included first and Code second, so they are saved with sort positions 1 and 2.
        // Setting position 1 (Code) descending saves Code as D and leaves Name as A.
        m.base.sort.SetDirection(1, true);
        m.SetDetail(true, "Client Departments");
        EXPECT_EQ(m.detail.AddColumn(Entry(deps, "QXCLIDEPDEPNAME")), "");
        CheckRemovedSortFields(m.detail.sort, m.detail.columns);
        m.detail.sort.IncludeAll();
        // The detail's only sort field becomes descending; it is saved as D and loads back as
        // "Descending".
        m.detail.sort.ToggleDirection(0);
        return m;
    }
    // incmenu and qrypublic are set so the header is saved with T|T.
    TSavedQueryHeader Named(const QString& name) {
        TSavedQueryHeader h;
        h.qryname = name;
        h.incmenu = true;
        h.qrypublic = true;
        return h;
    }
    // Writes a header and a single sorted base column straight into the tables without SaveQuery,
    // so tests can load rows that the builder would not produce. The default sort position is 3
    // with direction D.
    void SeedHeader(const QString& name, const QString& owner, const QString& isPublic,
                    const QVariant& sortOrder = 3) {
        SeedRow(*db_, "qxqryhed",
                {{"qryname", name},
                 {"qryowner", owner},
                 {"qrytable", "Client Companies"},
                 {"detailtabl", ""},
                 {"incmenu", "T"},
                 {"dblclick", 0},
                 {"qrypublic", isPublic},
                 {"sqloveride", "F"}});
        // query_fld is the query name followed by the field code, for example "LoneQXCLIENTCODE".
        SeedRow(*db_, "qxqrydet",
                {{"qryname", name},
                 {"query_fld", name + "QXCLIENTCODE"},
                 {"qryfield", "QXCLIENTCODE"},
                 {"fieldtype", "H"},
                 {"qryfilter", ""},
                 {"visible", "T"},
                 {"sort_order", sortOrder},
                 {"sort_type", "D"}});
    }

    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
};

TEST_P(SavedQueryStore, SaveWritesEveryRowAndLoadRestoresTheDesign) {
    const TBuilderModel design = Design();
    SaveQuery(*db_, "ADMIN", Named("Clients"), design);
    EXPECT_EQ(Lines(Header("Clients")), "ADMIN|Client Companies|Client Departments|T|T|0");
    EXPECT_EQ(Lines(Columns("Clients")),
              Lines({"QXCLIENTCITY|H||F|-|",
                     "QXCLIENTCLNAME|H|\"Equal To 'O''Brien'\","
                     "\"Between 'A' AND 'C'\"|T|1|A",
                     "QXCLIENTCODE|H||T|2|D", "QXCLIDEPDEPNAME|D||T|1|D"}));

    // The criteria as saved select the expected rows.
    SeedClient(*db_, "OB", "O'Brien");
    SeedClient(*db_, "BE", "Beta");
    SeedClient(*db_, "ZU", "Zulu");
    // A TData opened on this area as ADMIN builds the statement from the rows just saved, so the
    // check covers what another part of the client makes of them.
    TLoginState login;
    login.UserCode = "ADMIN";
    login.DatabaseKind = area_->Kind();
    TData data(login);
    data.ConnectStringOverride = area_->ConnectString();
    data.Open(QString(), area_->Kind(), "ADMIN", area_->AdminPassword());
    const TRows rows =
        RunStoredSelect(data.Hdbc1, TSqlDialect::ForKind(area_->Kind()),
                        data.BuildSQL("Client Companies", "Clients", "H", ""), QVariantMap());
    QStringList names;
    // Names are trimmed before they are compared, and they come back in name order because the
    // design sorts by name ascending.
    for (int i = 0; i < rows.Count(); ++i) names << rows.Value(i, "clname").toString().trimmed();
    EXPECT_EQ(names, QStringList({"Beta", "O'Brien"}));

    TBuilderModel loaded;
    // Starting the model on another table means the table check below can only pass if LoadQuery
    // replaced it.
    loaded.ChangeTable("Calls");
    const auto header = LoadQuery(*db_, "ADMIN", "Clients", loaded);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->qryowner, "ADMIN");
    EXPECT_TRUE(header->incmenu);
    EXPECT_EQ(loaded.table, "Client Companies");
    EXPECT_EQ(loaded.detailTable, "Client Departments");
    // Columns are compared as sets of joined fields, so their order does not matter. The size
    // check catches two equal columns collapsing into one set entry.
    const auto sameColumns = [](const TBuilderPart& a, const TBuilderPart& b) {
        QSet<QString> x, y;
        for (const TBuilderColumn& c : a.columns) x << c.alias + c.criteria + c.visible + c.code;
        for (const TBuilderColumn& c : b.columns) y << c.alias + c.criteria + c.visible + c.code;
        return x == y && a.columns.size() == b.columns.size();
    };
    EXPECT_TRUE(sameColumns(loaded.base, design.base));
    EXPECT_TRUE(sameColumns(loaded.detail, design.detail));
    EXPECT_EQ(loaded.base.sort.sorted.items, design.base.sort.sorted.items);
    EXPECT_EQ(loaded.base.sort.directions, design.base.sort.directions);
    EXPECT_EQ(loaded.detail.sort.sorted.items, design.detail.sort.sorted.items);
    EXPECT_EQ(loaded.detail.sort.directions, QStringList({"Descending"}));

    // Without the detail part the detail rows go, and Delete removes the rest.
    TBuilderModel baseOnly = design;
    baseOnly.SetDetail(false, QString());
    SaveQuery(*db_, "ADMIN", Named("Clients"), baseOnly);
    EXPECT_EQ(Columns("Clients").size(), 3);
    EXPECT_EQ(Header("Clients"), QStringList({"ADMIN|Client Companies||T|T|0"}));
    DeleteQuery(*db_, "Clients");
    EXPECT_TRUE(Header("Clients").isEmpty());
    EXPECT_TRUE(Columns("Clients").isEmpty());
    // After DeleteQuery, loading reports that there is no query.
    EXPECT_FALSE(LoadQuery(*db_, "ADMIN", "Clients", loaded));
}

// Sort position 3 with no positions 1 and 2 loads with the missing positions as " " items in both
// lists.
TEST_P(SavedQueryStore, LoneSortPositionLoadsAfterTwoBlanks) {
    SeedHeader("Lone", "ADMIN", "F");
    TBuilderModel loaded;
    ASSERT_TRUE(LoadQuery(*db_, "ADMIN", "Lone", loaded));
    EXPECT_EQ(loaded.base.sort.sorted.items, QStringList({" ", " ", "Client Code"}));
    EXPECT_EQ(loaded.base.sort.directions, QStringList({" ", " ", "Descending"}));
    // The blanks are not columns: the sorting page drops them.
    CheckRemovedSortFields(loaded.base.sort, loaded.base.columns);
    EXPECT_EQ(loaded.base.sort.sorted.items, QStringList({"Client Code"}));
    EXPECT_EQ(loaded.base.sort.directions, QStringList({"Descending"}));
    // Another user does not see a private query.
    EXPECT_FALSE(LoadQuery(*db_, "JANE", "Lone", loaded));
}

// A stored position outside what a part can sort by (one position per
// entry of its table) leaves the column unsorted instead of padding the
// sort lists up to it.
TEST_P(SavedQueryStore, SortPositionsOutsideTheListLeaveTheColumnUnsorted) {
    // The highest valid position equals the number of entries. For that case the sorted list is
    // filled up to that length with Client Code last; one past it, a huge value, zero and a
    // negative value all leave the column unsorted.
    const int entries = ReadQueryTable(*db_, "Client Companies").entries.size();
    const struct {
        QVariant position;
        int sorted;  // entries in the sorted list
    } cases[] = {{entries, entries}, {entries + 1, 0}, {999999, 0}, {0, 0}, {-2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position.toString().toStdString());
        SeedHeader("Far", "ADMIN", "T", c.position);
        TBuilderModel loaded;
        ASSERT_TRUE(LoadQuery(*db_, "ADMIN", "Far", loaded));
        ASSERT_EQ(loaded.base.columns.size(), 1);
        EXPECT_EQ(loaded.base.sort.sorted.Count(), c.sorted);
        EXPECT_EQ(loaded.base.sort.directions.size(), c.sorted);
        if (c.sorted) {
            EXPECT_EQ(loaded.base.sort.sorted.items.last(), "Client Code");
        }
        // Deleted after each case so that the next SeedHeader can insert "Far" again.
        DeleteQuery(*db_, "Far");
    }
}

// The seeded header belongs to JANE and is public. ADMIN's save keeps JANE as owner, but the
// table, detail table and flags come from the design, and its four column rows (three base, one
// detail) replace the seeded one.
TEST_P(SavedQueryStore, SavingOverAnotherUsersPublicQueryKeepsItsOwner) {
    SeedHeader("Shared", "JANE", "T");
    SaveQuery(*db_, "ADMIN", Named("Shared"), Design());
    EXPECT_EQ(Header("Shared"), QStringList({"JANE|Client Companies|Client Departments|T|T|0"}));
    EXPECT_EQ(Columns("Shared").size(), 4);
}

// Each case snapshots the header and column rows, then expects SaveQuery to throw EOdbcError and
// leave both snapshots unchanged.
TEST_P(SavedQueryStore, FailedSaveLeavesTheDatabaseAsItWas) {
    struct Case {
        const char* what;
        const char* owner;
        const char* isPublic;
        bool twiceTheSameColumn;
    };
    for (const Case& c : {Case{"name held by another user's private query", "JANE", "F", false},
                          Case{"a column row refused part-way", "ADMIN", "T", true}}) {
        SCOPED_TRACE(c.what);
        SeedHeader("Old", c.owner, c.isPublic);
        const QStringList header = Header("Old");
        const QStringList columns = Columns("Old");
        TBuilderModel design = Design();
        // Appending a copy of the first column gives the design the same column twice, which the
        // case description says is refused part-way through writing the column rows.
        if (c.twiceTheSameColumn) design.base.columns << design.base.columns[0];
        TSavedQueryHeader h = Named("Old");
        // incmenu is false here while the seeded header has T, so a header change that was not
        // undone would show up in the comparison.
        h.incmenu = false;
        EXPECT_THROW(SaveQuery(*db_, "ADMIN", h, design), EOdbcError);
        EXPECT_EQ(Header("Old"), header);
        EXPECT_EQ(Columns("Old"), columns);
        // Removes the seeded rows so the next case can seed "Old" again.
        DeleteQuery(*db_, "Old");
    }
}

// Suite names come from NameOf on each backend, giving one named run per backend.
INSTANTIATE_TEST_SUITE_P(Backends, SavedQueryStore,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
