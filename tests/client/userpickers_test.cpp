// The user and group pickers: a double click or "Save and Exit" picks the
// current entry's code, "Exit without saving" picks nothing.
#include "client/users/widgets/userpickers.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>

#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

namespace {

// Row order follows the list, so row 1 is O'NEIL; its code must come back with the apostrophe
// unaltered.
TEST(PickPopup, PicksTheChosenEntrysCode) {
    TestApplication();
    const QList<TPickEntry> users{{"JS", {"John Smith"}}, {"O'NEIL", {"Pat O'Neil"}}};

    TUsrPopup byButton(users);
    EXPECT_EQ(byButton.windowTitle(), "Select a user to add to the group");
    EXPECT_EQ(byButton.DBGrid1->item(1, 0)->text(), "Pat O'Neil");
    byButton.DBGrid1->selectRow(1);
    ClickOn(byButton.SpeedButton1);
    EXPECT_EQ(byButton.result(), QDialog::Accepted);
    EXPECT_EQ(byButton.PickedCode, "O'NEIL");

    TGrpPopup byDoubleClick({{"G1", {"First line"}}, {"G2", {"Second line"}}});
    EXPECT_EQ(byDoubleClick.windowTitle(), "Select a group to add the user to");
    // The dialog is shown so that the grid is laid out and the double click lands on the first
    // cell's centre.
    byDoubleClick.show();
    QTableWidget* grid = byDoubleClick.DBGrid1;
    DoubleClickOn(grid->viewport(), grid->visualItemRect(grid->item(0, 0)).center());
    EXPECT_EQ(byDoubleClick.result(), QDialog::Accepted);
    EXPECT_EQ(byDoubleClick.PickedCode, "G1");

    // Nothing is selected before SpeedButton4, and the dialog still ends Rejected with PickedCode
    // left empty.
    TUsrPopup cancelled(users);
    ClickOn(cancelled.SpeedButton4);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_TRUE(cancelled.PickedCode.isEmpty());
}

}  // namespace
