// The live statistics and dashboard settings windows in the running client,
// on real data areas of each kind: opened by menu and tool bar, the
// delivered dashboards drawn, small slices gathered, statements that may not
// run refused with the window left open, and the rights of both items.
#include "client/dashboards/widgets/livestats.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>

#include "client/dashboards/dashboardslices.h"
#include "client/dashboards/widgets/dashboardsettings.h"
#include "client/dashboards/widgets/dataware.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "client/main/widgets/speedbar.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/platform/cube_calls.h"
#include "tests/support/clientsession.h"
#include "tests/support/screenshot.h"
#include "tests/support/userinput.h"

// Lets GoogleTest print QString values as their text when an expectation fails.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }
// Prints a slice as label=value, so mismatched slice lists read as lists of pairs.
inline void PrintTo(const TPieSlice& s, std::ostream* os) {
    *os << s.Label.toStdString() << "=" << s.Value;
}

namespace {

// Returns every MDI child whose widget is a T, in the area's creation order, so last() is the most
// recently opened.
template <class T>
QList<T*> Windows(TMainScreen* w) {
    QList<T*> found;
    for (QMdiSubWindow* sub : w->MdiArea()->subWindowList())
        if (auto* t = qobject_cast<T*>(sub->widget())) found << t;
    return found;
}

// Reads each slice's "name" property rather than its label, because the label holds a caption with
// count and share.
QList<TPieSlice> Drawn(QPieSeries* series) {
    QList<TPieSlice> slices;
    for (QPieSlice* s : series->slices())
        slices << TPieSlice{s->property("name").toString(), s->value()};
    return slices;
}

class LiveStats : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // Turns on recording for RPLS and RPDW, which Logged counts through the "User entered
        // Dashboard" lines.
        db_.ExecSQL("update qxsysact set recaudit = 'T' where id in ('RPLS', 'RPDW')");
        // Gives every user the tool bar that the tests click.
        db_.ExecSQL("update qxusers set toolbar = 'T'");
    }
    // Closes the main window and flushes deferred deletes, so the module windows are gone before
    // the session is torn down.
    void TearDown() override {
        if (w_) w_->close();
        w_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // An empty password means the area's admin password. The main window is enlarged so module
    // windows can open at their designed size.
    TMainScreen* LogIn(const QString& user = "ADMIN", const QString& password = QString()) {
        w_ = session_.LogIn(user, password.isEmpty() ? session_.Area().AdminPassword() : password);
        EXPECT_TRUE(w_->LoginOK);
        w_->resize(1100, 760);
        return w_.get();
    }
    // Returns the newest Live Statistics window after the menu item runs, or nullptr if none
    // opened.
    TLivestats* OpenByMenu() {
        ChooseMenuItem(w_.get(), "miDashboard");
        QCoreApplication::processEvents();
        const auto open = Windows<TLivestats>(w_.get());
        return open.isEmpty() ? nullptr : open.last();
    }
    // Seeds a dashboard row. The description column is named descriptio.
    void Dashboard(const QString& code, const QString& description, const QString& sql) {
        SeedRow(db_, "qxdashbd", {{"code", code}, {"descriptio", description}, {"sql", sql}});
    }
    // Counts log lines whose event text equals text exactly.
    int Logged(const QString& text) {
        return SelectValue(db_, "select count(*) from qxsyslog where lgevent = :t", {{"t", text}})
            .toInt();
    }
    // Builds the expected slices with the same DashboardSlices call and the area's SQL dialect,
    // from the stored statement, so the comparison holds on each backend.
    QList<TPieSlice> Expected(const QString& code) {
        const QString sql =
            SelectValue(db_, "select sql from qxdashbd where code = :c", {{"c", code}}).toString();
        return DashboardSlices(db_, TSqlDialect::ForKind(session_.Area().Kind()), sql);
    }

    // session_ is declared before db_, which binds to it during construction.
    ClientSession session_{GetParam()};
    THdbc& db_ = session_.Db();
    std::unique_ptr<TMainScreen> w_;
};

TEST_P(LiveStats, DeliveredDashboardsDrawAndEveryOpeningIsANewWindow) {
    SeedCubeCalls(db_);
    ui::ScriptedAnswerer answers;
    LogIn();
    TLivestats* stats = OpenByMenu();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->windowTitle(), "Quenrix! Live Statistics");
    // Opening the window writes exactly one log line.
    EXPECT_EQ(Logged("User entered Dashboard"), 1);
    // The first dashboard in code order is drawn at once.
    EXPECT_EQ(stats->cbDashboards->count(), 3);
    EXPECT_EQ(stats->cbDashboards->currentText(), "Open Calls by Support Person");
    EXPECT_EQ(Drawn(stats->Series()), Expected("OPENCALLS"));
    EXPECT_GE(stats->Series()->count(), 2);
    // Opened at its designed size, the chart titled, each slice with its
    // count and share.
    EXPECT_GE(stats->width(), 640);
    EXPECT_GE(stats->height(), 480);
    SaveScreenshot(stats, "live_statistics_opened");
    EXPECT_EQ(stats->Series()->chart()->title(), "Open Calls by Support Person");
    const QList<TPieSlice> expected = Expected("OPENCALLS");
    // Each caption comes from PieSliceCaption given the slice and the whole list, since the share
    // depends on the total.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(stats->Series()->slices().value(i)->label(),
                  PieSliceCaption(expected[i], expected));
    // The others by the drop-down, as a user picks them.
    const char* codes[] = {"OPENCLIENT", "OPENTYPES"};
    for (const char* code : codes) {
        // Each Key_Down selects the next dashboard, OPENCLIENT and then OPENTYPES, and redraws at
        // once.
        stats->cbDashboards->setFocus();
        PressKey(stats->cbDashboards, Qt::Key_Down);
        EXPECT_EQ(Drawn(stats->Series()), Expected(code)) << code;
    }
    // After the resize, the exit button and the combo stay anchored to the right edge. At a form
    // width W, they sit at W - 67 and W - 232.
    stats->parentWidget()->resize(700, 480);
    QCoreApplication::processEvents();
    EXPECT_EQ(stats->btnExit->x(), stats->width() - 67);
    EXPECT_EQ(stats->cbDashboards->x(), stats->width() - 232);
    SaveScreenshot(stats, "live_statistics");
    // The tool bar's button opens another window beside it.
    QAction* button = w_->Toolbar2->Button("Reporting", "LiveStats");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    // A second opening, from the tool bar, gives a second window rather than reusing the first,
    // and writes a second log line.
    ClickOn(w_->Toolbar2->widgetForAction(button));
    QCoreApplication::processEvents();
    EXPECT_EQ(Windows<TLivestats>(w_.get()).size(), 2);
    EXPECT_EQ(Logged("User entered Dashboard"), 2);
    // The exit button closes only its own window. Flushing deferred deletes removes it from the
    // area's list.
    ClickOn(stats->btnExit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Windows<TLivestats>(w_.get()).size(), 1);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(LiveStats, SmallSlicesGatherAndStatementsThatMayNotRunChangeNothing) {
    db_.ExecSQL("delete from qxdashbd");
    SeedCubeCalls(db_, 8);
    const char* methods[] = {"A", "B", "C", "D"};
    // With priority / 10.0, calls 1 to 4 give 50, 49.5, 0.3 and 0.2, a total of 100. C (0.3%) and
    // D (0.2%) fall below 1% and are gathered into one slice of 0.5.
    const int tenths[] = {500, 495, 3, 2};
    for (int i = 0; i < 4; ++i)
        db_.ExecSQL(QStringLiteral("update qxcalls set omethod = '%1', priority = %2 "
                                   "where callnumber = %3")
                        .arg(methods[i])
                        .arg(tenths[i])
                        .arg(i + 1));
    Dashboard("A", "Shares",
              "select omethod as name, priority / 10.0 as f1 from qxcalls "
              "where callnumber <= 4 order by priority desc");
    // B is an update, C holds two statements and D has no value column. Each must be refused.
    Dashboard("B", "Closes all", "update qxcalls set stat = 'C'");
    Dashboard("C", "Two at once", "select 'x' as name, 1 as f1 from qxcalls; delete from qxcalls");
    Dashboard("D", "No values", "select clname as name from qxclient");
    // The number of open calls is taken now; at the end it shows that neither B nor C changed the
    // data.
    const QString open =
        SelectValue(db_, "select count(*) from qxcalls where stat = 'O'").toString();

    ui::ScriptedAnswerer answers;
    LogIn();
    TLivestats* stats = OpenByMenu();
    ASSERT_NE(stats, nullptr);
    const QList<TPieSlice> shares = {{"A", 50}, {"B", 49.5}, {"Others > 1%", 0.5}};
    ASSERT_EQ(Drawn(stats->Series()).size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Drawn(stats->Series())[i].Label, shares[i].Label);
        EXPECT_NEAR(Drawn(stats->Series())[i].Value, shares[i].Value, 1e-9);
    }
    stats->parentWidget()->resize(640, 480);
    QCoreApplication::processEvents();
    SaveScreenshot(stats, "live_statistics_shares");
    // Picking B, C and D in turn gives one error each and an empty chart, and the window stays
    // open.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        answers.Clear();
        stats->cbDashboards->setFocus();
        PressKey(stats->cbDashboards, Qt::Key_Down);
        EXPECT_EQ(answers.Count(ui::Kind::Error), 1) << answers.Texts().join('|').toStdString();
        EXPECT_EQ(stats->Series()->count(), 0);
        EXPECT_EQ(Windows<TLivestats>(w_.get()).size(), 1);
    }
    EXPECT_EQ(SelectValue(db_, "select count(*) from qxcalls where stat = 'O'").toString(), open);
}

TEST_P(LiveStats, WithoutDashboardsTheListAndChartStayEmpty) {
    db_.ExecSQL("delete from qxdashbd");
    ui::ScriptedAnswerer answers;
    LogIn();
    TLivestats* stats = OpenByMenu();
    ASSERT_NE(stats, nullptr);
    // With no dashboard rows, both the drop-down and the chart stay empty, and no message is
    // shown.
    EXPECT_EQ(stats->cbDashboards->count(), 0);
    EXPECT_EQ(stats->Series()->count(), 0);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(LiveStats, SettingsWindowShowsTheDashboardsUnderTheBudgetsRight) {
    ui::ScriptedAnswerer answers;
    LogIn();
    QAction* item = FindMenuItem(w_.get(), "miDashboardSettings");
    // ADMIN sees the settings item enabled before choosing it.
    ASSERT_TRUE(item && item->isEnabled());
    ChooseMenuItem(w_.get(), "miDashboardSettings");
    QCoreApplication::processEvents();
    const auto open = Windows<TfrmDashBoardSettings>(w_.get());
    ASSERT_EQ(open.size(), 1);
    TfrmDashBoardSettings* settings = open.first();
    EXPECT_EQ(settings->windowTitle(), "Dashboard Settings");
    // Focus starts on the navigator or a control inside it.
    QWidget* focus = settings->focusWidget();
    EXPECT_TRUE(focus == settings->swDBNavigator || settings->swDBNavigator->isAncestorOf(focus))
        << (focus ? focus->objectName().toStdString() : "none");
    // The first dashboard, OPENCALLS, is shown with its code read-only.
    EXPECT_EQ(settings->EdCode->text(), "OPENCALLS");
    EXPECT_TRUE(settings->EdCode->isReadOnly());
    EXPECT_EQ(settings->EdDescription->text(), "Open Calls by Support Person");
    EXPECT_TRUE(settings->MemSql->toPlainText().startsWith("SELECT"));
    SaveScreenshot(settings, "dashboard_settings");
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(LiveStats, UsersWithoutTheRightCannotOpenTheWindows) {
    session_.AddUser("JANE", "pw");
    session_.AddUser("BOB", "pw");
    SeedUser(db_, "BOB").Right("RPLS").Right("RPDW");
    // The update is repeated because JANE and BOB were added after SetUp set the tool bar.
    db_.ExecSQL("update qxusers set toolbar = 'T'");
    struct Case {
        const char* user;
        bool allowed;
    } cases[] = {{"JANE", false}, {"BOB", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        ui::ScriptedAnswerer answers;
        LogIn(c.user, "pw");
        // JANE sees neither menu item. Triggering each anyway shows the refusal, which gives two
        // identical messages.
        for (const char* item : {"miDashboard", "miDatawarehouse"}) {
            QAction* a = FindMenuItem(w_.get(), item);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->isVisible(), c.allowed) << item;
            // Triggered anyway (a shortcut, a stale button): refused.
            if (!c.allowed) a->trigger();
        }
        // A button counts as shown only when it exists and its widget is visible.
        for (const char* caption : {"DataWarehouse", "LiveStats"}) {
            QAction* button = w_->Toolbar2->Button("Reporting", caption);
            EXPECT_EQ(button != nullptr && w_->Toolbar2->widgetForAction(button)->isVisible(),
                      c.allowed)
                << caption;
        }
        QCoreApplication::processEvents();
        // No window opens in either case: BOB's items are checked but never triggered.
        EXPECT_TRUE(Windows<TDataware>(w_.get()).isEmpty());
        EXPECT_TRUE(Windows<TLivestats>(w_.get()).isEmpty());
        if (!c.allowed) {
            EXPECT_EQ(answers.Texts(),
                      QStringList(2, "You do not have the rights to use this function"));
        }
        // The main window is closed and deleted before the next user logs in.
        w_->close();
        w_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Names each instance after its backend, so a failure shows which kind of data area it ran on.
INSTANTIATE_TEST_SUITE_P(Backends, LiveStats, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
