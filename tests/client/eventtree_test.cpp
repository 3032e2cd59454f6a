// The event tree of the rights and auditing windows: the delivered events
// read from a real data area, parents above children, a lost parent keeping
// its child visible, the current event and the state images.
#include "client/users/widgets/eventtree.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTreeWidgetItem>

#include "client/users/events.h"
#include "platform/odbc/hdbc.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"

namespace {

TEST(EventTree, DeliveredEventsHangUnderTheirParents) {
    TestApplication();
    TestDataArea area(Backend::Sqlite);
    auto db = area.Connect();
    const QVector<TEvent> events = ReadEvents(*db);
    ASSERT_GT(events.size(), 100);

    TEventTree tree;
    tree.SetEvents(events);
    int roots = 0;
    for (const TEvent& e : events) roots += e.parent.isEmpty() ? 1 : 0;
    EXPECT_EQ(tree.topLevelItemCount(), roots);

    QTreeWidgetItem* item = tree.ItemFor("ADAGEMES");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0), "Email Systems");
    ASSERT_NE(item->parent(), nullptr);
    EXPECT_EQ(item->parent(), tree.ItemFor("ADAGEM"));
    EXPECT_EQ(tree.CurrentId(), tree.topLevelItem(0)->data(0, Qt::UserRole).toString());
}

TEST(EventTree, CurrentEventStateImagesAndLostParents) {
    TestApplication();
    TEventTree tree;
    QSignalSpy changed(&tree, &TEventTree::CurrentEventChanged);
    tree.SetEvents({{"AD", "", "Administration"},
                    {"ADSS", "AD", "Shutdown"},
                    {"XXYY", "XX", "Orphan"},
                    {"SP", "", "Support"}});
    EXPECT_EQ(tree.topLevelItemCount(), 3);  // AD, the orphan, SP
    EXPECT_EQ(tree.CurrentId(), "AD");

    ASSERT_TRUE(tree.SelectId("ADSS"));
    EXPECT_TRUE(tree.ItemFor("AD")->isExpanded());
    EXPECT_EQ(changed.last().at(0).toString(), "ADSS");
    EXPECT_FALSE(tree.SelectId("NONE"));
    EXPECT_EQ(tree.CurrentId(), "ADSS");

    tree.SetStateImage("ADSS", 2);
    EXPECT_EQ(tree.StateImage("ADSS"), 2);
    EXPECT_FALSE(tree.ItemFor("ADSS")->icon(0).isNull());
    EXPECT_EQ(tree.StateImage("SP"), 0);

    // Rebuilding keeps the current event.
    tree.SetEvents({{"AD", "", "Administration"}, {"ADSS", "AD", "Shutdown"}});
    EXPECT_EQ(tree.CurrentId(), "ADSS");
    EXPECT_EQ(tree.StateImage("ADSS"), 0);
}

}  // namespace
