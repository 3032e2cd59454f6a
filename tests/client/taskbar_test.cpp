/*
 * Drives the main window's taskbar (TLookOutBar) and nearby startup features against a seeded
 * database on each backend. SetUp seeds users, calls, call actions, CM projects and purchase
 * requests so each folder has rows that should and should not appear. ReadTaskbar and
 * TaskbarItemNumber are checked directly, the rest through a logged-in TMainScreen driven by menu
 * items, clicks and events. LogInWithTaskbar stores the taskbar choice before login and registers
 * TStandInDocument after it. ScriptedAnswerer collects message texts, which tests expect to stay
 * empty.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include "client/calls/callwindowhost.h"
#include "client/changes/widgets/chngmngt.h"
#include "client/main/taskbarrows.h"
#include "client/main/widgets/lookoutbar.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "client/tips/widgets/formtips.h"
#include "framework/forms/documentview.h"
#include "framework/forms/formregistry.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

namespace {

// A stand-in for the purchase-request window: it notes the number it is
// moved to.
class TStandInDocument : public QWidget, public TDocumentView {
public:
    // The object name is what StandIn() searches sub windows for.
    explicit TStandInDocument(const QString& name) { setObjectName(name); }
    bool Browsing() const override { return true; }
    // Records the number asked for, so the click test can check it reached 5; Shown stays 0 until
    // then.
    void GoToDocument(double number) override { Shown = number; }
    double Shown = 0;
};

// Registered again once the main window has registered the real windows.
void RegisterStandIns() {
    // Registers under "T" plus the name, here TSPurchaseRequest; the factory ignores its QWidget
    // argument and names the new widget without the T, matching what StandIn looks up.
    for (const char* name : {"SPurchaseRequest"})
        RegisterFormClass(QStringLiteral("T") + name, [name](QWidget*) -> QWidget* {
            return new TStandInDocument(QString::fromLatin1(name));
        });
}

// Caption and item texts of one folder, as comparable, printable values so EXPECT_EQ can diff
// whole folder lists.
struct TFolderRows {
    QString caption;
    QStringList items;  // as read: oldest first
};

class Taskbar : public ::testing::TestWithParam<Backend> {
protected:
    // Seeds what the folders filter on: JANE's open calls 101 and 102 beside closed 103 and SAM's
    // 104; BOB's actions, of which 101/2 is completed and 103/1 sits on a closed call; PAT's
    // project 7 beside signed-off 8, and request 5 beside approved 6.
    void SetUp() override {
        for (const char* user : {"JANE", "BOB", "PAT"}) session_.AddUser(user, "pw");
        const QDateTime opened(QDate(2026, 1, 5), QTime(9, 0));
        const QDate done(2026, 1, 6);
        struct Call {
            int number;
            const char* stat;
            const char* owner;
            const char* problem;
        } calls[] = {{101, "O", "JANE", "Printer jam"},
                     {102, "O", "JANE", "No mail"},
                     {103, "C", "JANE", "Closed one"},
                     {104, "O", "SAM", "Someone else's"}};
        for (const Call& c : calls)
            SeedRow(db_, "qxcalls",
                    {{"callnumber", c.number},
                     {"dateopen", opened},
                     {"stat", c.stat},
                     {"currasgn", c.owner},
                     {"probdesc", c.problem}});
        SeedRow(db_, "qxacttyp", {{"code", "WORK"}, {"actdesc", "Work on it"}});
        SeedRow(db_, "qxacttyp", {{"code", "RING"}, {"actdesc", "Call back"}});
        struct Action {
            int call;
            int number;
            const char* type;
            bool completed;
        } actions[] = {{101, 1, "WORK", false},
                       {101, 2, "RING", true},   // completed
                       {103, 1, "WORK", false},  // on a closed call
                       {104, 1, "RING", false}};
        for (const Action& a : actions) {
            QVariantMap row{{"callnumber", a.call},
                            {"actnumber", a.number},
                            {"act_co", a.type},
                            {"assigned", "BOB"}};
            // completed is only set for done actions, so the others leave the column empty.
            if (a.completed) row.insert("completed", done);
            SeedRow(db_, "qxaction", row);
        }
        SeedRow(db_, "qxcm", {{"cmnumber", 7}, {"descriptio", "Upgrade"}, {"respnsble", "PAT"}});
        SeedRow(db_, "qxcm",
                {{"cmnumber", 8},
                 {"descriptio", "Signed off"},
                 {"respnsble", "PAT"},
                 {"signoff", "ADMIN"}});
        SeedRow(db_, "qxvendor", {{"code", "ACME"}, {"name", "Acme Ltd"}});
        SeedRow(db_, "qxprhead", {{"prnumber", 5}, {"vendcode", "ACME"}, {"reqto", "PAT"}});
        SeedRow(db_, "qxprhead",
                {{"prnumber", 6}, {"vendcode", "ACME"}, {"reqto", "PAT"}, {"appdate", done}});
    }

    // Reads the folders as the bar shows them, top to bottom, for comparison with ReadTaskbar's
    // oldest-first order.
    static QList<TFolderRows> Shown(TLookOutBar* bar) {
        QList<TFolderRows> folders;
        for (int i = 0; i < bar->count(); ++i) {
            TFolderRows f{bar->itemText(i), {}};
            QListWidget* items = bar->FolderItems(i);
            for (int row = 0; row < items->count(); ++row) f.items << items->item(row)->text();
            folders << f;
        }
        return folders;
    }

    // Stores the taskbar choice before logging in so the bar shows from startup, then registers
    // the TSPurchaseRequest factory after the main window has registered its own.
    std::unique_ptr<TMainScreen> LogInWithTaskbar(const QString& user) {
        db_.ExecSQL(QStringLiteral("update qxusers set taskbar = 'T' where code = '%1'").arg(user));
        auto w = session_.LogIn(user, "pw");
        EXPECT_TRUE(w->LoginOK);
        RegisterStandIns();
        return w;
    }

    // Clicks the item of the folder whose caption starts with `number :`.
    static void ClickItem(TLookOutBar* bar, const QString& folder, const QString& caption) {
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->itemText(i) != folder) continue;
            bar->setCurrentIndex(i);
            QListWidget* items = bar->FolderItems(i);
            // Exact match on the whole item text; ASSERT_EQ here only returns from this helper,
            // failing the test without stopping the caller.
            const auto found = items->findItems(caption, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << caption.toStdString();
            // Clicks the centre of the item's rectangle, which is in viewport coordinates, so the
            // bar's own click handling runs.
            ClickOn(items->viewport(), items->visualItemRect(found.first()).center());
            return;
        }
        // Reached only when no folder caption equals folder exactly.
        FAIL() << "no folder " << folder.toStdString();
    }

    // Returns null when no sub window holds a widget of that name; dynamic_cast also gives null
    // for a widget of another type.
    static TStandInDocument* StandIn(TMainScreen* w, const QString& name) {
        for (QMdiSubWindow* sub : w->MdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == name)
                return dynamic_cast<TStandInDocument*>(sub->widget());
        return nullptr;
    }

    ClientSession session_{GetParam()};
    // A reference into the session's connection; it must stay declared after session_, which is
    // initialised first.
    THdbc& db_ = session_.Db();
};

// Declared in the same namespace as TFolderRows so gtest finds them for EXPECT_EQ and failure
// output.
bool operator==(const TFolderRows& a, const TFolderRows& b) {
    return a.caption == b.caption && a.items == b.items;
}
void PrintTo(const TFolderRows& f, std::ostream* os) {
    *os << f.caption.toStdString() << ": " << f.items.join(" | ").toStdString();
}

// Each item reads "number : text", the text being the call's problem, the action type's
// description, the project description or the vendor's name. NOBODY gets no folders at all, and
// JANE gets only Your Calls, so empty folders are left out.
TEST_P(Taskbar, FoldersHoldEachUsersOpenWorkInOrder) {
    struct Case {
        const char* user;
        QList<TFolderRows> folders;
    } cases[] = {
        {"JANE", {{"Your Calls", {"101 : Printer jam", "102 : No mail"}}}},
        // Actions on other users' calls only: completed ones and those on
        // closed calls stay out.
        {"BOB", {{"Your Call Actions", {"101 : Work on it", "104 : Call back"}}}},
        // Signed-off projects and approved requests stay out.
        {"PAT",
         {{"Your CM Projects", {"7 : Upgrade"}}, {"Your Purchase Requests", {"5 : Acme Ltd"}}}},
        {"NOBODY", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        QList<TFolderRows> read;
        for (const TTaskbarFolder& f : ReadTaskbar(db_, c.user))
            read << TFolderRows{f.Caption, f.Items};
        EXPECT_EQ(read, c.folders);
    }
}

TEST_P(Taskbar, ItemNumberIsTheWholeNumberBeforeTheColon) {
    // Leading spaces are allowed and only the text before the first colon counts, so "7 : a : b"
    // gives 7.
    EXPECT_EQ(TaskbarItemNumber(" 101 : Printer jam"), 101);
    EXPECT_EQ(TaskbarItemNumber("7 : a : b"), 7);
    // No colon, a non-digit, a fraction or an empty string each throw std::runtime_error.
    for (const char* bad : {"101 Printer jam", "x1 : y", "1.5 : y", ""})
        EXPECT_THROW(TaskbarItemNumber(bad), std::runtime_error) << bad;
}

TEST_P(Taskbar, ShownAtStartNewestFirstAndRefreshedOnRequest) {
    ui::ScriptedAnswerer answers;
    auto w = LogInWithTaskbar("JANE");
    ASSERT_TRUE(w->LookOutBar->isVisible());
    EXPECT_EQ(w->LookOutBar->width(), 120);
    // The bar lists items newest first, the reverse of ReadTaskbar's order above.
    EXPECT_EQ(Shown(w->LookOutBar),
              (QList<TFolderRows>{{"Your Calls", {"102 : No mail", "101 : Printer jam"}}}));
    EXPECT_EQ(FindMenuItem(w.get(), "miTaskbarToggle")->text(), "Hide Taskbar");
    // The bar does not follow changes by itself.
    db_.ExecSQL("update qxcalls set currasgn = 'JANE' where callnumber = 104");
    db_.ExecSQL("update qxcm set respnsble = 'JANE' where cmnumber = 7");
    EXPECT_EQ(Shown(w->LookOutBar).first().items.size(), 2);
    ChooseMenuItem(w.get(), "miRefreshTaskbar");
    // After the refresh 104 heads Your Calls and JANE gains a Your CM Projects folder for project
    // 7.
    EXPECT_EQ(Shown(w->LookOutBar),
              (QList<TFolderRows>{
                  {"Your Calls", {"104 : Someone else's", "102 : No mail", "101 : Printer jam"}},
                  {"Your CM Projects", {"7 : Upgrade"}}}));
    // Each item on one line beside a small picture.
    QListWidget* calls = w->LookOutBar->FolderItems(0);
    // Folder 0 is Your Calls; its icons are 16 by 16 pixels.
    EXPECT_EQ(calls->iconSize(), QSize(16, 16));
    for (int row = 0; row < calls->count(); ++row) {
        const QRect item = calls->visualItemRect(calls->item(row));
        // Under two font lines tall means the text stays on a single line rather than wrapping.
        EXPECT_LT(item.height(), 2 * calls->fontMetrics().height())
            << calls->item(row)->text().toStdString();
        EXPECT_LE(item.right(), calls->viewport()->width());  // cut short, not scrolled
    }
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("\n").toStdString();
    SaveScreenshot(w.get(), "taskbar_jane");
    w->close();
}

// JANE's taskbar column is not set, so the bar starts hidden; the count of 2 open calls leaves out
// closed 103 and SAM's 104.
TEST_P(Taskbar, StatusBarHasFourPanelsWithGlyphs) {
    ui::ScriptedAnswerer answers;
    auto w = session_.LogIn("JANE", "pw");
    ASSERT_TRUE(w->LoginOK);
    EXPECT_FALSE(w->LookOutBar->isVisible());  // hidden by the user's choice
    EXPECT_EQ(w->StatusPanel2->text(), "You have 2 open calls");
    EXPECT_TRUE(w->StatusPanel3->isVisible());
    EXPECT_GE(w->StatusPanel3->width(), 150);
    EXPECT_TRUE(w->StatusPanel3->text().isEmpty());
    EXPECT_FALSE(w->StatusGlyph1->pixmap().isNull());
    EXPECT_FALSE(w->StatusGlyph2->pixmap().isNull());
    w->close();
}

// Each login is scoped so its window closes before the next user logs in; answers collects
// messages across both.
TEST_P(Taskbar, ClickOpensTheItemByItsFolder) {
    ui::ScriptedAnswerer answers;
    {
        SeedUser(db_, "BOB").Right("CADT");  // the call window's right
        auto w = LogInWithTaskbar("BOB");
        // Clicking an action item opens its call, 104, not the action number 1.
        ClickItem(w->LookOutBar, "Your Call Actions", "104 : Call back");
        TCallView* call = nullptr;
        // Keeps the last TCallView among the sub windows; null if the click opened none.
        for (QMdiSubWindow* sub : w->MdiArea()->subWindowList())
            if (auto* view = dynamic_cast<TCallView*>(sub->widget())) call = view;
        EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("\n").toStdString();
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->ShownCall(), 104);
        w->close();
    }
    {
        SeedUser(db_, "PAT").Right("PRPR").Right("CMPJDT");
        auto w = LogInWithTaskbar("PAT");
        ClickItem(w->LookOutBar, "Your CM Projects", "7 : Upgrade");
        auto* project = w->MdiArea()->findChild<TfrmChangeManagement*>();
        ASSERT_NE(project, nullptr);
        EXPECT_EQ(project->ShownProject(), 7);
        ClickItem(w->LookOutBar, "Your Purchase Requests", "5 : Acme Ltd");
        auto* request = StandIn(w.get(), "SPurchaseRequest");
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->Shown, 5);
        // A second click moves the browsing window rather than opening another.
        ClickItem(w->LookOutBar, "Your CM Projects", "7 : Upgrade");
        // Still two sub windows, the project window and TStandInDocument, after the repeat click.
        EXPECT_EQ(w->MdiArea()->subWindowList().size(), 2);
        w->close();
    }
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("\n").toStdString();
}

// Reads one qxusers column for a user; the SQL is built as text and these tests pass it only
// literals.
QString Stored(THdbc& db, const char* column, const char* user) {
    return SelectValue(db, QStringLiteral("select %1 from qxusers where code = '%2'")
                               .arg(QLatin1String(column), QLatin1String(user)))
        .toString();
}

TEST_P(Taskbar, ToggleStoresTheChoiceAndFlipsCaptionsAndItems) {
    ui::ScriptedAnswerer answers;
    auto w = session_.LogIn("JANE", "pw");  // taskbar not set: hidden
    ASSERT_TRUE(w->LoginOK);
    // Each state is what should hold after choosing by from the main menu or the popup, starting
    // with nothing stored.
    struct State {
        const char* by;  // the item chosen to get here
        const char* stored;
        const char* caption;
        bool shown;
    } states[] = {{nullptr, "", "Show Taskbar", false},
                  {"miTaskbarToggle", "T", "Hide Taskbar", true},
                  {"pmTaskbarToggle", "F", "Show Taskbar", false},
                  {"pmTaskbarToggle", "T", "Hide Taskbar", true}};
    for (const State& st : states) {
        SCOPED_TRACE(st.by ? st.by : "start");
        if (st.by) ChooseMenuItem(w.get(), st.by);
        EXPECT_EQ(Stored(db_, "taskbar", "JANE"), st.stored);
        // Both toggle items show the same caption in each state.
        for (const char* item : {"miTaskbarToggle", "pmTaskbarToggle"})
            EXPECT_EQ(FindMenuItem(w.get(), item)->text(), st.caption) << item;
        EXPECT_EQ(FindMenuItem(w.get(), "miRefreshTaskbar")->isVisible(), st.shown);
        EXPECT_EQ(w->LookOutBar->isVisible(), st.shown);
        // A bar shown again is rebuilt (emptied while hidden to show it).
        if (st.shown) EXPECT_EQ(w->LookOutBar->count(), 1);
        // Emptying the bar here means the count of 1 (Your Calls) the next time it shows proves it
        // was rebuilt.
        w->LookOutBar->SetFolders({});
    }
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("\n").toStdString();
    w->close();
}

// Refresh Taskbar is expected only while the taskbar shows and Setup Toolbar only while the
// toolbar shows; each case logs in anew after storing both choices.
TEST_P(Taskbar, PopupOffersRefreshAndSetupWhileTheirBarsShow) {
    struct Case {
        const char* taskbar;
        const char* toolbar;
        bool refresh;
        bool setup;
    } cases[] = {{"T", "F", true, false}, {"F", "T", false, true}, {"F", "F", false, false}};
    ui::ScriptedAnswerer answers;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.taskbar) + c.toolbar);
        db_.ExecSQL(QStringLiteral("update qxusers set taskbar = '%1', toolbar = '%2' "
                                   "where code = 'JANE'")
                        .arg(QLatin1String(c.taskbar), QLatin1String(c.toolbar)));
        auto w = session_.LogIn("JANE", "pw");
        ASSERT_TRUE(w->LoginOK);
        // A right click on the background.
        QWidget* background = w->MdiArea()->viewport();
        const QPoint at(50, 50);
        // A mouse context-menu event at a point of the MDI background, with its global position,
        // sent synchronously.
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, background->mapToGlobal(at));
        QApplication::sendEvent(background, &click);
        ASSERT_TRUE(w->PopupMenu3->isVisible());
        QStringList shown;
        // Only visible actions are collected, in menu order.
        for (QAction* a : w->PopupMenu3->actions())
            if (a->isVisible()) shown << a->text();
        QStringList expected{c.taskbar == QLatin1String("T") ? "Hide Taskbar" : "Show Taskbar"};
        if (c.refresh) expected << "Refresh Taskbar";
        expected << (c.toolbar == QLatin1String("T") ? "Hide Toolbar" : "Show Toolbar");
        if (c.setup) expected << "Setup Toolbar";
        EXPECT_EQ(shown, expected);
        w->PopupMenu3->hide();
        w->close();
    }
}

// Tips are not set for JANE, so the item starts unchecked; each choice flips the stored value and
// the check mark together: T, F, T.
TEST_P(Taskbar, ShowTipsAtStartupStoresTheChoice) {
    ui::ScriptedAnswerer answers;
    auto w = session_.LogIn("JANE", "pw");
    ASSERT_TRUE(w->LoginOK);
    QAction* item = FindMenuItem(w.get(), "miShowTips");
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(item->isChecked());
    for (const char* stored : {"T", "F", "T"}) {
        ChooseMenuItem(w.get(), "miShowTips");
        EXPECT_EQ(Stored(db_, "tips", "JANE"), stored);
        EXPECT_EQ(item->isChecked(), stored == QLatin1String("T"));
    }
    w->close();
}

TEST_P(Taskbar, TipsShowOnceAfterStartUpAndTheirBoxStoresTheChoice) {
    db_.ExecSQL("update qxusers set tips = 'T' where code = 'JANE'");
    ui::ScriptedAnswerer answers;
    int shown = 0;
    // Runs when TfrmTips shows modally, counting into shown: it checks the box starts ticked,
    // unticks it and closes.
    auto watch = WhenModalShows<TfrmTips>(
        [](TfrmTips* t) {
            EXPECT_TRUE(t->cbShowAtStart->isChecked());
            ClickOn(t->cbShowAtStart);
            ClickOn(t->btnClose);
        },
        &shown);
    auto w = session_.LogIn("JANE", "pw");
    ASSERT_TRUE(w->LoginOK);
    EXPECT_TRUE(FindMenuItem(w.get(), "miShowTips")->isChecked());
    // QTRY_COMPARE keeps the event loop turning until the box has been shown and handled.
    QTRY_COMPARE(shown, 1);
    // Unticking the box stored F and cleared the menu check.
    EXPECT_EQ(Stored(db_, "tips", "JANE"), "F");
    EXPECT_FALSE(FindMenuItem(w.get(), "miShowTips")->isChecked());
    // Once only.
    QEvent activate(QEvent::WindowActivate);
    // A later window activation, given 100 ms, shows no second box.
    QApplication::sendEvent(w.get(), &activate);
    QTest::qWait(100);
    EXPECT_EQ(shown, 1);
    w->close();
}

// Named after each backend, as in the SLA rules suite.
INSTANTIATE_TEST_SUITE_P(Backends, Taskbar, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
