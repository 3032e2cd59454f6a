/*
 * Checks the toolbar setup edits on a single section and the lookup of each button's menu command
 * and hint by caption. SetButtonShown and MoveButton change a section's Order and Shown lists
 * while keeping Shown in the same sequence as Order.
 */
#include "client/main/toolbarsetup.h"

#include <gtest/gtest.h>

#include "client/main/toolbarbuttons.h"

namespace {

// A fresh section for each case: four buttons in Order, with Query Builder the only one not shown.
TToolbarSectionLayout CallCentre() {
    return {"Call Centre",
            {"Calls", "New Call", "Query Builder", "BookMarks"},
            {"Calls", "New Call", "BookMarks"}};
}

TEST(ToolbarSetup, ShowingAndHidingKeepTheSectionsOrder) {
    struct Case {
        const char* caption;
        bool shown;
        bool found;
        QStringList result;
    } cases[] = {
        {"New Call", false, true, {"Calls", "BookMarks"}},
        {"Query Builder", true, true, {"Calls", "New Call", "Query Builder", "BookMarks"}},
        {"Calls", true, true, {"Calls", "New Call", "BookMarks"}},  // already shown: once
        {"Query Builder", false, true, {"Calls", "New Call", "BookMarks"}},
        {"Nonsense", true, false, {"Calls", "New Call", "BookMarks"}},
    };
    for (const Case& c : cases) {
        TToolbarSectionLayout section = CallCentre();
        // The result says whether the caption is in the section. A newly shown button is placed by
        // its position in Order, so Query Builder lands between New Call and BookMarks. Showing a
        // button that is already shown adds no duplicate, and Order never changes.
        EXPECT_EQ(SetButtonShown(section, c.caption, c.shown), c.found) << c.caption;
        EXPECT_EQ(section.Shown, c.result) << c.caption;
        EXPECT_EQ(section.Order, CallCentre().Order) << c.caption;
    }
}

TEST(ToolbarSetup, MovingStopsAtTheEndsAndTheShownFollow) {
    struct Case {
        int index;
        int delta;
        int to;
        QStringList order;
        QStringList shown;
    } cases[] = {
        {3,
         -1,
         2,
         {"Calls", "New Call", "BookMarks", "Query Builder"},
         {"Calls", "New Call", "BookMarks"}},
        {3,
         -9,
         0,
         {"BookMarks", "Calls", "New Call", "Query Builder"},
         {"BookMarks", "Calls", "New Call"}},
        {0,
         1,
         1,
         {"New Call", "Calls", "Query Builder", "BookMarks"},
         {"New Call", "Calls", "BookMarks"}},
        {3,
         1,
         3,
         {"Calls", "New Call", "Query Builder", "BookMarks"},
         {"Calls", "New Call", "BookMarks"}},
        {4,
         -1,
         -1,
         {"Calls", "New Call", "Query Builder", "BookMarks"},
         {"Calls", "New Call", "BookMarks"}},
        {-1,
         1,
         -1,
         {"Calls", "New Call", "Query Builder", "BookMarks"},
         {"Calls", "New Call", "BookMarks"}},
    };
    for (const Case& c : cases) {
        TToolbarSectionLayout section = CallCentre();
        SCOPED_TRACE(testing::Message() << c.index << " by " << c.delta);
        // MoveButton returns the new index, clamped at the ends: 3 by -9 gives 0, and 3 by +1
        // stays 3. An index outside Order gives -1 and leaves both lists as they were. Shown is
        // reordered to match, as when BookMarks moves to the front.
        EXPECT_EQ(MoveButton(section, c.index, c.delta), c.to);
        EXPECT_EQ(section.Order, c.order);
        EXPECT_EQ(section.Shown, c.shown);
    }
}

TEST(ToolbarButtons, EachDeliveredButtonRunsItsMenuItemOrNone) {
    struct Case {
        const char* caption;
        const char* command;
    } cases[] = {
        {"Calls", "miCallCentre"},
        {"Personnel Availability", "miSupportPersonnelAvailability"},
        {"DataWarehouse", "miDatawarehouse"},
        {"LiveStats", "miDashboard"},
        {"System Options", "miOptions"},
        {"Auditing", ""},
        {"Screen Designer", ""},
        {"TaskViewer", ""},
        {"Setup Toolbar", ""},
        {"Arrange icons", "miArrangeIcons"},
    };
    // A caption maps to the name of its menu item, which may differ from the caption (LiveStats
    // runs miDashboard). An empty command means the button runs no menu item.
    for (const Case& c : cases) EXPECT_EQ(ToolbarButtonCommand(c.caption), c.command) << c.caption;
    // Every other delivered button has a command.
    const QStringList without = {"Auditing", "Screen Designer", "Setup Toolbar", "TaskViewer"};
    for (const TToolbarSectionLayout& section : DeliveredToolbarLayout().Sections)
        for (const QString& caption : section.Order)
            EXPECT_NE(ToolbarButtonCommand(caption).isEmpty(), !without.contains(caption))
                << caption.toStdString();
    // TaskViewer has its own hint text, while the hint for Calls is simply its caption.
    EXPECT_EQ(ToolbarButtonHint("TaskViewer"), "View your outstanding tasks");
    EXPECT_EQ(ToolbarButtonHint("Calls"), "Calls");
}

}  // namespace
