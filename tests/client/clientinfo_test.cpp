// The client information window opened from a call window: the call's own
// company, department and contact, the importance rating, and the inventory
// reports, which run against a database of their own with its own login.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "client/calls/widgets/callentry.h"
#include "client/calls/widgets/cliinfo.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/administrator.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/report/widgets/reportpreview.h"
#include "platform/report/widgets/reportprint.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/modalwatch.h"
#include "tests/support/pgcluster.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

// Lets googletest print QStrings in failures; argument-dependent lookup finds it only in the
// global namespace.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// The two texts a failed inventory report shows. The password is searched for in messages and in
// the system log to show it never appears in either.
const QString kNotFound = "Report file not found - cannot run report";
const QString kBadFilter = "Error in filter query - cannot run report";
const QString kInventoryPassword = "Inv3ntory!Pw";

class ClientInformation : public ::testing::TestWithParam<Backend> {
protected:
    // ACME and OTHER both have a department IT and a contact BOB, with different names and
    // ratings. Anything matched on those codes alone would show OTHER's values. Call 1 belongs to
    // ACME, department IT and contact BOB.
    void SetUp() override {
        TestApplication();
        s_ = std::make_unique<ClientSession>(GetParam());
        SeedClient(Db(), "ACME", "Acme Ltd",
                   {{"imprate", 5}, {"psalescon", "SUE"}, {"paccon", "BOB"}})
            .Department("IT", "Acme Computing")
            .Contact("BOB", {{"firstname", "Bob"}, {"surname", "Smith"}, {"imprate", 2}})
            .Contact("SUE", {{"firstname", "Sue"}, {"surname", "Sales"}});
        // ACME's department is rated 3 and names SUE as its sales contact, which the department
        // page shows as Sue Sales.
        ExecWith(Db(), "update qxclidep set imprate = 3, ssalecon = 'SUE' where cl_code = 'ACME'",
                 {});
        SeedClient(Db(), "OTHER", "Other Corp", {{"imprate", 9}})
            .Department("IT", "Other IT")
            .Contact("BOB", {{"firstname", "Robert"}, {"surname", "Other"}, {"imprate", 9}});
        ExecWith(Db(), "update qxclidep set imprate = 9 where cl_code = 'OTHER'", {});
        ExecWith(Db(),
                 "insert into qxcalls (callnumber, dateopen, stat, client_co, cldep_co, clper_co) "
                 "values (1, :d, 'O', 'ACME', 'IT', 'BOB')",
                 {{"d", QDate(2026, 1, 5).startOfDay()}});
    }
    // Closes the main window if the test logged in.
    void TearDown() override { CloseMainWindow(main_); }
    THdbc& Db() { return s_->Db(); }
    // Switches the inventory link on or off in the control row, with the given data source, the
    // user_ role and its password. It also sets the machine id on every ACME contact, not only
    // BOB.
    void Integrate(const QString& on, const QString& dsn, const QString& machine) {
        ExecWith(Db(),
                 "update qxcontrl set ostwickint = :on, ostwickdsn = :dsn, ostwickusr = :usr, "
                 "ostwickpwd = :pwd",
                 {{"on", on}, {"dsn", dsn}, {"usr", user_}, {"pwd", kInventoryPassword}});
        ExecWith(Db(), "update qxclicon set ostwick_id = :id where cl_code = 'ACME'",
                 {{"id", machine}});
    }
    // Opens call 1, presses the client-info button and runs the step on the
    // window shown; returns how often it was shown.
    int WithClientInfo(const std::function<void(TfrmClientInfo*)>& step) {
        // The login happens once per test; later calls reuse the same main window.
        if (!main_) main_ = s_->LogIn("ADMIN", s_->Area().AdminPassword());
        EXPECT_TRUE(main_->OpenCall(1));
        auto* call = LatestWindow<TCallEntry>(main_->MdiArea());
        if (!call) return 0;
        EXPECT_TRUE(call->sbClientInfo->isVisible());
        // The client-info window is modal, so the click below returns only once it closes. The
        // watch runs the step while the window is up, then clicks SpeedButton1 to close it, and
        // counts how often it appeared.
        auto watch = WhenModalShows<TfrmClientInfo>([step](TfrmClientInfo* w) {
            step(w);
            ClickOn(w->SpeedButton1);
        });
        ClickOn(call->sbClientInfo);
        return watch.Shown();
    }
    static QString Shown(QWidget* page, const char* name) {
        auto* edit = page->findChild<QLineEdit*>(name);
        return edit ? edit->text() : "<none>";
    }
    static bool InventoryShown(TfrmClientInfo* w) {
        // The inventory page counts as offered when its tab is visible.
        return w->PageControl1->isTabVisible(w->PageControl1->indexOf(w->tsInventory));
    }

    // Declared first, so it is destroyed last, after the main window and the session.
    ui::ScriptedAnswerer answers_;
    std::unique_ptr<ClientSession> s_;
    std::unique_ptr<TMainScreen> main_;
    // The inventory role; the tests that create a database replace it with that database's role.
    QString user_ = "invreader";
};

TEST_P(ClientInformation, ShowsTheCallsOwnCompanyDepartmentAndContact) {
    EXPECT_EQ(WithClientInfo([](TfrmClientInfo* w) {
                  EXPECT_EQ(w->windowTitle(), "Client Information");
                  const QStringList tabs = {"Clients", "Client Department", "Client Contact"};
                  for (int i = 0; i < tabs.size(); ++i)
                      EXPECT_EQ(w->PageControl1->tabText(i), tabs[i]);
                  QWidget* company = w->PageControl1->widget(0);
                  QWidget* department = w->PageControl1->widget(1);
                  QWidget* contact = w->PageControl1->widget(2);
                  EXPECT_EQ(Shown(company, "clname"), "Acme Ltd");
                  EXPECT_EQ(Shown(company, "psalesname"), "Sue Sales");
                  EXPECT_EQ(Shown(company, "pacname"), "Bob Smith");
                  // Both companies have an "IT" department and a "BOB".
                  EXPECT_EQ(Shown(department, "depname"), "Acme Computing");
                  EXPECT_EQ(Shown(department, "ssalesname"), "Sue Sales");
                  EXPECT_EQ(Shown(contact, "firstname"), "Bob");
                  EXPECT_EQ(Shown(contact, "surname"), "Smith");
                  // 5 × 7 + 3 × 2 + 2
                  EXPECT_EQ(w->Gauge1->maximum(), 90);
                  // That is 35 for the company, 6 for the department and 2 for the contact, 43 in
                  // all, and the label gives the same figures.
                  EXPECT_EQ(w->Gauge1->value(), 43);
                  EXPECT_EQ(w->lbImportance->text(),
                            "Overall Contact Importance Rating is 43 out of 90");
                  // Integration is off in this setup, so no inventory page appears.
                  EXPECT_FALSE(InventoryShown(w));
                  w->PageControl1->setCurrentIndex(2);
                  SaveScreenshot(w, "client_information");
              }),
              1);
    // No message came up at all.
    EXPECT_EQ(answers_.Texts(), QStringList());
}

TEST_P(ClientInformation, EmptyRatingsCountNothing) {
    ExecWith(Db(), "update qxclient set imprate = null where code = 'ACME'", {});
    ExecWith(Db(), "update qxclicon set imprate = null where cl_code = 'ACME'", {});
    WithClientInfo([](TfrmClientInfo* w) {
        // With the company and contact ratings null, only the department counts: 3 × 2 = 6, still
        // out of 90.
        EXPECT_EQ(w->Gauge1->value(), 6);
        EXPECT_EQ(w->lbImportance->text(), "Overall Contact Importance Rating is 6 out of 90");
    });
}

// The page is offered only when integrated and the contact has a machine;
// showing the window never connects to the inventory database (here one
// that cannot be reached), so nothing is reported.
TEST_P(ClientInformation, InventoryPageOnlyWhenIntegratedForAMachine) {
    // Only integration on ("T") together with a machine id offers the page; integration off, or an
    // empty machine id, hides it.
    const struct {
        const char* on;
        const char* machine;
        bool shown;
    } cases[] = {{"F", "PC1", false}, {"T", "", false}, {"T", "PC1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.on) + "/" + c.machine);
        // The data source does not exist, so any attempt to connect would leave a message.
        Integrate(c.on, "NoSuchInventoryDsn", c.machine);
        // The count taken here lets each case check only the messages it caused.
        const qsizetype before = answers_.Texts().size();
        EXPECT_EQ(WithClientInfo([&](TfrmClientInfo* w) { EXPECT_EQ(InventoryShown(w), c.shown); }),
                  1);
        EXPECT_EQ(answers_.Texts().mid(before), QStringList());
        // Windows are closed and deleted between cases, so the next case opens call 1 afresh in
        // the same session.
        main_->MdiArea()->closeAllSubWindows();
        DeleteClosedWindows();
    }
}

// Inventory reports run against a second database of the PostgreSQL test
// cluster, reached through its own data source, role and password.
TEST_P(ClientInformation, InventoryReportsViewPrintAndFail) {
    // Skipped without a PostgreSQL cluster under either backend, because the inventory database
    // here is always PostgreSQL.
    if (!PgCluster::Available()) GTEST_SKIP() << "no PostgreSQL";
    PgCluster& pg = PgCluster::Shared();
    const QString database = pg.CreateDatabase();
    user_ = database + "_reader";
    // Creates a login role with the password, a table of 90 nodes in which the even-numbered ones
    // are Linux, and read access to it for that role.
    pg.Psql(
        database,
        QString("create role %1 login password '%2'; "
                "create table netnodes (nodeid integer, nodename varchar(20), os varchar(20)); "
                "insert into netnodes select n, 'PC' || n, case when mod(n, 2) = 0 then 'Linux' "
                "else 'BSD' end from generate_series(1, 90) n; "
                "grant select on netnodes to %1")
            .arg(user_, kInventoryPassword));
    const QString dsn = "QxInventory_" + database;
    // A user data source with the PostgreSQL Unicode driver reaches the new database through the
    // cluster's socket directory.
    TOEAdministrator::AddUserDataSource(
        dsn, "PostgreSQL Unicode",
        {{"Servername", pg.SocketDir()}, {"Port", "5432"}, {"Database", database}});
    Integrate("T", dsn, "PC1");

    QTemporaryDir dir;
    // Writes a report file holding its title, query, a selection formula over netnodes fields,
    // headings and one detail line, and returns the file's path.
    auto write = [&](const QString& name, const QString& selection) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString(R"({"qxr": 1, "title": "Linux nodes",
            "sql": "select nodeid, nodename, os from netnodes order by nodeid",
            "selection": "%1",
            "headings": ["Node", "Name", "System"],
            "detail": [["nodeid", "nodename", "os"]]})")
                    .arg(selection)
                    .toUtf8());
        return f.fileName();
    };
    // R1 filters correctly, R2 names a file that is never written, R3 refers to a field netnodes
    // lacks, and R4's formula is incomplete. R3 and R4 both lead to the filter message.
    const struct {
        const char* code;
        const char* description;
        QString file;
    } reports[] = {
        {"R1", "1 Linux nodes", write("linux.qxr", "{netnodes.os} = 'Linux'")},
        {"R2", "2 Missing file", dir.filePath("missing.qxr")},
        {"R3", "3 Unknown field", write("unknown.qxr", "{netnodes.owner} = 'Linux'")},
        {"R4", "4 Broken formula", write("broken.qxr", "{netnodes.os} = ")},
    };
    for (const auto& r : reports)
        SeedRow(Db(), "qxinvrep",
                {{"code", r.code}, {"repdesc", r.description}, {"filename", r.file}});

    const QString pdf = dir.filePath("printed.pdf");
    struct Case {
        int row;
        const char* button;
        QString message;  // empty: the report ran
    };
    // View and print for the good report, both buttons for the missing file, and one button each
    // for the two bad filters.
    const Case cases[] = {{0, "btInvView", ""},         {0, "btInvPrint", ""},
                          {1, "btInvView", kNotFound},  {1, "btInvPrint", kNotFound},
                          {2, "btInvView", kBadFilter}, {3, "btInvPrint", kBadFilter}};
    ui::ScriptedAnswerer& answers = answers_;
    // Printing goes to this PDF file and adds to a page count, so a print can be checked without a
    // printer.
    TReportPrintToFile toFile(pdf);
    EXPECT_EQ(WithClientInfo([&](TfrmClientInfo* w) {
                  ASSERT_TRUE(InventoryShown(w));
                  w->PageControl1->setCurrentWidget(w->tsInventory);
                  ASSERT_EQ(w->DBGrid1->RowCount(), 4);
                  SaveScreenshot(w, "client_information_inventory");
                  for (const Case& c : cases) {
                      SCOPED_TRACE(std::to_string(c.row) + c.button);
                      // The PDF is removed and the page count noted before each case, so a file or
                      // new pages mean this case printed.
                      QFile::remove(pdf);
                      const int pagesBefore = toFile.Pages();
                      const qsizetype before = answers.Texts().size();
                      // The row is picked by clicking its first cell, then the button is found by
                      // object name and clicked.
                      ClickOn(
                          w->DBGrid1->viewport(),
                          w->DBGrid1->visualRect(w->DBGrid1->model()->index(c.row, 0)).center());
                      ClickOn(w->findChild<QPushButton*>(c.button));
                      const QStringList said = answers.Texts().mid(before);
                      EXPECT_EQ(said, c.message.isEmpty() ? QStringList() : QStringList{c.message});
                      // The window stays open whatever the outcome.
                      EXPECT_TRUE(w->isVisible());
                      auto* preview = w->findChild<TReportPreview*>();
                      const bool printed = QFile::exists(pdf);
                      // A file and new pages appear only when Print ran without a message.
                      EXPECT_EQ(printed,
                                !c.message.isEmpty() ? false : QString(c.button) == "btInvPrint");
                      EXPECT_EQ(toFile.Pages() > pagesBefore, printed);
                      if (c.message.isEmpty() && QString(c.button) == "btInvView") {
                          ASSERT_NE(preview, nullptr);
                          EXPECT_EQ(preview->windowTitle(), "Linux nodes");
                          EXPECT_GE(preview->PageCount(), 1);
                          SaveScreenshot(preview, "inventory_report_preview");
                      }
                      // The preview is deleted after each case so the next findChild can find only
                      // a new one; deleting a null pointer does nothing.
                      delete preview;
                  }
              }),
              1);
    // A login the inventory database refuses: the message keeps the password out.
    ExecWith(Db(), "update qxcontrl set ostwickusr = 'nobody'", {});
    WithClientInfo([&](TfrmClientInfo* w) {
        w->PageControl1->setCurrentWidget(w->tsInventory);
        ClickOn(w->btInvView);
    });
    // The password is looked for in every message text and, with like, anywhere in every qxsyslog
    // event.
    ASSERT_FALSE(answers.Texts().isEmpty());
    EXPECT_TRUE(answers.Texts().last().contains("nobody")) << answers.Texts().last().toStdString();
    for (const QString& text : answers.Texts()) EXPECT_FALSE(text.contains(kInventoryPassword));
    EXPECT_EQ(SelectValue(Db(), "select count(*) from qxsyslog where lgevent like :pw",
                          {{"pw", "%" + kInventoryPassword + "%"}})
                  .toInt(),
              0);
}

// An inventory report reads its rows off the window's thread, on an
// inventory database of each kind: while its statement runs the window
// answers, and the progress window's Cancel stops the statement; nothing is
// shown, no error box, and the next report runs.
TEST_P(ClientInformation, AnInventoryReportRunsOffTheWindowAndStops) {
    QTemporaryDir dir;
    // The inventory database is of the same kind as the main one: a SQLite file, or a new
    // PostgreSQL database.
    const bool sqlite = GetParam() == Backend::Sqlite;
    const QString nodes =
        "create table netnodes (nodeid integer, nodename varchar(20), os varchar(20))";
    QString dsn = "QxInventoryRun_" + QString(NameOf(GetParam()));
    if (sqlite) {
        THdbc inventory;
        // The SQLite inventory is made by connecting straight to a new file and creating the table
        // with one node.
        inventory.ConnectString = "Driver=SQLite3;Database=" + dir.filePath("inventory.db");
        inventory.Connect();
        inventory.ExecSQL(nodes);
        inventory.ExecSQL("insert into netnodes values (1, 'PC1', 'Linux')");
        TOEAdministrator::AddUserDataSource(dsn, "SQLite3",
                                            {{"Database", dir.filePath("inventory.db")}});
    } else {
        if (!PgCluster::Available()) GTEST_SKIP() << "no PostgreSQL";
        PgCluster& pg = PgCluster::Shared();
        const QString database = pg.CreateDatabase();
        user_ = database + "_reader";
        pg.Psql(database, QString("create role %1 login password '%2'; %3; "
                                  "insert into netnodes values (1, 'PC1', 'Linux'); "
                                  "grant select on netnodes to %1")
                              .arg(user_, kInventoryPassword, nodes));
        // Adding the database name gives each PostgreSQL run its own data source name.
        dsn += "_" + database;
        TOEAdministrator::AddUserDataSource(
            dsn, "PostgreSQL Unicode",
            {{"Servername", pg.SocketDir()}, {"Port", "5432"}, {"Database", database}});
    }
    Integrate("T", dsn, "PC1");
    // A statement that never ends on its own: an unbounded recursive count on SQLite, a long
    // pg_sleep on PostgreSQL. Its columns carry the names the report's detail line reads.
    const QString endless = sqlite
                                ? "with recursive r(n) as (select 1 union all select n + 1 from r) "
                                  "select count(*) as nodeid, 'x' as nodename, 'y' as os from r"
                                : "select pg_sleep(100000) as nodeid, 'x' as nodename, 'y' as os";
    auto write = [&](const QString& name, const QString& sql) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString(R"({"qxr": 1, "title": "Nodes", "sql": "%1",
            "headings": ["Node", "Name", "System"], "detail": [["nodeid", "nodename", "os"]]})")
                    .arg(sql)
                    .toUtf8());
        return f.fileName();
    };
    // R1 never finishes; R2 reads the single node and shows that a report runs after a stopped
    // one.
    SeedRow(
        Db(), "qxinvrep",
        {{"code", "R1"}, {"repdesc", "1 Endless"}, {"filename", write("endless.qxr", endless)}});
    SeedRow(Db(), "qxinvrep",
            {{"code", "R2"},
             {"repdesc", "2 Nodes"},
             {"filename", write("nodes.qxr", "select nodeid, nodename, os from netnodes")}});

    EXPECT_EQ(WithClientInfo([&](TfrmClientInfo* w) {
                  w->PageControl1->setCurrentWidget(w->tsInventory);
                  ASSERT_EQ(w->DBGrid1->RowCount(), 2);
                  auto pick = [&](int row) {
                      ClickOn(w->DBGrid1->viewport(),
                              w->DBGrid1->visualRect(w->DBGrid1->model()->index(row, 0)).center());
                  };
                  pick(0);
                  int shown = 0;
                  {
                      // The progress window shows modally with the report's title while the run is
                      // on. The step switches tabs and processes events to show the client window
                      // still responds, then presses the dialog's push button; shown counts how
                      // often it appeared.
                      auto cancel = WhenModalShows<QProgressDialog>(
                          [&](QProgressDialog* p) {
                              EXPECT_EQ(p->objectName(), "ReportProgress");
                              EXPECT_EQ(p->windowTitle(), "Nodes");
                              EXPECT_TRUE(w->Running());
                              p->resize(420, 120);
                              SaveScreenshot(p, "inventory_report_progress");
                              // The window answers while the statement runs.
                              w->PageControl1->setCurrentIndex(0);
                              QCoreApplication::processEvents();
                              EXPECT_EQ(w->PageControl1->currentIndex(), 0);
                              w->PageControl1->setCurrentWidget(w->tsInventory);
                              ClickOn(p->findChild<QPushButton*>());
                          },
                          &shown);
                      // The click returns when the run has ended, and finishing in under 60
                      // seconds shows the cancel stopped the statement.
                      QElapsedTimer clock;
                      clock.start();
                      ClickOn(w->btInvView);  // returns when the run ended
                      EXPECT_LT(clock.elapsed(), 60000);
                  }
                  // After the cancel nothing is running, no preview was made and no message was
                  // shown.
                  EXPECT_EQ(shown, 1);
                  EXPECT_FALSE(w->Running());
                  EXPECT_EQ(w->findChild<TReportPreview*>(), nullptr);
                  EXPECT_EQ(answers_.Count(), 0) << answers_.Texts().join("\n").toStdString();

                  // The second report then runs to a one-page preview of its single row.
                  pick(1);
                  ClickOn(w->btInvView);
                  auto* preview = w->findChild<TReportPreview*>();
                  ASSERT_NE(preview, nullptr);
                  EXPECT_EQ(preview->lbPage->text(), "Page 1 of 1");
                  SaveScreenshot(preview, "inventory_report_stopped_then_run");
                  delete preview;
              }),
              1);
    EXPECT_EQ(answers_.Count(), 0) << answers_.Texts().join("\n").toStdString();
}

// The suite runs once per backend.
INSTANTIATE_TEST_SUITE_P(Backends, ClientInformation,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
