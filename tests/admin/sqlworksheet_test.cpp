#include "admin/shell/widgets/sqlworksheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "admin/shell/widgets/mainscreen.h"
#include "admin/shell/widgets/worksheetgrid.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/admin/adminsession.h"
#include "tests/support/libraryprobe.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/userinput.h"
#include "tests/support/waiting.h"

namespace {

using quenadmin::TfrmSQL;

// What the driver says about a statement, run directly.
QString DriverMessage(THdbc& db, const QString& sql) {
    THstmt s(db);
    s.SetRawSQL(sql);
    try {
        s.Execute();
    } catch (const EOdbcError& e) {
        return e.Message();
    }
    return QString();
}

// The main window with the worksheet drawn where it stands over it.
void SaveOverMain(QWidget* main, QWidget* sheet, const QString& name) {
    QPixmap picture = main->grab();
    QPainter painter(&picture);
    painter.drawPixmap(
        sheet->frameGeometry().topLeft() - main->frameGeometry().topLeft() + QPoint(40, 60),
        sheet->grab());
    painter.end();
    QDir().mkpath(ScreenshotDir());
    EXPECT_TRUE(picture.save(ScreenshotDir() + "/" + name + ".png", "PNG"));
}

class SqlWorksheetTest : public ::testing::TestWithParam<Backend> {};

TEST_P(SqlWorksheetTest, RunsWhatIsTypedAndSaysHowItWent) {
    AdminSession s(GetParam());
    ui::ScriptedAnswerer answers;
    auto w = s.LogIn("ADMIN", s.Area().AdminPassword());
    ASSERT_TRUE(w->LoginOK) << answers.Texts().join("|").toStdString();
    const int users = SelectValue(s.Db(), "select count(*) from qxusers").toInt();
    const QString bad = "select nothing from no_such_table";
    const QString badMessage = DriverMessage(s.Db(), bad);
    ASSERT_FALSE(badMessage.isEmpty());
    // Nothing typed loads a library into quenadmin.
    LibraryProbe probe;
    const QString load = probe.LoadStatement();
    const QByteArray loadText = load.toUtf8();
    const QString loadMessage = DriverMessage(s.Db(), load);
    ASSERT_FALSE(loadMessage.isEmpty());
    if (GetParam() == Backend::Sqlite) {
        EXPECT_TRUE(loadMessage.contains(LoadRefusedText())) << loadMessage.toStdString();
    }

    enum How { F9InMemo, ClickExecute, F9OnGrid, F9OnButton };
    struct Case {
        const char* sql;
        How how;
        QString status;
        QString box;
        bool postgresOnly;
    } cases[] = {
        {"select * from qxusers", F9InMemo, QString("%1 rows returned").arg(users), {}, false},
        // Runs without a result set: no box, no count.
        {"update qxcontrl set sysavailms = 'Back at 10:30'", ClickExecute, {}, {}, false},
        {"select sysavailms from qxcontrl", F9OnGrid, "1 rows returned", {}, false},
        {"select nothing from no_such_table", F9OnButton, {}, badMessage, false},
        {loadText.constData(), F9InMemo, {}, loadMessage, false},
        // Sent as typed: the server's cast reaches it.
        {"select 1::int as one", F9InMemo, "1 rows returned", {}, true},
    };

    bool shotTaken = false;
    auto watch = WhenModalShows<TfrmSQL>([&](TfrmSQL* sheet) {
        EXPECT_EQ(sheet->windowTitle(), "SQL Worksheet");
        EXPECT_EQ(sheet->btnExecute->text(), "Execute");
        for (const Case& c : cases) {
            if (c.postgresOnly && GetParam() != Backend::Postgres) continue;
            SCOPED_TRACE(c.sql);
            answers.Clear();
            sheet->Memo1->clear();
            sheet->Memo1->setFocus();
            TypeText(sheet->Memo1, c.sql);
            switch (c.how) {
                case F9InMemo:
                    PressKey(sheet->Memo1, Qt::Key_F9);
                    break;
                case ClickExecute:
                    ClickOn(sheet->btnExecute);
                    break;
                case F9OnGrid:
                    PressKey(sheet->DBGrid1, Qt::Key_F9);
                    break;
                case F9OnButton:
                    PressKey(sheet->btnExecute, Qt::Key_F9);
                    break;
            }
            EXPECT_EQ(sheet->StatusText(), c.status);
            EXPECT_EQ(answers.Texts(), c.box.isEmpty() ? QStringList() : QStringList{c.box});
            if (!c.box.isEmpty()) {
                EXPECT_EQ(answers.Records().first().kind, ui::Kind::Error);
            }
            if (!shotTaken) {
                ASSERT_EQ(sheet->DBGrid1->RowCount(), users);
                EXPECT_EQ(sheet->DBGrid1->CellText(0, 0).trimmed(), "ADMIN");
                SaveOverMain(w.get(), sheet, "quenadmin_sql_worksheet");
                shotTaken = true;
            }
        }
        EXPECT_EQ(sheet->DBGrid1->RowCount(), GetParam() == Backend::Postgres ? 1 : 0);
        if (GetParam() == Backend::Postgres) {
            EXPECT_EQ(sheet->DBGrid1->CellText(0, 0), "1");
        }
        PressKey(sheet, Qt::Key_Escape);
    });
    ChooseMenuItem(w.get(), "SQLWorksheet1");
    EXPECT_EQ(watch.Shown(), 1);
    EXPECT_FALSE(probe.Loaded());
    EXPECT_EQ(SelectValue(s.Db(), "select sysavailms from qxcontrl").toString().trimmed(),
              "Back at 10:30");
    // Each worksheet is freed when closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->findChildren<TfrmSQL*>().isEmpty());
}

// Once a statement runs, `act` is done as the user would: the window is
// still live and offers Stop.
void WhileRunning(TfrmSQL* sheet, std::function<void()> act) {
    auto* poll = new QTimer(sheet);
    QObject::connect(poll, &QTimer::timeout, sheet, [=] {
        if (!sheet->Running() || !sheet->btnStop->isEnabled()) return;
        poll->stop();
        poll->deleteLater();
        // Give the statement a moment inside the server before acting.
        QTimer::singleShot(300, sheet, act);
    });
    poll->start(20);
}

// Rows without end and two columns of one name: the grid shows the first
// 10,000 rows read forward, each column from its own place in the result.
TEST_P(SqlWorksheetTest, ShowsTheFirstRowsAndEachColumnByPosition) {
    AdminSession s(GetParam());
    ui::ScriptedAnswerer answers;
    SeedClient(s.Db(), "ACME", "Acme Corp", {{"city", "Leeds"}});
    SeedRow(s.Db(), "qxclidep", {{"cl_code", "ACME"}, {"depcode", "SALES"}, {"city", "York"}});
    // 101 calls, each with one action: the join below without its
    // condition gives 10,201 rows.
    s.Db().ExecSQL(
        "insert into qxcalls (callnumber, probdesc, stat, dateopen) "
        "with recursive r(n) as (select 1 union all select n + 1 from r where n < 101) "
        "select n, 'problem ' || n, 'O', current_timestamp from r");
    s.Db().ExecSQL(
        "insert into qxaction (callnumber, actnumber, act_coment) "
        "select callnumber, 1, 'action of ' || probdesc from qxcalls");
    auto w = s.LogIn("ADMIN", s.Area().AdminPassword());
    ASSERT_TRUE(w->LoginOK) << answers.Texts().join("|").toStdString();

    struct Case {
        const char* sql;
        QString status;
        int rows;
        QStringList firstRow;
    } cases[] = {
        {"select a.city, b.city from qxclient a, qxclidep b",
         "1 rows returned",
         1,
         {"Leeds", "York"}},
        {"select a.callnumber, a.probdesc, b.act_coment from qxcalls a, qxaction b",
         "First 10000 rows shown",
         10000,
         {}},
        {"with recursive r(n) as (select 1 union all select n + 1 from r) select n from r",
         "First 10000 rows shown",
         10000,
         {"1"}},
    };
    auto watch = WhenModalShows<TfrmSQL>([&](TfrmSQL* sheet) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.sql);
            sheet->Memo1->clear();
            sheet->Memo1->setFocus();
            TypeText(sheet->Memo1, c.sql);
            ClickOn(sheet->btnExecute);
            EXPECT_EQ(sheet->StatusText(), c.status);
            EXPECT_EQ(sheet->DBGrid1->RowCount(), c.rows);
            for (int col = 0; col < c.firstRow.size(); ++col)
                EXPECT_EQ(sheet->DBGrid1->CellText(0, col).trimmed(), c.firstRow[col]);
            if (c.firstRow.size() == 2) {
                EXPECT_EQ(sheet->DBGrid1->ColumnTitle(0), "city");
                EXPECT_EQ(sheet->DBGrid1->ColumnTitle(1), "city");
                SaveOverMain(w.get(), sheet, "quenadmin_sql_worksheet_same_names");
            }
        }
        EXPECT_EQ(sheet->DBGrid1->CellText(9999, 0), "10000");
        EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
        PressKey(sheet, Qt::Key_Escape);
    });
    ChooseMenuItem(w.get(), "SQLWorksheet1");
    EXPECT_EQ(watch.Shown(), 1);
}

// A statement that would run for ever is stopped from the window: no error
// box, and the worksheet and the program's own connection work on.
TEST_P(SqlWorksheetTest, StopEndsAStatementThatWouldRunForEver) {
    AdminSession s(GetParam());
    ui::ScriptedAnswerer answers;
    auto w = s.LogIn("ADMIN", s.Area().AdminPassword());
    ASSERT_TRUE(w->LoginOK) << answers.Texts().join("|").toStdString();
    const QString endless = GetParam() == Backend::Postgres
                                ? "select pg_sleep(100000)"
                                : "with recursive r(n) as (select 1 union all select n + 1 from r) "
                                  "select count(*) from r";
    bool shot = false;
    auto watch = WhenModalShows<TfrmSQL>([&](TfrmSQL* sheet) {
        EXPECT_EQ(sheet->btnStop->text(), "Stop");
        EXPECT_FALSE(sheet->btnStop->isEnabled());
        TypeText(sheet->Memo1, endless);
        WhileRunning(sheet, [&] {
            EXPECT_EQ(sheet->StatusText(), "Executing...");
            EXPECT_FALSE(sheet->btnExecute->isEnabled());
            SaveOverMain(w.get(), sheet, "quenadmin_sql_worksheet_running");
            shot = true;
            ClickOn(sheet->btnStop);
        });
        QElapsedTimer clock;
        clock.start();
        ClickOn(sheet->btnExecute);  // returns when the statement ended
        EXPECT_TRUE(shot);
        EXPECT_LT(clock.elapsed(), 30000);
        EXPECT_EQ(sheet->StatusText(), "Stopped");
        EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
        EXPECT_FALSE(sheet->btnStop->isEnabled());
        EXPECT_TRUE(sheet->btnExecute->isEnabled());

        sheet->Memo1->clear();
        TypeText(sheet->Memo1, "select code from qxusers");
        PressKey(sheet->Memo1, Qt::Key_F9);
        EXPECT_EQ(sheet->StatusText(), "1 rows returned");
        EXPECT_EQ(SelectValue(s.Db(), "select count(*) from qxusers").toInt(), 1);

        // Closing the window while a statement runs stops it and closes.
        sheet->Memo1->clear();
        TypeText(sheet->Memo1, endless);
        WhileRunning(sheet, [sheet] { PressKey(sheet, Qt::Key_Escape); });
        ClickOn(sheet->btnExecute);
        EXPECT_FALSE(sheet->isVisible());
    });
    ChooseMenuItem(w.get(), "SQLWorksheet1");
    EXPECT_EQ(watch.Shown(), 1);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
}

// How many of the server's backends, other than the test's own, run a
// statement on calls and actions now.
int RunningOnTheServer(THdbc& db) {
    return SelectValue(db,
                       "select count(*) from pg_stat_activity where query like '%from qxcalls a, "
                       "qxaction b%' and state = 'active' and pid <> pg_backend_pid()")
        .toInt();
}

// The rows sequential scans of calls and actions have read, as far as the
// server's statistics hold them yet.
qint64 RowsScanned(THdbc& db) {
    return SelectValue(db,
                       "select coalesce(sum(seq_tup_read), 0) from pg_stat_user_tables where "
                       "relname in ('qxcalls', 'qxaction')")
        .toLongLong();
}

// 20,000 calls by 60,000 actions on a server: the first rows are shown from
// a statement the server still runs, without the whole result being made
// first, and Stop ends a statement that has not given a row yet at once.
TEST(SqlWorksheetPostgres, FirstRowsOfAHugeJoinAndStopAtOnce) {
    AdminSession s(Backend::Postgres);
    ui::ScriptedAnswerer answers;
    s.Db().ExecSQL(
        "insert into qxcalls (callnumber, probdesc, stat, dateopen) select n, 'problem ' || n, "
        "'O', current_timestamp from generate_series(1, 20000) n");
    s.Db().ExecSQL(
        "insert into qxaction (callnumber, actnumber, act_coment) select (n - 1) / 3 + 1, "
        "(n - 1) % 3 + 1, 'action ' || n from generate_series(1, 60000) n");
    // A result the server makes whole before giving its first row (a cursor
    // kept past its transaction, a sort) is written to temporary files: on
    // this database that fails the statement. Reading the join as it is
    // made needs none.
    s.Db().ExecSQL(
        "DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET temp_file_limit = ''1MB''', "
        "current_database()); END $$");
    auto w = s.LogIn("ADMIN", s.Area().AdminPassword());
    ASSERT_TRUE(w->LoginOK) << answers.Texts().join("|").toStdString();
    const QString join = "select a.callnumber, b.act_coment from qxcalls a, qxaction b";
    auto watch = WhenModalShows<TfrmSQL>([&](TfrmSQL* sheet) {
        TypeText(sheet->Memo1, join);
        const qint64 scannedBefore = RowsScanned(s.Db());
        ClickOn(sheet->btnExecute);  // returns when the statement ended
        EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
        EXPECT_EQ(sheet->StatusText(), "First 10000 rows shown");
        EXPECT_EQ(sheet->DBGrid1->RowCount(), 10000);
        EXPECT_FALSE(sheet->DBGrid1->CellText(9999, 1).isEmpty());
        // The rest of the join is not made once the first rows are read:
        // the whole join would read every call and every action.
        EXPECT_EQ(RunningOnTheServer(s.Db()), 0);
        qint64 scanned = 0;
        EXPECT_TRUE(WaitUntil([&] {  // the server reports its reads in its own time
            scanned = RowsScanned(s.Db()) - scannedBefore;
            return scanned >= 10000;
        })) << scanned;
        EXPECT_LT(scanned, 20000 + 60000);

        // Calls, actions and calls again give no row for hours: Stop, while
        // the server runs the statement, ends it.
        sheet->Memo1->clear();
        TypeText(sheet->Memo1, "select count(*) from qxcalls a, qxaction b, qxcalls c");
        int runningAtStop = -1;
        bool ended = false;
        WhileRunning(sheet, [&] {
            runningAtStop = RunningOnTheServer(s.Db());
            ClickOn(sheet->btnStop);
            ended = WaitUntil([&] { return !sheet->Running(); });
            // Whatever failed, the statement does not go on for hours.
            if (!ended)
                s.Db().ExecSQL(
                    "select pg_cancel_backend(pid) from pg_stat_activity where query like '%from "
                    "qxcalls a, qxaction b%' and pid <> pg_backend_pid()");
        });
        ClickOn(sheet->btnExecute);
        EXPECT_EQ(runningAtStop, 1);
        EXPECT_TRUE(ended) << "the statement went on after Stop";
        EXPECT_EQ(sheet->StatusText(), "Stopped");
        // Ended on the server too, not only in the window.
        EXPECT_EQ(RunningOnTheServer(s.Db()), 0);
        EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
        PressKey(sheet, Qt::Key_Escape);
    });
    ChooseMenuItem(w.get(), "SQLWorksheet1");
    EXPECT_EQ(watch.Shown(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, SqlWorksheetTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
