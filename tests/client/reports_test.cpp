// Reports in the running client, on real data areas of each kind: every
// delivered report run through the reports window with its filter prompt to
// a PDF file and read back, the printer and the screen as destinations, and
// the maintenance window over groups, reports and filter definitions.
#include "client/reports/widgets/reports.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPrintDialog>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "client/reports/widgets/filteroptions.h"
#include "client/reports/widgets/maintreps.h"
#include "client/reports/widgets/reportfilter.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/report/widgets/reportpreview.h"
#include "platform/report/widgets/reportprint.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/dataarea.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

// gtest prints the values in a failed expectation through a PrintTo overload when it finds one;
// this one shows a QString as its text rather than as raw bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Starts the program, waits at most 60 seconds for it to end and returns what it wrote to standard
// output, read as UTF-8. Standard error is dropped, and a program that cannot start or does not
// finish yields only what was read, often nothing.
QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF file as laid out, with runs of blanks made one.
QString PdfText(const QString& file) {
    // "-layout" keeps the page's columns and "-" sends the text to standard output. simplified()
    // then turns every run of blanks and line breaks into one space, so an expected string such as
    // "Client: ACME Acme Corp" matches however wide the gaps on the page were.
    return RunTool("pdftotext", {"-layout", file, "-"}).simplified();
}

// Reads the count from pdfinfo's "Pages:" line. For "Pages:          1" the six-character label is
// cut and the rest trimmed, giving 1. The result is -1 when no such line was printed, as for a
// file that was never written.
int PdfPages(const QString& file) {
    for (const QString& line : RunTool("pdfinfo", {file}).split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}

// What a user types into one prompt row: a code, a number or text, or dates.
struct Typed {
    // The only value of a row, or the start of a range.
    QString first;
    // The end of a range; left empty for a row with one control.
    QString second;
};

// Pairs values with prompt rows by position and stops at the shorter list, so extra values are
// ignored and rows without a value stay as they are. A missing control or an empty string is
// skipped, which is how a test leaves a field blank. The control's kind decides how the text goes
// in, tested in this order: a lookup gets the code typed into its code box, a date edit gets the
// ISO date set at midnight, and a line edit gets the keys typed.
void Fill(TReportFilter* prompt, const QList<Typed>& values) {
    for (int i = 0; i < values.size() && i < prompt->Rows().size(); ++i) {
        const TReportFilter::Row& row = prompt->Rows().at(i);
        const QString typed[] = {values.at(i).first, values.at(i).second};
        QWidget* controls[] = {row.First, row.Second};
        for (int k = 0; k < 2; ++k) {
            if (!controls[k] || typed[k].isEmpty()) continue;
            if (auto* lookup = qobject_cast<THKWDBReference*>(controls[k])) {
                TypeText(lookup->CodeBox(), typed[k]);
            } else if (auto* date = qobject_cast<TNullableDateEdit*>(controls[k])) {
                // "2001-01-01" becomes 1 January 2001 at 00:00; a string that is not an ISO date
                // gives an invalid value.
                date->SetValue(QDate::fromString(typed[k], Qt::ISODate).startOfDay());
            } else if (auto* edit = qobject_cast<QLineEdit*>(controls[k])) {
                // The edit is focused with its cursor at the start, so the typed keys go to it and
                // land in front of anything it already shows.
                edit->setFocus();
                edit->setCursorPosition(0);
                TypeText(edit, typed[k]);
            }
        }
    }
}

// Runs every test below once per backend given to INSTANTIATE_TEST_SUITE_P. SetUp gives each run
// the same small data set and a copy of the delivered report files, and the expected report texts
// in the tests are worked out from these rows.
class Reports : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // Switches auditing on for RPRP; Audited counts the "User ran report" rows that the runs
        // leave in qxsyslog.
        Exec("update qxsysact set recaudit = 'T' where id = 'RPRP'");
        SeedUser(s_.Db(), "JANE").Person("Jane", "Doe").Insert();
        SeedUser(s_.Db(), "BOB").Person("Bob", "Brown").Insert();
        SeedClient(s_.Db(), "ACME", "Acme Corp");
        SeedClient(s_.Db(), "BETA", "Beta Ltd");
        // JANE holds the two open calls, 1001 and 1003; 1002 is BOB's and closed. ACME's calls
        // were opened in January 2001 and BETA's in February, and only 1003 is under an external
        // SLA, number 7. These rows give "Open calls of JANE: 2", "Calls of ACME: 2" and "Calls
        // under SLA 7: 1".
        const struct {
            int number;
            const char* client;
            QDate opened;
            const char* status;
            const char* assignee;
            int sla;
        } calls[] = {{1001, "ACME", {2001, 1, 4}, "O", "JANE", 0},
                     {1002, "ACME", {2001, 1, 20}, "C", "BOB", 0},
                     {1003, "BETA", {2001, 2, 1}, "O", "JANE", 7}};
        // Call 1003 opens at 09:30 rather than at midnight, so a date filter from 1 to 1 February
        // finds it only if the end day counts up to the day's close.
        for (const auto& c : calls)
            SeedRow(s_.Db(), "qxcalls",
                    {{"callnumber", c.number},
                     {"client_co", c.client},
                     // The last call was opened during the day.
                     {"dateopen",
                      c.number == 1003 ? QDateTime(c.opened, QTime(9, 30)) : c.opened.startOfDay()},
                     {"stat", c.status},
                     {"currasgn", c.assignee},
                     {"covintsla", 0},
                     {"covextsla", c.sla}});
        // Two actions on call 1001: OPEN at 10:00 costing 10.0 and PHONE at 11:00 costing 25.5.
        // Their sum is the "Total cost: 35.50" of Call History.
        for (int a = 1; a <= 2; ++a)
            SeedRow(s_.Db(), "qxaction",
                    {{"callnumber", 1001},
                     {"actnumber", a},
                     {"act_co", a == 1 ? "OPEN" : "PHONE"},
                     {"person_co", "JANE"},
                     {"act_date", QDateTime(QDate(2001, 1, 4), QTime(9 + a, 0))},
                     {"act_cost", a == 1 ? 10.0 : 25.5}});
        // SLA 7 belongs to BETA with 50 remaining and SLA 8 to ACME with 100. SLA Balances
        // filtered on ACME shows 100, and Calls per SLA lists only SLA 7 because no call has
        // covextsla 8.
        SeedSla(s_.Db(), 7, {{"slatype", "C"}, {"client", "BETA"}, {"remaincost", 50}});
        SeedSla(s_.Db(), 8, {{"slatype", "C"}, {"client", "ACME"}, {"remaincost", 100}});
        Exec("insert into qxrestyp (code, rtypedesc) values ('PC', 'Computers')");
        Exec("insert into qxrestyp (code, rtypedesc) values ('PRN', 'Printers')");
        // The PC type holds PC01 at 500 and PC02 at 700, giving "cost 1200"; PR01 is of type PRN
        // and so drops out of a filter on PC.
        Exec(
            "insert into qxresour (code, restycode, resdesc, cost) values ('PC01', 'PC', 'Laptop', "
            "500)");
        Exec(
            "insert into qxresour (code, restycode, resdesc, cost) values ('PC02', 'PC', "
            "'Desktop', 700)");
        Exec(
            "insert into qxresour (code, restycode, resdesc, cost) values ('PR01', 'PRN', 'Laser', "
            "200)");
        // PC01 is used on calls 1001 and 1003, which gives the "Calls on PC01: 2" of Calls per
        // Resource.
        Exec("insert into qxcalres (callnumber, res_code) values (1001, 'PC01')");
        Exec("insert into qxcalres (callnumber, res_code) values (1003, 'PC01')");
        // The delivered report files, where the settings row's reports folder points.
        folder_ = QFileInfo(s_.IniFile()).absolutePath() + "/reports/";
        // Every .qxr file in the source data is copied in, so tests that delete or add a report
        // file change only this copy.
        QDir().mkpath(folder_);
        for (const QString& f : QDir(SourceDataDir() + "/reports").entryList({"*.qxr"}))
            QFile::copy(SourceDataDir() + "/reports/" + f, folder_ + f);
    }
    // The main screen exists only once a test has opened a window through Open, hence the check
    // before closing it.
    void TearDown() override {
        if (w_) w_->close();
        w_.reset();
        DeleteClosedWindows();
    }
    void Exec(const QString& sql) { s_.Db().ExecSQL(sql); }
    // The query's first value as an int; a NULL gives 0.
    int Count(const QString& sql) { return SelectValue(s_.Db(), sql).toInt(); }
    // Counts log rows whose event text is exactly "User ran report " followed by the report's
    // description, for example "User ran report Calls by Client".
    int Audited(const QString& report) {
        return Count("select count(*) from qxsyslog where lgevent = 'User ran report " + report +
                     "'");
    }
    // Logs in as ADMIN only on the first call and reuses that main screen for every later window.
    // The menu item is chosen by its object name, and the newest window of type T in the MDI area
    // is returned. EXPECT_NE is used because ASSERT_NE cannot return from a function that returns
    // a value; on failure the result is nullptr and each caller asserts on it.
    template <class T>
    T* Open(const char* menuItem) {
        if (!w_) {
            w_ = s_.LogIn("ADMIN", s_.Area().AdminPassword());
            w_->resize(1100, 800);
        }
        ChooseMenuItem(w_.get(), menuItem);
        T* found = LatestWindow<T>(w_->MdiArea());
        EXPECT_NE(found, nullptr) << menuItem;
        return found;
    }
    // Picks a report in the window by its group's and its own description.
    static void Pick(TSReports* r, const QString& group, const QString& report) {
        const auto groups = r->lbReportGroups->findItems(group, Qt::MatchExactly);
        ASSERT_EQ(groups.size(), 1) << group.toStdString();
        ClickOn(r->lbReportGroups->viewport(),
                r->lbReportGroups->visualItemRect(groups.first()).center());
        const auto reports = r->lbReports->findItems(report, Qt::MatchExactly);
        ASSERT_EQ(reports.size(), 1) << report.toStdString();
        ClickOn(r->lbReports->viewport(), r->lbReports->visualItemRect(reports.first()).center());
    }
    // Runs the current report to a PDF file, filling its prompt (if it shows).
    QString RunToPdf(TSReports* r, const QList<Typed>& values, int* prompts = nullptr) {
        // The file is named after the report's description inside the temporary folder, for
        // example "Call History.pdf".
        const QString pdf = pdfDir_.filePath(r->lbReports->currentItem()->text() + ".pdf");
        QFile::remove(pdf);  // a report run again writes its file anew
        // Choosing the file destination is what brings up the save dialog handled below.
        ClickOn(r->rbFile);
        // Both watchers are set before Run is clicked and kept in locals until the function
        // returns. The prompt watcher fills the rows and runs the report, and the save watcher
        // gives the dialog the file name. When prompts is given, it receives how many times a
        // prompt was shown.
        auto prompt = WhenModalShows<TReportFilter>(
            [&](TReportFilter* p) {
                Fill(p, values);
                ClickOn(p->btRunReport);
            },
            prompts);
        auto save = WhenModalShows<QFileDialog>([&](QFileDialog* d) {
            EXPECT_EQ(d->objectName(), "ExportDialog");
            d->selectFile(pdf);
            // selectFile leaves the name box alone while it has the focus: type it.
            if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QFileInfo(pdf).fileName());
            // QFileDialog's accept is protected; calling it through QDialog reaches the same
            // override as a public member.
            static_cast<QDialog*>(d)->accept();
        });
        ClickOn(r->btRunReport);
        // The path is returned even if no file was written; PdfPages then gives -1.
        return pdf;
    }

    // One session per backend; this is the data area that SetUp fills.
    ClientSession s_{GetParam()};
    // Made by the first Open and reused by later calls in the same test.
    std::unique_ptr<TMainScreen> w_;
    QString folder_;
    // The PDFs are written here, and the folder and its files are removed when the fixture is
    // destroyed.
    QTemporaryDir pdfDir_;
};

TEST_P(Reports, EveryDeliveredReportRunsToPdf) {
    // Collects the texts of the messages shown, which are compared with the expected confirmations
    // at the end.
    ui::ScriptedAnswerer answers;
    TSReports* r = Open<TSReports>("miReports");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->windowTitle(), "Quenrix! Reports");
    // The three groups are Calls, Service Level Agreements and Resources, and the cases below pick
    // reports from each.
    ASSERT_EQ(r->lbReportGroups->count(), 3);
    EXPECT_EQ(r->lbReportGroups->item(0)->text(), "Calls");
    EXPECT_EQ(r->lbReports->count(), 3);  // the first group's reports are shown
    EXPECT_TRUE(r->rbScreen->isChecked());
    // Resized only for the screenshot.
    r->parentWidget()->resize(600, 380);
    SaveScreenshot(r->parentWidget(), "reports_window");

    // Each case names a report, what is typed into its prompt rows in order, the strings the PDF
    // text must hold and the strings it must not. Calls by Client runs twice: ACME over January
    // shows 1001 and 1002, while BETA on 1 February alone shows only 1003. Cases with no typed
    // values are reports expected to run without a prompt.
    const struct {
        const char* group;
        const char* report;
        QList<Typed> typed;
        QStringList shown;  // each must be in the PDF's text
        QStringList absent;
    } cases[] = {
        {"Calls",
         "Open Calls by Assignee",
         {{"JANE", ""}},
         {"Open Calls by Assignee", "Assigned To is 'JANE'", "Assigned To: JANE Doe", "1001",
          "1003", "Open calls of JANE: 2", "Total open calls: 2", "Page 1 of 1"},
         {"1002"}},
        {"Calls",
         "Calls by Client",
         {{"ACME", ""}, {"2001-01-01", "2001-01-31"}},
         {"Client Company is 'ACME' and Date Opened is between DATETIME(2001,1,1) and "
          "DATETIME(2001,1,31)",
          "Client: ACME Acme Corp", "1001", "1002", "Calls of ACME: 2", "Total calls: 2"},
         {"BETA", "1003"}},
        // A day given for a date-time column is the whole day.
        {"Calls",
         "Calls by Client",
         {{"BETA", ""}, {"2001-02-01", "2001-02-01"}},
         {"Client: BETA Beta Ltd", "1003", "Calls of BETA: 1", "Total calls: 1"},
         {"ACME"}},
        {"Calls",
         "Call History",
         {{"1001", "1001"}},
         {"Call Number is between 1001 and 1001", "1001", "OPEN", "PHONE", "25.5",
          "Total cost: 35.50", "Calls: 1"},
         {"1002"}},
        {"Service Level Agreements",
         "SLA Balances",
         {{"ACME", ""}},
         {"SLA Client is 'ACME'", "Client: ACME Acme Corp", "Balance remaining for ACME: 100",
          "Total balance remaining: 100"},
         {"BETA"}},
        {"Service Level Agreements",
         "Calls per SLA",
         {},
         {"Calls per SLA", "SLA 7 (BETA)", "1003", "Calls under SLA 7: 1", "Total calls: 1"},
         {"1001"}},
        {"Resources",
         "Resource Register",
         {{"PC", ""}},
         {"Resource Type is 'PC'", "Type: PC Computers", "PC01 Laptop", "PC02 Desktop",
          "Resources of PC: 2, cost 1200", "Total resources: 2, cost 1200"},
         {"PR01"}},
        {"Resources",
         "Calls per Resource",
         {},
         {"Calls per Resource", "Resource PC01 Laptop", "1001", "1003", "Calls on PC01: 2",
          "Total calls: 2"},
         {}},
    };
    // Counts runs per report so far. Calls by Client runs twice, so its audit count must reach 2.
    QHash<QString, int> runs;
    QStringList written;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        Pick(r, c.group, c.report);
        int prompts = 0;
        const QString pdf = RunToPdf(r, c.typed, &prompts);
        // One prompt is expected for a report with values to type, and none for the two reports
        // without.
        EXPECT_EQ(prompts, c.typed.isEmpty() ? 0 : 1);
        // On failure the folder's listing shows which files were actually written.
        EXPECT_EQ(PdfPages(pdf), 1) << QDir(pdfDir_.path()).entryList().join(",").toStdString();
        const QString text = PdfText(pdf);
        for (const QString& s : c.shown)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : c.absent) EXPECT_FALSE(text.contains(s)) << s.toStdString();
        // Each run adds one audit row, so the count must equal this report's runs so far.
        EXPECT_EQ(Audited(c.report), ++runs[c.report]);
        // The confirmation expected for this run, in the order the runs happen.
        written << "The report was written to " + pdf + " (1 page).";
    }
    // Each file written is confirmed with its place and its pages.
    EXPECT_EQ(answers.Texts(), written);
    // Renders only the first page of Call History at 60 dots per inch as a PNG in the screenshot
    // folder; the output is not checked.
    RunTool("pdftoppm",
            {"-png", "-r", "60", "-f", "1", "-l", "1", pdfDir_.filePath("Call History.pdf"),
             ScreenshotDir() + "/report_call_history"});
}

// Calls with no assignee, whether the column holds nothing or an empty
// text, are one group, printed first on both kinds; the filter left empty
// prints nothing in the page header.
TEST_P(Reports, MissingAndBlankAssigneesAreOneGroup) {
    ui::ScriptedAnswerer answers;
    // missing is a null QVariant, stored as NULL; blank is an empty string.
    const QVariant missing, blank = QString("");
    // Three more open BETA calls, all opened on 1 March 2001: 1004 and 1006 with no assignee, and
    // 1005 with an empty one.
    for (const auto& [number, assignee] :
         {std::pair{1004, missing}, std::pair{1005, blank}, std::pair{1006, missing}})
        SeedRow(s_.Db(), "qxcalls",
                {{"callnumber", number},
                 {"client_co", "BETA"},
                 {"dateopen", QDate(2001, 3, 1).startOfDay()},
                 {"stat", "O"},
                 {"currasgn", assignee},
                 {"covintsla", 0},
                 {"covextsla", 0}});
    TSReports* r = Open<TSReports>("miReports");
    ASSERT_NE(r, nullptr);
    Pick(r, "Calls", "Open Calls by Assignee");
    // Fill skips empty strings, so the assignee is left blank and the report runs over every open
    // call.
    const QString text = PdfText(RunToPdf(r, {{"", ""}}));
    // With no filter, the page header must not show the placeholder itself.
    EXPECT_FALSE(text.contains("{@selecttext}")) << text.toStdString();
    // A count of 1 means NULL and empty assignees were not split: all three calls, 1004, 1005 and
    // 1006, fall under the one group with an empty name.
    EXPECT_EQ(text.count("Open calls of : 3"), 1) << text.toStdString();
    EXPECT_EQ(text.count("Open calls of JANE: 2"), 1) << text.toStdString();
    // The empty group comes before JANE's.
    EXPECT_LT(text.indexOf("Open calls of : 3"), text.indexOf("Assigned To: JANE"));
    // The total of 5 is the three unassigned calls plus JANE's 1001 and 1003.
    EXPECT_TRUE(text.contains("Total open calls: 5"));
}

// A report whose statement would run for ever is stopped with the progress
// window's Cancel: nothing is shown, no error box, and the window runs the
// next report.
TEST_P(Reports, CancelStopsAStatementThatWouldRunForEver) {
    ui::ScriptedAnswerer answers;
    // Postgres sleeps for 100000 seconds; the other backend counts a recursive sequence that has
    // no stopping condition.
    const QString endless = GetParam() == Backend::Postgres
                                ? "select pg_sleep(100000) as n"
                                : "with recursive r(n) as (select 1 union all select n + 1 from r) "
                                  "select count(*) as n from r";
    // A minimal report file: its title, the statement and one detail line with the column n.
    QFile file(folder_ + "endless.qxr");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{"qxr", 2},
                                         {"title", "Endless"},
                                         {"sql", endless},
                                         {"detail", QJsonArray{QJsonArray{"n"}}}})
                   .toJson());
    file.close();
    // Registered in group CALLS so that Pick finds it as "Endless" under "Calls".
    Exec(
        "insert into qx_reps (code, repgr_code, repdesc, filename, rf_andor, rf_whr_ar) values "
        "('ENDLESS', 'CALLS', 'Endless', 'endless.qxr', 'A', 'A')");
    TSReports* r = Open<TSReports>("miReports");
    ASSERT_NE(r, nullptr);
    Pick(r, "Calls", "Endless");
    // The run goes to the screen, so no save dialog appears.
    ClickOn(r->rbScreen);
    int shown = 0;
    {
        // The window must report a run in progress while the progress dialog shows; the dialog's
        // first push button is then clicked.
        auto cancel = WhenModalShows<QProgressDialog>(
            [&](QProgressDialog* p) {
                EXPECT_EQ(p->objectName(), "ReportProgress");
                EXPECT_TRUE(r->Running());
                p->resize(420, 120);
                SaveScreenshot(p, "report_progress");
                ClickOn(p->findChild<QPushButton*>());
            },
            &shown);
        QElapsedTimer clock;
        clock.start();
        ClickOn(r->btRunReport);  // returns when the run ended
        // This limit is far below the statement's run time, so the statement was stopped, not
        // finished.
        EXPECT_LT(clock.elapsed(), 30000);
    }
    // After the cancel, the dialog showed once, nothing is running, no preview exists and no
    // message was shown.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(r->Running());
    EXPECT_TRUE(r->Previews().isEmpty());
    EXPECT_EQ(answers.Count(), 0) << answers.Texts().join("\n").toStdString();

    // The same window then runs another report to the screen as usual.
    Pick(r, "Service Level Agreements", "Calls per SLA");
    ClickOn(r->btRunReport);
    ASSERT_EQ(r->Previews().size(), 1);
    EXPECT_EQ(r->Previews().first()->lbPage->text(), "Page 1 of 1");
}

TEST_P(Reports, ThePromptKeepsItsValuesAndRefusesANonNumber) {
    ui::ScriptedAnswerer answers;
    TSReports* r = Open<TSReports>("miReports");
    ASSERT_NE(r, nullptr);
    Pick(r, "Calls", "Calls by Client");
    ClickOn(r->rbScreen);
    int shown = 0;
    {
        // The rows' labels come from the report's filter rows: the client condition, and the date
        // range with its "and".
        auto prompt = WhenModalShows<TReportFilter>(
            [&](TReportFilter* p) {
                EXPECT_EQ(p->windowTitle(), "Report Filter");
                ASSERT_EQ(p->Rows().size(), 2);
                EXPECT_EQ(p->Rows().at(0).Label->text(), "Client Company is ");
                EXPECT_EQ(p->Rows().at(1).Label->text(), "Date Opened is between");
                EXPECT_EQ(p->Rows().at(1).AndLabel->text(), "and");
                // The first label's object name starts with IS, matching its "is", and ends with
                // the table and column names run together.
                EXPECT_TRUE(p->Rows().at(0).Label->objectName().startsWith("IS"));
                EXPECT_TRUE(p->Rows().at(0).Label->objectName().endsWith("QXCALLSCLIENT_CO"));
                // The client is left blank and only the start date is typed.
                Fill(p, {{"", ""}, {"2001-01-01", ""}});
                // A lookup list opened and closed leaves the typed date as it was.
                auto* client = qobject_cast<THKWDBReference*>(p->Rows().at(0).First);
                // The list is dropped down and closed again, with events handled after each step
                // and focus returned to the prompt, before the date is read.
                ASSERT_NE(client, nullptr);
                client->DropDownList();
                QCoreApplication::processEvents();
                client->DropDownList();
                QCoreApplication::processEvents();
                p->activateWindow();
                QCoreApplication::processEvents();
                auto* from = qobject_cast<TNullableDateEdit*>(p->Rows().at(1).First);
                ASSERT_NE(from, nullptr);
                EXPECT_EQ(from->Value().date(), QDate(2001, 1, 1));
                // Closing the window while the run waits is refused.
                r->parentWidget()->close();
                // The prompt is modal and still open, so the run is waiting; the refusal is the
                // only message so far.
                EXPECT_EQ(answers.Texts(),
                          QStringList{"Report running - cannot close Reports window at this time"});
                p->resize(540, 200);
                SaveScreenshot(p, "report_filter_prompt");
                // Runs with the client and the end date left blank.
                ClickOn(p->btRunReport);
            },
            &shown);
        ClickOn(r->btRunReport);
    }
    EXPECT_EQ(shown, 1);
    // The run went to the screen, so it left one preview named after the report.
    ASSERT_EQ(r->Previews().size(), 1);
    TReportPreview* preview = r->Previews().first();
    EXPECT_EQ(preview->windowTitle(), "Calls by Client");
    EXPECT_EQ(preview->lbPage->text(), "Page 1 of 1");
    // Zoomed only for the screenshot.
    preview->SetZoom(75);
    SaveScreenshot(preview, "report_preview");
    EXPECT_EQ(Audited("Calls by Client"), 1);

    // Call History takes numbers only.
    Pick(r, "Calls", "Call History");
    // Cleared so the check below sees only this run's messages.
    answers.Clear();
    {
        auto prompt = WhenModalShows<TReportFilter>([&](TReportFilter* p) {
            // The number row is a plain edit whose object name starts with N.
            auto* number = qobject_cast<QLineEdit*>(p->Rows().at(0).First);
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->objectName().at(0), 'N');
            // Twenty digits, more than a 64-bit integer holds, stay in the edit exactly as typed.
            Fill(p, {{"12345678901234567890", ""}});
            EXPECT_EQ(number->text(), "12345678901234567890");
            ClickOn(p->btExit);
        });
        ClickOn(r->btRunReport);
    }
    EXPECT_EQ(Audited("Call History"), 0);  // left with Exit: no run
    EXPECT_EQ(answers.Count(), 0);

    // Closing the window closes its previews.
    QPointer<TReportPreview> open = preview;
    r->parentWidget()->close();
    DeleteClosedWindows();
    EXPECT_TRUE(open.isNull() || !open->isVisible());
}

TEST_P(Reports, PrinterAndMissingFiles) {
    ui::ScriptedAnswerer answers;
    TSReports* r = Open<TSReports>("miReports");
    ASSERT_NE(r, nullptr);
    Pick(r, "Service Level Agreements", "Calls per SLA");
    ClickOn(r->rbPrinter);
    const QString pdf = pdfDir_.filePath("printed.pdf");
    {
        // The printed file is read only after toFile's scope has closed. Pages reports how many
        // pages were printed while toFile existed.
        TReportPrintToFile toFile(pdf);
        // Cancelled: audited, nothing printed.
        {
            // Rejecting the print dialog still counts as a run: it leaves one audit row but no
            // file.
            auto cancel = WhenModalShows<QPrintDialog>([](QPrintDialog* d) { d->reject(); });
            ClickOn(r->btRunReport);
        }
        EXPECT_EQ(Audited("Calls per SLA"), 1);
        EXPECT_FALSE(QFile::exists(pdf));
        {
            // Accepting the dialog prints the report's one page.
            auto print = WhenModalShows<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
            ClickOn(r->btRunReport);
        }
        EXPECT_EQ(toFile.Pages(), 1);
    }
    EXPECT_EQ(Audited("Calls per SLA"), 2);
    EXPECT_TRUE(PdfText(pdf).contains("Calls under SLA 7: 1"));

    // A missing file: the message, no prompt, no audit; a folder stored without
    // its "/" finds no file either.
    QFile::remove(folder_ + "slabalances.qxr");
    // The SLA Balances file has just been deleted; the watcher below counts any prompt that would
    // show.
    Pick(r, "Service Level Agreements", "SLA Balances");
    int prompts = 0;
    {
        auto prompt =
            WhenModalShows<TReportFilter>([](TReportFilter* p) { p->reject(); }, &prompts);
        ClickOn(r->btRunReport);
    }
    // Calls per SLA, whose file is still present, is not found once reps_dir is 'reports'; the
    // second message comes from this run.
    Exec("update qxcontrl set reps_dir = 'reports'");
    Pick(r, "Service Level Agreements", "Calls per SLA");
    ClickOn(r->btRunReport);
    // Neither run showed a prompt or left an audit row, so Calls per SLA stays at its two earlier
    // runs.
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(answers.Texts(), (QStringList{"Report file not found - cannot run report",
                                            "Report file not found - cannot run report"}));
    EXPECT_EQ(Audited("SLA Balances"), 0);
    EXPECT_EQ(Audited("Calls per SLA"), 2);
}

TEST_P(Reports, MaintenanceKeepsGroupsReportsAndFilters) {
    ui::ScriptedAnswerer answers;
    // Set before the window opens; with it set, the window shows Edit Report and Filter Options
    // and hides Browse.
    Exec("update qxcontrl set cr_edit = 'T'");
    TSMaintReps* m = Open<TSMaintReps>("miReportsMaintenance");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowTitle(), "Quenrix! Reports Maintenance");
    m->parentWidget()->resize(640, 520);
    // The first group, CALLS, is current and its three reports are loaded.
    EXPECT_EQ(m->EdGroupCode->text(), "CALLS");
    EXPECT_EQ(m->TReports.RecordCount(), 3);
    EXPECT_TRUE(m->btEditReport->isVisible());
    EXPECT_TRUE(m->btFilterOptions->isVisible());
    EXPECT_FALSE(m->btBrowse->isVisible());
    SaveScreenshot(m->parentWidget(), "reports_maintenance");

    // Edit Report opens the file in the folder, never one outside it.
    QStringList opened;
    // Replaces opening the file outside the client: the path is recorded and success is returned.
    m->OpenFile = [&](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    };
    ClickOn(m->btEditReport);
    // The current report, Call History, opens by its file in the reports folder.
    EXPECT_EQ(opened, QStringList{folder_ + "callhistory.qxr"});
    Exec("update qx_reps set filename = '../quendata.ini' where code = 'CALLHIST'");
    // The file name now leads out of the folder; Refresh and Notify make the window see it before
    // the second click.
    m->TReports.Refresh();
    m->Reports.Notify();
    ClickOn(m->btEditReport);
    // The list still holds one path, so nothing was opened for the second click.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(answers.Texts(),
              QStringList{"Only a report file (.qxr) inside the reports folder can be opened"});

    // Filter options of Calls by Client.
    m->TReports.Locate("code", "CALLSCLI");
    // Makes Calls by Client the current report.
    m->Reports.Notify();
    int shown = 0;
    {
        // The dialog opens with All and Append and with the report's two filter rows, the second
        // of which is a range.
        auto options = WhenModalShows<TReportFilterOpts>(
            [&](TReportFilterOpts* o) {
                EXPECT_EQ(o->windowTitle(), "Calls by Client - Filter Options");
                EXPECT_EQ(o->cbAllAny->currentText(), "All");
                EXPECT_EQ(o->cbReplaceAppend->currentText(), "Append");
                ASSERT_EQ(o->sgFields->rowCount(), 2);
                EXPECT_EQ(o->sgFields->item(1, 1)->text(), "Range of Values");
                // A field dragged in from the list, and once more.
                const auto calls = o->lbTables->findItems("Calls", Qt::MatchExactly);
                ASSERT_EQ(calls.size(), 1);
                o->lbTables->setCurrentItem(calls.first());
                const auto assigned = o->lbFields->findItems("Assigned To", Qt::MatchExactly);
                ASSERT_EQ(assigned.size(), 1);
                o->lbFields->setCurrentItem(assigned.first());
                // The same field is added twice: a drag enters the grid, then the current field's
                // text is dropped. The first pass adds a row, and the second is refused with the
                // message.
                for (int i = 0; i < 2; ++i) {
                    QMimeData mime;
                    mime.setText("Assigned To");
                    const QPoint at = o->sgFields->viewport()->rect().center();
                    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton,
                                          Qt::NoModifier);
                    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                    // The list is the drag's source.
                    QCoreApplication::sendEvent(o->sgFields->viewport(), &enter);
                    o->DropField(o->lbFields->currentItem()->text());
                }
                EXPECT_EQ(answers.Texts().last(), "Field already exists in query");
                ASSERT_EQ(o->sgFields->rowCount(), 3);
                // The date range dragged out.
                o->DropRowOutside(1);
                // Row 1 was the date range; once it is gone, row 1 is Assigned To.
                ASSERT_EQ(o->sgFields->rowCount(), 2);
                // "IS NOT" on Assigned To is stored as flt_cond 'N'.
                o->sgFields->item(1, 2)->setText("IS NOT");
                // Index 1 of All/Any and index 0 of Replace/Append are saved as rf_andor 'O' and
                // rf_whr_ar 'R', as the query below checks.
                o->cbAllAny->setCurrentIndex(1);
                o->cbReplaceAppend->setCurrentIndex(0);
                o->resize(720, 480);
                SaveScreenshot(o, "report_filter_options");
                ClickOn(o->btSave);
            },
            &shown);
        ClickOn(m->btFilterOptions);
    }
    EXPECT_EQ(shown, 1);
    // Two rows remain, the client and Assigned To, and Assigned To is at sequence 2.
    EXPECT_EQ(Count("select count(*) from qx_repfl where repcode = 'CALLSCLI'"), 2);
    EXPECT_EQ(Count("select count(*) from qx_repfl where repcode = 'CALLSCLI' and flt_seq = 2 and "
                    "flt_field = 'Assigned To' and flt_cond = 'N'"),
              1);
    EXPECT_EQ(Count("select count(*) from qx_reps where code = 'CALLSCLI' and rf_andor = 'O' and "
                    "rf_whr_ar = 'R'"),
              1);

    // A new report takes the group's code; while it is edited "Browse" shows
    // and stores a file of the reports folder by its name there, and refuses
    // one outside it.
    ClickOn(m->navReports->Button(snbInsert));
    // The new report takes CALLS, the current group's code.
    EXPECT_EQ(m->TReports.FieldByName("repgr_code").AsString().trimmed(), "CALLS");
    EXPECT_TRUE(m->btBrowse->isVisible());
    EXPECT_FALSE(m->btEditReport->isVisible());
    EXPECT_FALSE(m->btFilterOptions->isVisible());
    // A report file one level above the reports folder, beside the settings file.
    QFile outside(QFileInfo(folder_).dir().absolutePath() + "/../outside.qxr");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    // The outside file is chosen first and then one inside the folder; only the second may be
    // kept.
    for (const QString& chosen :
         {QFileInfo(outside).absoluteFilePath(), folder_ + "callhistory.qxr"}) {
        auto browse = WhenModalShows<QFileDialog>([&](QFileDialog* d) {
            EXPECT_EQ(d->nameFilters(), QStringList{"Report Files (*.qxr)"});
            // The dialog opens in the reports folder. Canonical paths are compared so a trailing
            // "/" does not matter.
            EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(folder_).canonicalPath());
            d->selectFile(chosen);
            if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(chosen);
            static_cast<QDialog*>(d)->accept();
        });
        ClickOn(m->btBrowse);
    }
    EXPECT_TRUE(
        answers.Texts().last().startsWith("The report file must be inside the reports folder"));
    // The accepted file is stored by its bare name.
    EXPECT_EQ(m->EdFileName->text(), "callhistory.qxr");
    // Cancel drops the new report.
    ClickOn(m->navReports->Button(snbCancel));

    // Inserting a group (Insert pressed on the window) empties the report list
    // until it is cancelled; while a report is edited the keys are its own.
    PressKey(m->EdRepDesc, Qt::Key_Insert);
    // Insert on the report description while nothing is edited starts a new group. Escape on the
    // group description cancels it, and the three reports come back.
    EXPECT_EQ(m->TGroups.GetState(), TOEDataSet::dsInsert);
    EXPECT_FALSE(m->Reports.Active());
    PressKey(m->EdGroupDesc, Qt::Key_Escape);
    EXPECT_EQ(m->TGroups.GetState(), TOEDataSet::dsBrowse);
    EXPECT_TRUE(m->Reports.Active());
    EXPECT_EQ(m->TReports.RecordCount(), 3);
    // With a report in edit, the same key inserts no group and the report stays in edit.
    ClickOn(m->navReports->Button(snbEdit));
    PressKey(m->EdRepDesc, Qt::Key_Insert);
    EXPECT_EQ(m->TGroups.GetState(), TOEDataSet::dsBrowse);
    EXPECT_EQ(m->TReports.GetState(), TOEDataSet::dsEdit);
    ClickOn(m->navReports->Button(snbCancel));

    // Deleting a group takes its reports; their filter rows stay.
    m->TGroups.Locate("code", "SLA");
    // Makes SLA the current group.
    m->Groups.Notify();
    // The confirmation the delete asks for is answered with yes.
    answers.Answer(true);
    ClickOn(m->navGroups->Button(snbDelete));
    EXPECT_EQ(Count("select count(*) from qx_repgr where code = 'SLA'"), 0);
    EXPECT_EQ(Count("select count(*) from qx_reps where repgr_code = 'SLA'"), 0);
    // SLABAL's one filter row is still there after its report is gone.
    EXPECT_EQ(Count("select count(*) from qx_repfl where repcode = 'SLABAL'"), 1);
    EXPECT_EQ(m->TGroups.RecordCount(), 2);
}

// Each test runs on SQLite and on Postgres, with the test names taken from NameOf.
INSTANTIATE_TEST_SUITE_P(Kinds, Reports, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
