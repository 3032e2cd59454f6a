// The lists the resource windows choose from, on real databases of each
// kind: each statement with its parameters gives the rows expected, in the
// order the windows show them.
#include "client/resources/resourcelists.h"

#include <gtest/gtest.h>

#include "framework/sql/sqldialect.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "tests/support/dataarea.h"
#include "tests/support/seeds.h"

// Prints QString values readably in googletest failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

class ResourceLists : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        db_ = area_.Connect();
        // ZED is seeded before ACME, PC02 before PC01 and type PC before AA. Every expected order
        // below therefore comes from the statements' sorting, not from insertion order.
        SeedClient(*db_, "ZED", "Zed Ltd");
        SeedClient(*db_, "ACME", "Acme Corp")
            .Department("IT", "Acme IT")
            .Contact("JSMITH", {{"firstname", "John"}, {"surname", "Smith"}})
            .Contact("MJONES", {{"firstname", "Mary"}, {"surname", "Jones"}})
            .Department("HR", "Acme HR")
            .Contact("ABLAKE", {{"surname", "Blake"}});
        SeedRow(*db_, "qxrestyp", {{"code", "PC"}, {"rtypedesc", "Computers"}});
        SeedRow(*db_, "qxrestyp", {{"code", "AA"}, {"rtypedesc", "Screens"}});
        SeedRow(*db_, "qxresour", {{"code", "PC02"}, {"restycode", "PC"}, {"resdesc", "Desktop"}});
        // PC01 is held by ACME's JSMITH through curcl and curclper, so the free-resources list
        // leaves it out.
        SeedRow(*db_, "qxresour",
                {{"code", "PC01"},
                 {"restycode", "PC"},
                 {"resdesc", "Laptop"},
                 {"curcl", "ACME"},
                 {"curclper", "JSMITH"}});
    }
    // The first column of every row, then the second of the first row.
    QString Rows(const QString& sql, const QVariantMap& params) {
        TOEDataSet d(db_.get());
        d.SetSQL(sql);
        for (auto it = params.begin(); it != params.end(); ++it) d.ParamByName(it.key()) = *it;
        d.Open();
        QStringList first;
        QString second;
        for (d.First(); !d.Eof(); d.Next()) {
            // Values are trimmed before joining, so padding from either backend does not change
            // the result.
            if (first.isEmpty()) second = d.Fields(1).AsString().trimmed();
            first << d.Fields(0).AsString().trimmed();
        }
        // An empty result gives " | ", as the last case expects.
        return first.join(',') + QStringLiteral(" | ") + second;
    }

    TestDataArea area_{GetParam()};
    std::unique_ptr<THdbc> db_;
};

TEST_P(ResourceLists, EachListGivesItsRowsInOrder) {
    // The two contact statements are built per backend, so they take the dialect of this area's
    // kind.
    const TSqlDialect& dialect = TSqlDialect::ForKind(area_.Kind());
    // The expected text is the first column of all rows, then the second column of the first row.
    // Departments come out HR,IT because Acme HR sorts before Acme IT. A contact without a first
    // name shows only the surname. The resource statements bind "type" in one case and "code" in
    // the other.
    const struct {
        const char* name;
        QString sql;
        QVariantMap params;
        const char* expected;
    } cases[] = {
        {"types by description", ResourceTypesStatement(), {}, "PC,AA | Computers"},
        {"clients by name", ClientsStatement(), {}, "ACME,ZED | Acme Corp"},
        {"departments by name", DepartmentsStatement(), {{"client", "ACME"}}, "HR,IT | Acme HR"},
        {"a department's contacts by surname",
         DepartmentContactsStatement(dialect),
         {{"client", "ACME"}, {"dept", "IT"}},
         "MJONES,JSMITH | Mary Jones"},
        {"a client's contacts, no first name",
         ClientContactsStatement(dialect),
         {{"code", "ACME"}},
         "ABLAKE,MJONES,JSMITH | Blake"},
        {"a type's resources by description",
         ResourcesOfTypeStatement(),
         {{"type", "PC"}},
         "PC02,PC01 | Desktop"},
        {"only the free ones", FreeResourcesOfTypeStatement(), {{"code", "PC"}}, "PC02 | Desktop"},
        {"a type without resources", ResourcesOfTypeStatement(), {{"type", "AA"}}, " | "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rows(c.sql, c.params), QString::fromUtf8(c.expected));
    }
}

TEST_P(ResourceLists, ChoicesCarryCodeAndDescription) {
    // Choices follow the same sorting: Computers sorts first, so PC leads, and ZED comes second
    // after Acme Corp.
    const QList<TCodeChoice> types = ResourceTypeChoices(*db_);
    ASSERT_EQ(types.size(), 2);
    EXPECT_EQ(types[0].code, "PC");
    EXPECT_EQ(types[0].text, "Computers");
    const QList<TCodeChoice> clients = ClientChoices(*db_);
    ASSERT_EQ(clients.size(), 2);
    EXPECT_EQ(clients[1].code, "ZED");
    EXPECT_EQ(clients[1].text, "Zed Ltd");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ResourceLists,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
