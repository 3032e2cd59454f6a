// Bookmarking the active call from the main menu and opening bookmarked
// calls from the "Bookmarks" window, on real data areas of each kind.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLCDNumber>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "client/calls/widgets/bookmarklist.h"
#include "client/calls/widgets/bookmarksave.h"
#include "client/calls/widgets/callentry.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/client/loggedin_client.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

namespace {

// Seeds three open calls on top of the logged-in client fixture, then drives the bookmark menu
// item and the list window as a user would.
class Bookmarks : public LoggedInClient {
protected:
    void SetUp() override {
        LoggedInClient::SetUp();
        THdbc& db = Db();
        // The call counter is set to 10, above the seeded call numbers 1 to 3.
        ExecWith(db, "update qxcontrl set l_callno = 10", {});
        SeedUser(db, "JSMITH").Person("John", "Smith").Insert();
        SeedClient(db, "ACME", "Acme Corp").Department("IT", "Acme IT").Contact("BOB");
        // Call 1 of ACME, call 2 without a client, call 3 of JSMITH's.
        const QDateTime opened(QDate(2004, 3, 5), QTime(9, 30));
        // Calls 1 to 3 open on consecutive days. Call 2 has null client, department and contact;
        // calls 1 and 3 belong to ACME's BOB.
        for (int n : {1, 2, 3})
            SeedRow(db, "qxcalls",
                    {{"callnumber", n},
                     {"dateopen", opened.addDays(n)},
                     {"stat", "O"},
                     {"client_co", n == 2 ? QVariant() : QVariant("ACME")},
                     {"cldep_co", n == 2 ? QVariant() : QVariant("IT")},
                     {"clper_co", n == 2 ? QVariant() : QVariant("BOB")},
                     {"typemajr", "HARDWARE"},
                     {"typeminr", "PRINTER"},
                     {"currasgn", "JSMITH"},
                     {"probdesc", QStringLiteral("Problem %1").arg(n)}});
    }
    // Returns the first TCallEntry under the MDI area, or null when no call window is open.
    TCallEntry* CallWindow() { return main_->MdiArea()->findChild<TCallEntry*>(); }
    // Saves a bookmark of the active call through the menu item.
    void Bookmark(const QString& comment, const std::function<void(TfrmSaveBookMark*)>& after) {
        // Triggers the item with a watcher on the modal save dialog. The watcher types the
        // comment, clicks BitBtn1 and then hands the dialog to after for the caller's own checks.
        // The expected title names call 1, so the active call must be call 1.
        QAction* item = FindMenuItem(main_.get(), "miBookMarkCall");
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(item->isEnabled());
        auto watch = WhenModalShows<TfrmSaveBookMark>([&](TfrmSaveBookMark* d) {
            EXPECT_EQ(d->windowTitle(), "Bookmark for call 1");
            TypeText(d->Edit1, comment);
            ClickOn(d->BitBtn1);
            after(d);
        });
        item->trigger();
        // Exactly one save dialog must have come up for the trigger.
        EXPECT_EQ(watch.Shown(), 1);
    }
};

TEST_P(Bookmarks, SavedOnceAsTyped) {
    ui::ScriptedAnswerer answers;
    LogIn();
    ASSERT_TRUE(main_->OpenCall(1));
    EXPECT_EQ(FindMenuItem(main_.get(), "miBookMarkCall")->text(), "Bookmark Call 1");
    // A saved bookmark closes its dialog; the apostrophes check that the comment reaches the table
    // unchanged.
    Bookmark("O'Brien's printer", [](TfrmSaveBookMark* d) { EXPECT_FALSE(d->isVisible()); });
    EXPECT_EQ(answers.Texts(), QStringList{"Saved Bookmark"});
    EXPECT_EQ(One("select bkmkdesc from qxbkmark where code = 1 and usercode = 'ADMIN'")
                  .toString()
                  .trimmed(),
              "O'Brien's printer");

    // A second bookmark of the call is refused and the window stays open.
    answers.Clear();
    // The second save of call 1 is refused with a message and the dialog stays up, so the callback
    // closes it with BitBtn2 itself.
    Bookmark("again", [&](TfrmSaveBookMark* d) {
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(answers.Texts(), QStringList{"Call 1 is already bookmarked"});
        ClickOn(d->BitBtn2);
    });
    // Still the single row from the first save.
    EXPECT_EQ(One("select count(*) from qxbkmark").toInt(), 1);
}

TEST_P(Bookmarks, ListsTheUsersBookmarksAndOpensTheirCalls) {
    ui::ScriptedAnswerer answers;
    // Four bookmarks: ADMIN's of calls 1 and 2, JSMITH's of call 3, and ADMIN's of call 99, which
    // has no call row. Logged in as ADMIN, the grid shows only two rows, with call 2 first.
    for (const auto& [code, user, text] :
         {std::tuple{1, "ADMIN", "Printer again"}, std::tuple{2, "ADMIN", "No client"},
          std::tuple{3, "JSMITH", "Not mine"}, std::tuple{99, "ADMIN", "Deleted call"}})
        SeedRow(Db(), "qxbkmark", {{"code", code}, {"usercode", user}, {"bkmkdesc", text}});
    LogIn();
    ChooseMenuItem(main_.get(), "miBookMarks");
    QCoreApplication::processEvents();
    auto* w = main_->MdiArea()->findChild<TfrmListBookMarks*>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Bookmarks");
    TDataGrid* g = w->DBGrid1;
    QStringList titles;
    for (const TGridColumn& c : g->Columns()) titles << c.Title;
    EXPECT_EQ(titles, QStringList({"Call Number", "Bookmark", "Problem Description", "Client",
                                   "Assigned", "Date Open", "Date Closed"}));
    ASSERT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->CellText(0, 1), "No client");
    // Call 2 has no client, so its client cell is empty, while call 1 shows its client's name and
    // assignee.
    EXPECT_EQ(g->CellText(0, 3), "");
    EXPECT_EQ(g->CellText(1, 1), "Printer again");
    EXPECT_EQ(g->CellText(1, 3), "Acme Corp");
    EXPECT_EQ(g->CellText(1, 4), "JSMITH");
    main_->MdiArea()->activeSubWindow()->resize(900, 300);
    SaveScreenshot(w->parentWidget(), "bookmarks");

    // "Open" on the first row, a double click on the second.
    ClickOn(g->viewport(), g->visualRect(g->model()->index(0, 1)).center());
    // The click on row 0 selects it before Open, so call 2 opens in a call window.
    ClickOn(w->sbOpen);
    TCallEntry* c = CallWindow();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->LedCallNo->intValue(), 2);
    // A double click on row 1 opens call 1 without the Open button.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {},
                       g->visualRect(g->model()->index(1, 1)).center());
    EXPECT_EQ(CallWindow()->LedCallNo->intValue(), 1);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
    // SpeedButton4 closes the list, and DeleteClosedWindows lets the closed window be deleted
    // before findChild looks for it.
    ClickOn(w->SpeedButton4);
    DeleteClosedWindows();
    EXPECT_EQ(main_->MdiArea()->findChild<TfrmListBookMarks*>(), nullptr);
}

// Each test runs once on SQLite and once on Postgres, named by NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, Bookmarks, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
