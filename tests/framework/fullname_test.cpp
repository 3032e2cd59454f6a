// A person's full name as the lists show it, on each kind: a missing first
// name or surname leaves the other, not an empty name.
#include "framework/sql/fullname.h"

#include <gtest/gtest.h>

#include "framework/sql/sqldialect.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"
#include "tests/support/seeds.h"

// Lets gtest print QString values as readable text in failure messages instead of raw bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Parameterised over Backend so the same expression is checked in SQLite and PostgreSQL syntax.
class FullName : public ::testing::TestWithParam<Backend> {};

TEST_P(FullName, ShowsWhatThereIs) {
    TestDataArea area(GetParam());
    auto db = area.Connect();
    const TSqlDialect& dialect = TSqlDialect::ForKind(area.Kind());
    struct Case {
        const char* code;
        QVariant first;
        QVariant surname;
        QString shown;
    };
    // Trailing blanks of the first name are dropped ("John   " gives "John Smith"), and a null or
    // empty first name leaves the surname alone. A missing surname still leaves the separating
    // space: "John ".
    const Case cases[] = {
        {"U1", "John", "Smith", "John Smith"}, {"U2", "John   ", "Smith", "John Smith"},
        {"U3", QVariant(), "Smith", "Smith"},  {"U4", "", "Smith", "Smith"},
        {"U5", "John", QVariant(), "John "},
    };
    for (const Case& c : cases) {
        // Each case seeds its own user row under a distinct code and reads back only that row.
        SeedRow(*db, "qxusers", {{"code", c.code}, {"firstname", c.first}, {"sname", c.surname}});
        EXPECT_EQ(SelectValue(*db,
                              "select " + FullNameExpression(dialect, "qxusers", "sname") +
                                  " from qxusers where code = :c",
                              {{"c", c.code}})
                      .toString(),
                  c.shown)
            << c.code;
    }
}

// Names each instantiation after its backend through NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, FullName, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
