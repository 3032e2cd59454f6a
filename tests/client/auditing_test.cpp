// Auditing in the running client: switching the audit of events on and off
// (a change still pending when the window closes is kept, a cleared switch
// stops the next line), the audit viewer's user filter and its paging over
// the log in time order, and the auditing menu items that need their right.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QTableView>

#include "client/main/widgets/mainmenu.h"
#include "client/users/auditlogmodel.h"
#include "client/users/widgets/auditopts.h"
#include "client/users/widgets/auditview.h"
#include "client/users/widgets/eventtree.h"
#include "client/users/widgets/sysshut.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"
#include "tests/client/loggedin_client.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

namespace {

class Auditing : public LoggedInClient {
protected:
    void Exec(const QString& sql) { Db().ExecSQL(sql); }
    void AddLine(const QDateTime& when, const QString& user, const QString& text) {
        THstmt s(Db());
        s.SetSQL("insert into qxsyslog (lgdatetime, lguser, lgevent) values (:t, :u, :e)");
        s.ParamByName("t") = when;
        s.ParamByName("u") = user;
        s.ParamByName("e") = text;
        s.Execute();
    }
    QString Audited(const QString& id) {
        return One("select recaudit from qxsysact where id = '" + id + "'").toString().trimmed();
    }
};

// Moving to another event writes the change; a tick still pending when the
// window closes is written too; an event that cannot be audited shows no box.
TEST_P(Auditing, SwitchesAreWrittenOnMoveAndOnClose) {
    Exec("update qxsysact set recaudit = 'F' where id in ('ADSS', 'ADSY')");
    LogIn();
    ui::ScriptedAnswerer answers;
    auto* w = OpenFromMenu<TfrmAuditOpts>("miAuditingOptions");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Auditing Options");

    ASSERT_TRUE(w->TreeView1->SelectId("AD"));  // a group: nothing to audit
    EXPECT_FALSE(w->DBCBAuditEvent->isVisible());
    ASSERT_TRUE(w->TreeView1->SelectId("ADSS"));
    ASSERT_TRUE(w->DBCBAuditEvent->isVisible());
    EXPECT_EQ(w->DBCBAuditEvent->text(), "Audit this event");
    EXPECT_FALSE(w->DBCBAuditEvent->isChecked());
    ClickOn(w->DBCBAuditEvent);
    ASSERT_TRUE(w->TreeView1->SelectId("ADSY"));
    EXPECT_EQ(Audited("ADSS"), "T");
    ClickOn(w->DBCBAuditEvent);
    SaveScreenshot(w->window(), QStringLiteral("auditopts_%1").arg(NameOf(GetParam())));
    ClickOn(w->SpeedButton1);  // Exit with the tick pending
    EXPECT_EQ(Audited("ADSY"), "T");
    EXPECT_EQ(LatestWindow<TfrmAuditOpts>(main_->MdiArea()), nullptr);

    // Reopened, the box shows the stored switch.
    w = OpenFromMenu<TfrmAuditOpts>("miAuditingOptions");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->TreeView1->SelectId("ADSS"));
    EXPECT_TRUE(w->DBCBAuditEvent->isChecked());
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("; ").toStdString();
}

// The next audited operation writes its line while the switch is on and
// none once the switch is cleared.
TEST_P(Auditing, AClearedSwitchStopsTheNextLine) {
    Exec("update qxsysact set recaudit = 'T' where id = 'ADSS'");
    LogIn();
    ui::ScriptedAnswerer answers;
    const QString lines =
        "select count(*) from qxsyslog where lgevent = "
        "'User initiated system shutdown'";
    for (const bool audited : {true, false}) {
        SCOPED_TRACE(audited);
        auto* shutdown = OpenFromMenu<TSystemShutdown>("miSystemShutdown");
        ASSERT_NE(shutdown, nullptr);
        const int before = Count(lines);
        ClickOn(shutdown->sbSwitch);
        EXPECT_EQ(Count(lines), before + (audited ? 1 : 0));
        if (!audited) break;
        auto* w = OpenFromMenu<TfrmAuditOpts>("miAuditingOptions");
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->TreeView1->SelectId("ADSS"));
        ClickOn(w->DBCBAuditEvent);
        ASSERT_TRUE(w->TreeView1->SelectId("ADSY"));
        EXPECT_EQ(Audited("ADSS"), "F");
    }
}

// "*ALL USERS" then the user codes; each entry shows its user's lines in
// time order, a user without lines an empty grid, and a code with a quote
// its own lines.
TEST_P(Auditing, TheViewerFiltersByUser) {
    session_->AddUser("JANE", "pw");
    session_->AddUser("BOB", "pw");
    session_->AddUser("O'NEIL", "pw");
    const QDateTime t0(QDate(2026, 3, 2), QTime(9, 0));
    AddLine(t0.addSecs(30), "JANE", "jane second");
    AddLine(t0, "JANE", "jane first");
    AddLine(t0.addSecs(10), "O'NEIL", "quoted user");
    AddLine(t0.addSecs(20), "ADMIN", "admin line");
    LogIn();
    ui::ScriptedAnswerer answers;
    auto* w = OpenFromMenu<TfrmAuditView>("miViewAuditLog");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Audit Viewer");
    QStringList entries;
    for (int i = 0; i < w->cbUsers->count(); ++i) entries << w->cbUsers->itemText(i);
    EXPECT_EQ(entries, QStringList({"*ALL USERS", "ADMIN", "BOB", "JANE", "O'NEIL"}));
    QAbstractItemModel* grid = w->DBGrid1->model();
    QStringList headings;
    for (int c = 0; c < grid->columnCount(); ++c)
        headings << grid->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings, QStringList({"Date/Time", "Usercode", "Event"}));
    SaveScreenshot(w->window(), QStringLiteral("auditview_%1").arg(NameOf(GetParam())));

    const struct {
        const char* entry;
        QStringList events;  // the first lines, in order
        int rows;            // -1: every line of the log
    } cases[] = {
        {"JANE", {"jane first", "jane second"}, 2},
        {"BOB", {}, 0},
        {"O'NEIL", {"quoted user"}, 1},
        {"*ALL USERS", {"jane first", "quoted user", "admin line", "jane second"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        w->cbUsers->setFocus();
        w->cbUsers->setCurrentIndex(w->cbUsers->findText(c.entry));
        const int expected = c.rows >= 0 ? c.rows : Count("select count(*) from qxsyslog");
        EXPECT_EQ(grid->rowCount(), expected);
        QStringList events;
        for (int r = 0; r < qMin(grid->rowCount(), int(c.events.size())); ++r)
            events << grid->index(r, 2).data().toString();
        EXPECT_EQ(events, c.events);
        if (c.rows > 0) {
            EXPECT_EQ(grid->index(0, 1).data().toString(), c.entry);
        }
    }
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("; ").toStdString();
}

// The log is read a page at a time: lines of the same moment are neither
// repeated nor skipped across pages, and the grid reads further pages as it
// is scrolled to its end.
TEST_P(Auditing, TheLogIsReadPageByPage) {
    const QDateTime t0(QDate(2026, 3, 2), QTime(9, 0));
    for (int i = 0; i < 7; ++i)  // three moments, shared by several lines
        AddLine(t0.addSecs(60 * (i % 3)), "PAGER", QStringLiteral("line %1").arg(i));
    TAuditLogModel model(Db(), TSqlDialect::ForKind(KindOf(GetParam())), 3);
    model.SetUser("PAGER");
    EXPECT_EQ(model.rowCount(), 3);
    while (model.canFetchMore(QModelIndex())) model.fetchMore(QModelIndex());
    ASSERT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.PagesRead(), 3);
    QSet<QString> seen;
    for (int r = 0; r < 7; ++r) {
        seen.insert(model.Line(r).event);
        if (r > 0) {
            EXPECT_LE(model.Line(r - 1).when, model.Line(r).when);
        }
    }
    EXPECT_EQ(seen.size(), 7);

    for (int i = 0; i < 450; ++i) AddLine(t0.addSecs(i), "BULK", QStringLiteral("bulk %1").arg(i));
    session_->AddUser("BULK", "pw");
    LogIn();
    auto* w = OpenFromMenu<TfrmAuditView>("miViewAuditLog");
    ASSERT_NE(w, nullptr);
    w->cbUsers->setCurrentIndex(w->cbUsers->findText("BULK"));
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), TAuditLogModel::kDefaultPageSize);
    w->DBGrid1->setFocus();
    for (int press = 0; press < 3; ++press) {
        PressKey(w->DBGrid1, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 450);
    EXPECT_EQ(w->DBGrid1->model()->index(449, 2).data().toString(), "bulk 449");
}

// The auditing commands need "ADAU": without it both menu items are hidden
// and the windows refused; granted, both show.
TEST_P(Auditing, TheAuditingItemsNeedTheirRight) {
    session_->AddUser("JANE", "pw");
    for (const bool granted : {false, true}) {
        SCOPED_TRACE(granted);
        if (granted) SeedUser(Db(), "JANE").Right("ADAU");
        LogIn("JANE", "pw");
        for (const char* item : {"miAuditingOptions", "miViewAuditLog"}) {
            QAction* a = FindMenuItem(main_.get(), item);
            ASSERT_NE(a, nullptr) << item;
            EXPECT_EQ(a->isVisible(), granted) << item;
        }
        ui::ScriptedAnswerer answers;
        EXPECT_EQ(main_->ShowForm("frmAuditView"), granted);
        EXPECT_EQ(main_->ShowForm("frmAuditOpts"), granted);
        LogOut();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Auditing, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
