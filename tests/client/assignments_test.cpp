// Lending resources to client contacts and taking them back, on real
// databases of each kind: the rows written, the lists by contact and by
// resource, and a resource never held twice.
#include "client/resources/assignments.h"

#include <gtest/gtest.h>

#include "framework/sql/sqldialect.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"
#include "tests/support/seeds.h"

// Gtest calls this to print a QString in a failed expectation, so the message shows the text
// itself.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Runs once per backend, and every test builds a new TestDataArea in area_, so rows one test
// writes are not seen by the next.
class Assignments : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        db_ = area_.Connect();
        // One client with department IT and two contacts, plus a single resource PC01 of type PC
        // that is inserted without any holder column set.
        SeedClient(*db_, "ACME", "Acme Corp")
            .Department("IT", "Acme IT")
            .Contact("JSMITH", {{"firstname", "John"}, {"surname", "Smith"}, {"cldp_code", "IT"}})
            .Contact("MJONES", {{"firstname", "Mary"}, {"surname", "Jones"}, {"cldp_code", "IT"}});
        Exec("insert into qxrestyp (code, rtypedesc) values ('PC', 'Computers')");
        Exec("insert into qxresour (code, restycode, resdesc) values ('PC01', 'PC', 'Laptop')");
    }
    void Exec(const QString& sql) { db_->ExecSQL(sql); }
    QVariant One(const QString& sql) { return SelectValue(*db_, sql); }
    // Builds an assignment of PC01 at ACME/IT to the given contact, with a fixed start date and
    // comment. The default due date is an invalid QDate, which the first test expects to be stored
    // as a null dueback.
    TAssignment To(const QString& contact, const QDate& due = QDate()) {
        return {"PC01", "ACME", "IT", contact, QDate(2004, 3, 1), due, "For the trip"};
    }
    // Counts the rows of AssignmentsStatement for a page and a show filter. Page 0 lists by
    // contact and binds contact and client; any other page lists by resource and binds only code.
    // The dialect follows the area's kind, so the statement suits the backend in use.
    int Listed(int page, int show) {
        TOEDataSet d(db_.get());
        d.SetSQL(AssignmentsStatement(page, show, TSqlDialect::ForKind(area_.Kind())));
        if (page == 0) {
            d.ParamByName("contact") = "JSMITH";
            d.ParamByName("client") = "ACME";
        } else {
            d.ParamByName("code") = "PC01";
        }
        d.Open();
        return d.RecordCount();
    }

    // Declared before db_, so it is built first and destroyed last, after the connection is gone.
    TestDataArea area_{GetParam()};
    std::unique_ptr<THdbc> db_;
};

TEST_P(Assignments, AssignReturnAndList) {
    AssignResource(*db_, To("JSMITH"));
    EXPECT_EQ(One("select curclper from qxresour where code = 'PC01'").toString().trimmed(),
              "JSMITH");
    EXPECT_EQ(One("select curcldept from qxresour where code = 'PC01'").toString().trimmed(), "IT");
    // A blank due date is a permanent assignment.
    EXPECT_TRUE(One("select dueback from qxresasn where rescode = 'PC01'").isNull());
    EXPECT_TRUE(One("select dateret from qxresasn where rescode = 'PC01'").isNull());
    UnassignResource(*db_, "PC01", "ACME", "JSMITH", QDate(2004, 3, 20), "Back");
    EXPECT_EQ(
        One("select coalesce(curclper, '') from qxresour where code = 'PC01'").toString().trimmed(),
        "");
    EXPECT_EQ(One("select comments from qxresasn where rescode = 'PC01'").toString(), "Back");
    AssignResource(*db_, To("JSMITH", QDate(2004, 6, 1)));
    EXPECT_FALSE(One("select dueback from qxresasn where dateret is null").isNull());
    // After one returned and one open assignment of PC01 to JSMITH, each page shows 1 current, 1
    // historic and 2 in all.
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(Listed(page, 0), 1);  // Current
        EXPECT_EQ(Listed(page, 1), 1);  // Historic
        EXPECT_EQ(Listed(page, 2), 2);  // All
    }
}

TEST_P(Assignments, AHeldResourceIsNotAssignedAgain) {
    // A second connection to the same area, so the refusal is checked across connections as well
    // as on the same one.
    auto other = area_.Connect();
    AssignResource(*db_, To("JSMITH"));
    EXPECT_THROW(AssignResource(*other, To("MJONES")), EAssignmentRefused);
    EXPECT_THROW(AssignResource(*db_, To("JSMITH")), EAssignmentRefused);
    EXPECT_EQ(One("select count(*) from qxresasn").toInt(), 1);
    EXPECT_EQ(One("select curclper from qxresour where code = 'PC01'").toString().trimmed(),
              "JSMITH");
}

INSTANTIATE_TEST_SUITE_P(Kinds, Assignments, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
