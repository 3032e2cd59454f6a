#include "client/main/menurights.h"

#include <gtest/gtest.h>

#include "framework/login/rights.h"
#include "platform/odbc/hdbc.h"
#include "tests/support/dataarea.h"
#include "tests/support/seeds.h"

namespace {

// The delivered menu events over a fresh data area, a user JANE in the
// group DESK, and the rights read as the main window reads them at login.
class MenuRights : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        SeedUser(*db_, "JANE").Person().Insert();
        SeedGroup(*db_, "DESK", "Help desk").Member("JANE");
    }
    TMenuRights Rights() { return TMenuRights(ReadMenuEvents(*db_), MainMenuItems()); }
    QSet<QString> Granted() { return GrantedEvents(*db_, "JANE"); }

    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
};

TEST_P(MenuRights, ItemsShowByTheUsersAndGroupsRights) {
    SeedUser(*db_, "JANE").Right("SL").Denied("PRPO").Denied("PRPR");
    SeedGroup::Of(*db_, "DESK").Right("ADAU").Right("PRPO");
    const QList<TMenuItemsShown> shown = Rights().ItemsShown(Granted());
    const TMenuItemsShown cases[] = {
        {"miSLA", "", true},
        {"miAuditingOptions", "miViewAuditLog", true},  // both items of one event
        {"miPurchaseOrders", "", true},                 // the group's right wins
        {"miPurchaseRequests", "", false},
        {"miSystemShutdown", "", false}};
    for (const TMenuItemsShown& c : cases) EXPECT_TRUE(shown.contains(c)) << c.Item.toStdString();
}

TEST_P(MenuRights, AWindowNeedsTheRightOfTheFirstItemThatOpensIt) {
    SeedUser(*db_, "JANE").Right("CADTAD").Right("SL");
    const TMenuRights rights = Rights();
    const QSet<QString> granted = Granted();
    auto has = [&](const QString& id) { return granted.contains(id); };
    struct Case {
        const char* window;
        const char* event;
        bool allowed;
    } cases[] = {
        {"CallEntry", "CADT", false},  // "Call Centre" comes before "New Call"
        {"ssla", "SL", true},          // any case of the name
        {"SMAINTREPS", "ADRM", false},
        {"SPadA", "", true},  // opened by no menu item: free
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rights.WindowEvent(c.window), c.event) << c.window;
        EXPECT_EQ(rights.WindowAllowed(c.window, has), c.allowed) << c.window;
    }
    EXPECT_EQ(rights.ItemEvent("miNewCall"), "CADTAD");
    EXPECT_TRUE(rights.ItemAllowed("miNewCall", has));
    EXPECT_FALSE(rights.ItemAllowed("miCallCentre", has));
    EXPECT_TRUE(rights.ItemAllowed("miExit", has));  // no event names it
}

INSTANTIATE_TEST_SUITE_P(Backends, MenuRights,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// An item two events name takes the first event's right for its window and
// the later event's for whether it shows.
TEST(MenuRightsRules, AnItemNamedTwiceFollowsTheFirstEventForItsWindow) {
    const TMainMenuItem menu[] = {{"Reports", "miReports", "SReports", 1}};
    const TMenuRights rights({{"A", "miReports", ""}, {"B", "miReports", ""}}, menu);
    EXPECT_EQ(rights.ItemEvent("miReports"), "A");
    EXPECT_EQ(rights.WindowEvent("SReports"), "A");
    const QList<TMenuItemsShown> shown = rights.ItemsShown({"B"});
    EXPECT_EQ(shown, (QList<TMenuItemsShown>{{"miReports", "", false}, {"miReports", "", true}}));
}

}  // namespace
