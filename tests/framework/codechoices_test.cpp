// The choices of a code table for a combo box, on each kind: in the order
// asked for (the text by default), both values trimmed, and a name that is
// not a plain identifier refused before it reaches the statement.
#include "framework/lookup/codechoices.h"

#include <gtest/gtest.h>

#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "tests/support/dataarea.h"
#include "tests/support/seeds.h"

namespace {

class CodeChoices : public ::testing::TestWithParam<Backend> {};

QStringList Shown(const QList<TCodeChoice>& choices) {
    QStringList shown;
    for (const TCodeChoice& c : choices) shown << c.code + "=" + c.text;
    return shown;
}

TEST_P(CodeChoices, ComeInTheAskedOrderTrimmed) {
    TestDataArea area(GetParam());
    auto db = area.Connect();
    SeedRow(*db, "qxrestyp", {{"code", "PRN"}, {"rtypedesc", "Printer  "}});
    SeedRow(*db, "qxrestyp", {{"code", "AAA"}, {"rtypedesc", "Zip drive"}});
    SeedRow(*db, "qxrestyp", {{"code", "MON"}, {"rtypedesc", "Monitor"}});

    EXPECT_EQ(Shown(ReadCodeChoices(*db, {"qxrestyp", "code", "rtypedesc"})),
              QStringList({"MON=Monitor", "PRN=Printer", "AAA=Zip drive"}));
    EXPECT_EQ(Shown(ReadCodeChoices(*db, {"qxrestyp", "code", "rtypedesc", "code"})),
              QStringList({"AAA=Zip drive", "MON=Monitor", "PRN=Printer"}));
    EXPECT_TRUE(ReadCodeChoices(*db, {"qxmanfct", "code", "name"}).isEmpty());
}

TEST_P(CodeChoices, RefuseNamesThatAreNotIdentifiers) {
    TestDataArea area(GetParam());
    auto db = area.Connect();
    const TCodeTable refused[] = {
        {"qxrestyp; drop table qxrestyp", "code", "rtypedesc"},
        {"qxrestyp", "code, rtypedesc", "rtypedesc"},
        {"qxrestyp", "code", "rtypedesc", "rtypedesc desc"},
    };
    for (const TCodeTable& t : refused)
        EXPECT_THROW(ReadCodeChoices(*db, t), EDatabaseUsage) << t.table.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, CodeChoices,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
