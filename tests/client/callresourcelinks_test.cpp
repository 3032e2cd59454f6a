// Linking resources to calls and taking them off, on real databases of each
// kind: the link carries its comment, a resource linked is no longer offered
// for the call, and taking one off leaves every other link alone.
#include "client/resources/callresourcelinks.h"

#include <gtest/gtest.h>

#include "client/resources/availableresources.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

class CallResourceLinks : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        db_ = area_.Connect();
        db_->ExecSQL("insert into qxrestyp (code, rtypedesc) values ('PC', 'Computers')");
        for (const char* code : {"PC01", "PC02", "PC03"})
            db_->ExecSQL(QStringLiteral("insert into qxresour (code, restycode, resdesc) "
                                        "values ('%1', 'PC', 'Laptop')")
                             .arg(QLatin1String(code)));
    }
    // The links of the call, by resource code.
    QString Linked(qint64 call) {
        return SelectValue(
                   *db_,
                   QStringLiteral("select count(*) from qxcalres where callnumber = %1").arg(call))
                   .toString() +
               QStringLiteral(" / ") + Offered(call);
    }
    // The resources the call may still be linked to.
    QString Offered(qint64 call) {
        TOEDataSet d(db_.get());
        d.SetSQL(AvailableResourcesStatement(TSqlDialect::ForKind(area_.Kind()), 0, false));
        d.ParamByName("call") = call;
        d.Open();
        QStringList codes;
        for (d.First(); !d.Eof(); d.Next()) codes << d.FieldByName("code").AsString().trimmed();
        return codes.join(',');
    }

    TestDataArea area_{GetParam()};
    std::unique_ptr<THdbc> db_;
};

TEST_P(CallResourceLinks, LinkAndUnlinkTouchOnlyTheirOwnRow) {
    LinkResourceToCall(*db_, 7, "PC01", "The user's laptop");
    LinkResourceToCall(*db_, 7, "PC02", QString());
    LinkResourceToCall(*db_, 8, "PC01", "Also here");
    EXPECT_EQ(SelectValue(*db_,
                          "select comments from qxcalres where callnumber = 7 and "
                          "res_code = 'PC01'")
                  .toString(),
              "The user's laptop");
    EXPECT_EQ(Linked(7), "2 / PC03");
    EXPECT_EQ(Linked(8), "1 / PC02,PC03");

    UnlinkResourceFromCall(*db_, 7, "PC01");
    EXPECT_EQ(Linked(7), "1 / PC01,PC03");
    EXPECT_EQ(Linked(8), "1 / PC02,PC03");  // the other call keeps its link
    // Taking off a link that is not there changes nothing.
    UnlinkResourceFromCall(*db_, 7, "PC01");
    UnlinkResourceFromCall(*db_, 9, "PC02");
    EXPECT_EQ(Linked(7), "1 / PC01,PC03");
}

INSTANTIATE_TEST_SUITE_P(Kinds, CallResourceLinks,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
