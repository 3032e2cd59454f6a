// The dashboards' rules without a screen, on real data areas of each kind:
// the delivered dashboards' slices against the database's own counts, the
// small slices gathered, statements that are refused or fail changing
// nothing, and how the OLAP window finds its cube.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "client/dashboards/cubestart.h"
#include "client/dashboards/dashboardrows.h"
#include "client/dashboards/dashboardslices.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectrows.h"
#include "platform/odbc/selectvalue.h"
#include "tests/platform/cube_calls.h"
#include "tests/support/dataarea.h"

// gtest prints a failing QString or TPieSlice through these overloads, so a mismatch reads as text
// and as label=value rather than as raw bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }
inline void PrintTo(const TPieSlice& s, std::ostream* os) {
    *os << s.Label.toStdString() << "=" << s.Value;
}

namespace {

// Each case is a list in and the list GatherSmallSlices should give back. In the first case the
// total is 100, so C (0.3) and D (0.2) fall under 1% and become one "Others > 1%" slice of 0.5. B
// at exactly 1 of 100 stays. A single 1 of 201 is still gathered. Empty and all-zero lists come
// back as they are.
TEST(PieSlices, SlicesUnderOnePercentAreGathered) {
    struct Case {
        const char* what;
        QList<TPieSlice> in;
        QList<TPieSlice> out;
    } cases[] = {
        {"two small ones",
         {{"A", 50}, {"B", 49.5}, {"C", 0.3}, {"D", 0.2}},
         {{"A", 50}, {"B", 49.5}, {"Others > 1%", 0.5}}},
        {"exactly one percent stays", {{"A", 99}, {"B", 1}}, {{"A", 99}, {"B", 1}}},
        {"one small one is still gathered",
         {{"A", 200}, {"B", 1}},
         {{"A", 200}, {"Others > 1%", 1}}},
        {"nothing", {}, {}},
        {"all zero", {{"A", 0}, {"B", 0}}, {{"A", 0}, {"B", 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(GatherSmallSlices(c.in), c.out) << c.what;
}

// The share is the slice's value over the sum of the whole list. Here that sum is 12+36+0+0.5 =
// 48.5, so 12 gives 24.7%, 36 gives 74.2% and 0.5 gives 1.0%. When the sum is not above zero, as
// with 0 and -2, the caption gives the value alone.
TEST(PieSlices, CaptionsGiveTheValueAndTheShare) {
    const QList<TPieSlice> four = {{"Smith", 12}, {"Jones", 36}, {"", 0}, {"Others > 1%", 0.5}};
    const QList<TPieSlice> none = {{"A", 0}, {"B", -2}};
    struct Case {
        TPieSlice slice;
        // A reference to the list the share is taken over. This is why four and none are declared
        // before the table that points at them.
        const QList<TPieSlice>& of;
        const char* caption;
    } cases[] = {
        {four[0], four, "Smith: 12 (24.7%)"},
        {four[1], four, "Jones: 36 (74.2%)"},
        {four[2], four, ": 0 (0.0%)"},
        {four[3], four, "Others > 1%: 0.5 (1.0%)"},
        {none[0], none, "A: 0"},
        {none[1], none, "B: -2"},
    };
    for (const Case& c : cases) EXPECT_EQ(PieSliceCaption(c.slice, c.of), c.caption);
}

// In these cases a live setting of "T", or an empty one, gives Live whatever the other two say.
// Otherwise an existing file gives File. A missing file gives AskRebuild only when rebuild is "T".
// An empty or "F" rebuild gives Unavailable.
TEST(CubeStart, SettingsAndTheFileChooseHowTheCubeIsMade) {
    struct Case {
        const char* live;
        const char* rebuild;
        bool exists;
        TCubeStart start;
    } cases[] = {
        {"T", "F", false, TCubeStart::Live},       {"", "T", true, TCubeStart::Live},
        {"F", "F", true, TCubeStart::File},        {"F", "T", true, TCubeStart::File},
        {"F", "T", false, TCubeStart::AskRebuild}, {"F", "F", false, TCubeStart::Unavailable},
        {"F", "", false, TCubeStart::Unavailable},
    };
    // The file's existence is passed in, so no disk is read. The trace streams all three inputs of
    // a failing case.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseCubeStart({c.live, "cube.cub", c.rebuild}, c.exists), c.start)
            << c.live << c.rebuild << c.exists;
}

// Runs each rule test once per backend, on a fresh data area made in SetUp.
class DashboardRules : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // These rules are meant to work with no application object. The assertion fails if one was
        // already created in this process.
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
    }
    const TSqlDialect& Dialect() const { return TSqlDialect::ForKind(area_->Kind()); }
    QList<TPieSlice> Slices(const QString& sql) { return DashboardSlices(*db_, Dialect(), sql); }
    // Reads the stored statement of the dashboard with this code. The code is pasted between
    // quotes, so only plain codes are used here.
    QString Sql(const QString& code) {
        return SelectValue(*db_, "select sql from qxdashbd where code = '" + code + "'").toString();
    }

    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
};

// Seeds calls, then checks that exactly the three delivered dashboards are read, in this order.
// Each one's slices must equal a count the test writes itself against the same tables.
TEST_P(DashboardRules, DeliveredDashboardsGiveTheDatabasesCounts) {
    SeedCubeCalls(*db_);
    const QList<TDashboard> dashboards = ReadDashboards(*db_);
    QStringList codes;
    for (const TDashboard& d : dashboards) codes << d.Code;
    ASSERT_EQ(codes, QStringList({"OPENCALLS", "OPENCLIENT", "OPENTYPES"}));
    struct Case {
        const char* code;
        const char* count;  // the open calls per label, by the database
    } cases[] = {
        {"OPENCALLS",
         "select trim(coalesce(u.firstname, '') || ' ' || coalesce(u.sname, '')), count(*) "
         "from qxcalls c join qxusers u on u.code = c.currasgn where c.stat = 'O' "
         "group by u.code, u.firstname, u.sname"},
        {"OPENCLIENT",
         "select k.clname, count(*) from qxcalls c join qxclient k on k.code = c.client_co "
         "where c.stat = 'O' group by k.code, k.clname"},
        {"OPENTYPES",
         "select t.descmajr, count(*) from qxcalls c join qxptmajr t on t.code = c.typemajr "
         "where c.stat = 'O' group by t.code, t.descmajr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QList<TPieSlice> slices = Slices(Sql(c.code));
        const TRows expected = SelectRows(*db_, c.count);
        // Same number of slices as database groups, and more than one, so the comparison is not
        // trivially true.
        ASSERT_EQ(slices.size(), expected.Count());
        ASSERT_GT(slices.size(), 1);
        // Keyed by label, so this comparison ignores order. Order is checked on its own below:
        // values must not rise from one slice to the next.
        QMap<QString, double> want, got;
        for (int i = 0; i < expected.Count(); ++i)
            want[expected.Value(i, 0).toString()] = expected.Value(i, 1).toDouble();
        for (const TPieSlice& s : slices) got[s.Label] = s.Value;
        EXPECT_EQ(got, want);
        for (int i = 1; i < slices.size(); ++i) EXPECT_GE(slices[i - 1].Value, slices[i].Value);
    }
}

// Every statement here must throw EDashboard. The open-call count must also stay what it was
// before.
TEST_P(DashboardRules, StatementsThatMayNotRunOrGiveNoSlicesChangeNothing) {
    SeedCubeCalls(*db_, 8);
    const QString before =
        SelectValue(*db_, "select count(*) from qxcalls where stat = 'O'").toString();
    // An update, a select followed by an update, a delete, a missing table, columns named other
    // than name and f1, a single column, and an empty string.
    const char* statements[] = {
        "update qxcalls set stat = 'C'",
        "select 'x' as name, 1 as f1 from qxcalls; update qxcalls set stat = 'C'",
        "delete from qxcalls",
        "select name, f1 from no_such_table",
        "select clname as label, 1 as f1 from qxclient",
        "select clname as name from qxclient",
        "",
    };
    for (const char* sql : statements) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(Slices(sql), EDashboard);
        EXPECT_EQ(SelectValue(*db_, "select count(*) from qxcalls where stat = 'O'").toString(),
                  before);
    }
    // The connection is still usable for the next dashboard.
    EXPECT_FALSE(Slices(Sql("OPENCLIENT")).isEmpty());
}

// The three columns of qxcontrl map to the settings' three members.
TEST_P(DashboardRules, CubeSettingsAreReadFromTheSettingsRow) {
    db_->ExecSQL("update qxcontrl set cubelive = 'F', cubefile = 'olap.cub', cubenfrb = 'T'");
    const TCubeSettings s = ReadCubeSettings(*db_);
    EXPECT_EQ(s.CubeLive, "F");
    EXPECT_EQ(s.CubeFile, "olap.cub");
    EXPECT_EQ(s.RebuildWhenMissing, "T");
}

// Suite names carry the backend's name via NameOf, e.g. Backends/DashboardRules.X/Sqlite.
INSTANTIATE_TEST_SUITE_P(Backends, DashboardRules,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
