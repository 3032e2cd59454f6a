/*
 * Drives the logged-in main window on each backend against a fresh seeded data area. Rights read
 * for a user and her groups decide which menu items show. ShowForm opens a registered module
 * window once, by name in any case, and only when its menu right allows. The window commands are
 * enabled only while a module window is open, and the Edit, Window and accept-calls items act on
 * windows and on the database. Each test logs in as JANE or ADMIN and closes the window at its
 * end, while a ScriptedAnswerer records every message text shown.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "client/main/qxdata.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/forms/formregistry.h"
#include "framework/login/rights.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

namespace {

// A form class TSmaintReps building a bare widget named SMaintReps, so ShowForm has a real window
// to open under that name; the bool exists so the registration runs during static initialisation.
const bool kRegistered = RegisterFormClass("TSmaintReps", [](QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName("SMaintReps");
    return w;
});

// Module windows with one editor each, opened by no menu item.
const bool kPads = [] {
    // Registers TSPadA, TSPadB and TSPadC, whose windows are named SPadA, SPadB and SPadC and hold
    // one QLineEdit, EdNote; the minimum size keeps the windows from collapsing when the arrange
    // test moves them.
    for (const char* name : {"PadA", "PadB", "PadC"})
        RegisterFormClass(QStringLiteral("TS") + name, [name](QWidget* parent) {
            auto* w = new QWidget(parent);
            w->setObjectName(QStringLiteral("S") + name);
            w->setMinimumSize(200, 120);
            (new QLineEdit(w))->setObjectName("EdNote");
            return w;
        });
    return true;
}();

// SetUp adds JANE with password pw and makes her a member of DESK, so a right granted to DESK
// reaches her through her group.
class MainWindow : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        session_.AddUser("JANE", "pw");
        SeedGroup(*db_, "DESK", "Help desk").Member("JANE");
    }
    void Exec(const QString& sql) { session_.Db().ExecSQL(sql); }
    std::unique_ptr<TMainScreen> LogIn(const QString& user, const QString& password) {
        return session_.LogIn(user, password);
    }
    QString AdminPassword() { return session_.Area().AdminPassword(); }

    ClientSession session_{GetParam()};
    // Points into session_, so it must be declared after session_: members are initialised in
    // declaration order.
    THdbc* db_ = &session_.Db();
};

TEST_P(MainWindow, RightsComeFromTheUserOrAGroupWhateverTheRowOrder) {
    // SL: own row allows. RPRP: only a group allows. PRPO: own row refuses but
    // the group allows. PRPR: only refusals. ADSS: nothing.
    SeedUser jane(*db_, "JANE");
    SeedGroup desk = SeedGroup::Of(*db_, "DESK");
    jane.Right("SL");
    desk.Right("RPRP");
    jane.Denied("PRPO");
    desk.Right("PRPO");
    jane.Denied("PRPR");
    struct Case {
        const char* event;
        bool granted;
    } cases[] = {{"SL", true}, {"RPRP", true}, {"PRPO", true}, {"PRPR", false}, {"ADSS", false}};
    for (const Case& c : cases) {
        // The false argument checks JANE as a non-administrator; with true every event passes,
        // including the refused PRPR and the unknown ADSS.
        EXPECT_EQ(HasRight(*db_, "JANE", false, c.event), c.granted) << c.event;
        EXPECT_TRUE(HasRight(*db_, "JANE", true, c.event)) << c.event;  // an administrator passes
    }
    jane.Right("CADTAD");
    desk.Right("CADTDL");
    // Rights for the CADT prefix merge both sources: CADTAD from JANE gives insert and CADTDL from
    // DESK gives remove, while no CADTED exists, so edit stays false.
    const TNavigatorRights r = NavigatorRights(*db_, "JANE", false, "CADT");
    EXPECT_TRUE(r.insert);
    EXPECT_FALSE(r.edit);
    EXPECT_TRUE(r.remove);

    ui::ScriptedAnswerer answers;
    auto w = LogIn("JANE", "pw");
    ASSERT_TRUE(w->LoginOK) << answers.Texts().join('|').toStdString();
    SaveScreenshot(w.get(), "main_window");
    // Each item follows its event: miSLA SL, miReports RPRP through the group, and
    // miPurchaseOrders PRPO, where DESK's grant beats JANE's refusal. miPurchaseRequests needs the
    // refused PRPR, and miSystemShutdown and miReportsMaintenance have no grant.
    EXPECT_TRUE(FindMenuItem(w.get(), "miSLA")->isVisible());
    EXPECT_TRUE(FindMenuItem(w.get(), "miReports")->isVisible());
    EXPECT_TRUE(FindMenuItem(w.get(), "miPurchaseOrders")->isVisible());
    EXPECT_FALSE(FindMenuItem(w.get(), "miPurchaseRequests")->isVisible());
    EXPECT_FALSE(FindMenuItem(w.get(), "miSystemShutdown")->isVisible());
    EXPECT_FALSE(FindMenuItem(w.get(), "miReportsMaintenance")->isVisible());
    // A window whose menu is hidden does not open by name either.
    EXPECT_FALSE(w->ShowForm("smaintreps"));
    EXPECT_TRUE(w->MdiArea()->subWindowList().isEmpty());
    w->close();
}

TEST_P(MainWindow, ShowFormOpensOnceByNameAndBringsItForward) {
    ui::ScriptedAnswerer answers;
    auto w = LogIn("ADMIN", AdminPassword());
    ASSERT_TRUE(w->LoginOK);
    EXPECT_TRUE(FindMenuItem(w.get(), "miSystemShutdown")
                    ->isVisible());  // rights not applied to administrators
    // The window-arrangement items stay disabled until a module window is open.
    EXPECT_FALSE(FindMenuItem(w.get(), "miCascade")->isEnabled());
    EXPECT_TRUE(w->ShowForm("smaintreps"));
    // The second call, in another case, finds the open window instead of creating a second one, so
    // the list still holds one window.
    EXPECT_TRUE(w->ShowForm("SMAINTREPS"));
    ASSERT_EQ(w->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(w->MdiArea()->subWindowList().first()->widget()->objectName(), "SMaintReps");
    EXPECT_TRUE(FindMenuItem(w.get(), "miCascade")->isEnabled());
    EXPECT_FALSE(w->ShowForm("Nope"));
    // The unknown name is looked up as the class TNope, and the failure appears as one message
    // rather than an exception.
    EXPECT_EQ(answers.Texts(), QStringList{"Class TNope not found"});
    w->close();
}

TEST_P(MainWindow, QueriesMenuListsPublicAndOwnQueries) {
    // Four queries: BOB's public one is listed and JANE's private one is listed, but BOB's private
    // one is not. Not listed is JANE's and public but has incmenu F, so it is left out.
    Exec(
        "insert into qxqryhed (qryname, qryowner, qrypublic, incmenu) values ('Open calls', 'BOB', "
        "'T', 'T')");
    Exec(
        "insert into qxqryhed (qryname, qryowner, qrypublic, incmenu) values ('Mine', 'JANE', 'F', "
        "'T')");
    Exec(
        "insert into qxqryhed (qryname, qryowner, qrypublic, incmenu) values ('Bob only', 'BOB', "
        "'F', 'T')");
    Exec(
        "insert into qxqryhed (qryname, qryowner, qrypublic, incmenu) values ('Not listed', "
        "'JANE', 'T', 'F')");
    ui::ScriptedAnswerer answers;
    auto w = LogIn("JANE", "pw");
    ASSERT_TRUE(w->LoginOK);
    QStringList names;
    for (QAction* a : w->findChild<QMenu*>("miQueries")->actions()) names << a->text();
    // The expected order, Mine before Open calls, differs from the insertion order above.
    EXPECT_EQ(names, QStringList({"Mine", "Open calls"}));
    w->close();
}

TEST_P(MainWindow, MenuStatesFollowRightsAndOpenWindows) {
    // JANE gets SL herself, DESK gets ADRM, and JANE is refused RPRP; the cases below read these
    // against the menu.
    SeedUser(*db_, "JANE").Right("SL");
    SeedGroup::Of(*db_, "DESK").Right("ADRM");
    SeedUser(*db_, "JANE").Denied("RPRP");
    struct Case {
        const char* item;
        bool admin;  // logged in as ADMIN, else as JANE
        bool visible;
    } cases[] = {
        {"miSLA", false, true},                 // granted to the user
        {"miReportsMaintenance", false, true},  // granted to her group
        {"miReports", false, false},            // refused
        {"miSystemShutdown", false, false},     // not granted
        {"miReports", true, true},              // administrators see all
        {"miSystemShutdown", true, true},
        {"miExit", false, true},  // no event: always there
        {"miAcceptToggle", false, true},
    };
    const char* windowItems[] = {"miCut",  "miCopy",         "miPaste",      "miCascade",
                                 "miTile", "miArrangeIcons", "miMinimizeAll"};
    for (bool admin : {false, true}) {
        ui::ScriptedAnswerer answers;
        auto w = admin ? LogIn("ADMIN", AdminPassword()) : LogIn("JANE", "pw");
        ASSERT_TRUE(w->LoginOK) << answers.Texts().join('|').toStdString();
        // Closed, then open, then closed again: the third pass proves the window items become
        // disabled once more after the last window is gone.
        for (bool windowOpen : {false, true, false}) {
            if (windowOpen) {
                ASSERT_TRUE(w->ShowForm("smaintreps"));
            } else if (!w->MdiArea()->subWindowList().isEmpty()) {
                w->MdiArea()->closeAllSubWindows();
                // Flushes the deferred deletions so the closed windows have left the MDI area
                // before the menu states are checked.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            for (const Case& c : cases) {
                // Each case belongs to one kind of login, so only the cases for the current login
                // are checked.
                if (c.admin != admin) continue;
                SCOPED_TRACE(c.item);
                QAction* a = FindMenuItem(w.get(), c.item);
                ASSERT_NE(a, nullptr);
                EXPECT_EQ(a->isVisible(), c.visible);
            }
            for (const char* item : windowItems) {
                SCOPED_TRACE(std::string(item) + (windowOpen ? " with a window" : " without"));
                EXPECT_TRUE(FindMenuItem(w.get(), item)->isVisible());
                EXPECT_EQ(FindMenuItem(w.get(), item)->isEnabled(), windowOpen);
            }
        }
        // Neither login nor any of the window changes may show a message.
        EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
        w->close();
    }
}

TEST_P(MainWindow, ToggleAvailabilityAsksAndStoresTheOtherState) {
    Exec("update qxusers set acptcalls = 'T' where code = 'JANE'");
    ui::ScriptedAnswerer answers;
    auto w = LogIn("JANE", "pw");
    ASSERT_TRUE(w->LoginOK);
    auto accepting = [&] {
        return SelectValue(*db_, "select acptcalls from qxusers where code = 'JANE'").toString();
    };
    struct Step {
        bool ok;
        const char* question;
        const char* stored;
        const char* status;
    } steps[] = {
        {false, "Make yourself unavailable for calls?", "T", "You are accepting calls"},
        {true, "Make yourself unavailable for calls?", "F",
         "You are not currently accepting calls"},
        {true, "Make yourself available for calls?", "T", "You are accepting calls"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.question);
        answers.Clear();
        answers.Answer(s.ok);
        ChooseMenuItem(w.get(), "miAcceptToggle");
        EXPECT_EQ(answers.Texts(), QStringList{s.question});
        EXPECT_EQ(accepting(), s.stored);
        EXPECT_EQ(w->StatusPanel1->text(), s.status);
    }
    w->close();
}

TEST_P(MainWindow, ArrangeIconsLinesMinimisedWindowsUpAlongTheBottom) {
    ui::ScriptedAnswerer answers;
    auto w = LogIn("ADMIN", AdminPassword());
    ASSERT_TRUE(w->LoginOK);
    w->resize(900, 700);
    for (const char* name : {"SPadA", "SPadB", "SPadC"}) ASSERT_TRUE(w->ShowForm(name));
    const auto windows = w->MdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 3);
    windows[1]->move(250, 30);
    const QRect normal = windows[1]->geometry();
    // Window 0 and window 2 are minimised and then moved to scattered places, so only ArrangeIcons
    // can bring them back into line.
    windows[0]->showMinimized();
    windows[2]->showMinimized();
    windows[0]->move(300, 10);
    windows[2]->move(20, 200);
    ChooseMenuItem(w.get(), "miArrangeIcons");
    const int bottom = w->MdiArea()->viewport()->height();
    // QRect::bottom is top plus height minus one, hence the +1. With a viewport 600 high, a window
    // bottom of 599 sits on the edge.
    EXPECT_EQ(windows[0]->geometry().bottom() + 1, bottom);
    EXPECT_EQ(windows[2]->geometry().bottom() + 1, bottom);
    EXPECT_EQ(windows[0]->x(), 0);
    // Icons line up in creation order from the left: window 0 at x 0, and window 2 directly after
    // it.
    EXPECT_EQ(windows[2]->x(), windows[0]->width());
    EXPECT_EQ(windows[1]->geometry(), normal);  // a window that is not minimised stays
    EXPECT_FALSE(windows[1]->isMinimized());
    w->close();
}

TEST_P(MainWindow, CutCopyAndPasteActOnTheFocusedEditor) {
    ui::ScriptedAnswerer answers;
    auto w = LogIn("ADMIN", AdminPassword());
    ASSERT_TRUE(w->LoginOK);
    // The main window must be the active window, or setFocus does not give the editor focus and
    // the menu commands have no target.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(w->ShowForm("SPadA"));
    auto* edit = w->MdiArea()->subWindowList().first()->widget()->findChild<QLineEdit*>("EdNote");
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    TypeText(edit, "hello");
    // Emptying the clipboard first ensures that the text found after Copy was put there by the
    // command.
    QApplication::clipboard()->clear();

    edit->selectAll();
    ChooseMenuItem(w.get(), "miCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), "hello");
    EXPECT_EQ(edit->text(), "hello");
    // Cut takes "he" from "hello", leaving "llo" and putting "he" on the clipboard.
    edit->setSelection(0, 2);
    ChooseMenuItem(w.get(), "miCut");
    EXPECT_EQ(QApplication::clipboard()->text(), "he");
    EXPECT_EQ(edit->text(), "llo");
    // Moves the cursor to the end with no selection, so Paste appends "he" and gives "llohe".
    edit->end(false);
    ChooseMenuItem(w.get(), "miPaste");
    EXPECT_EQ(edit->text(), "llohe");
    w->close();
}

// Every test runs once on SQLite and once on Postgres, named by NameOf of the backend.
INSTANTIATE_TEST_SUITE_P(Backends, MainWindow,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
