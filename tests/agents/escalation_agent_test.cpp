// qxescal as a program: its statistics window, and the installed program
// run headless (counters reset at its start, one agent per data area, a
// refused login ends it, the password is not left in its command line).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QThread>

#include "agents/shell/lednumber.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/agents/escalation_fixture.h"
#include "tests/support/agentfixture.h"
#include "tests/support/seeds.h"

namespace {

TEST(EscalationWindow, ShowsItsCountersAndIsPictured) {
    ui::ScriptedAnswerer answers;
    EscalationFixture f(Backend::Sqlite);
    f.AddCondition("EVERY", 1, "T", "callnumber < 0");
    ASSERT_TRUE(f.StartAgent());
    qxescal::Tmainscreen& w = f.Agent();
    EXPECT_EQ(w.windowTitle(), "Quenrix! Escalation Agent");
    EXPECT_FALSE(w.isVisible());  // hidden at start
    EXPECT_EQ(w.GroupBox1->title(), "Activity");
    QStringList labels;
    for (const QLabel* l : w.GroupBox1->findChildren<QLabel*>()) labels << l->text();
    EXPECT_EQ(labels, (QStringList{"Number of Conditions Checked",
                                   "Number of Email requests generated", "Number of Calls Closed",
                                   "Number of Call Priority Changes", "Number of Call Data Changes",
                                   "Number of errors (see audit log for details)"}));
    for (const char* led : {"VrUptime", "VrCondChecked", "VrOutMail", "VrCallsClosed",
                            "VrPriorityEscal", "VrDataChanges", "VrNumErrors"})
        EXPECT_NE(w.findChild<TLedNumber*>(led), nullptr) << led;
    QStringList menu;
    for (const QAction* a : w.PopupMenu1->actions()) menu << a->text();
    EXPECT_EQ(menu, (QStringList{"Quenrix! Escalation Agent Statistics",
                                 "Quit Quenrix! Escalation Agent"}));
    EXPECT_EQ(w.Button2->text(), "OK");
    EXPECT_EQ(w.Button5->text(), "Quit");

    for (int i = 0; i < 3; ++i) w.Timer1Timer();
    w.Restore1Click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.VrUptime->Value(), 3);
    EXPECT_EQ(w.VrCondChecked->Value(), 3);
    QDir().mkpath(QStringLiteral(QX_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(w.grab().save(QStringLiteral(QX_BINARY_DIR "/screenshots/escalation_window.png")));
    w.Button2->click();  // OK hides the window
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(answers.Count(), 0);
}

// qxescal as installed: its own copy in <dir>/bin, the data-area file in
// <dir>, a data area reached through a DSN, no display.
class InstalledEscalation : public HeadlessAgent {
public:
    explicit InstalledEscalation(Backend b) : HeadlessAgent(b, "qxescal", "QxEscalProc") {}
    QVariant One(const QString& sql, const QVariantMap& params = QVariantMap()) {
        return SelectValue(Db(), sql, params);
    }
    void Exec(const QString& sql) { ExecWith(Db(), sql, {}); }
};

class EscalationProcess : public ::testing::TestWithParam<Backend> {};

TEST_P(EscalationProcess, RunsHeadlessAloneAndHidesItsPassword) {
    InstalledEscalation installed(GetParam());
    installed.Exec(
        "insert into qx_cond (code, check_mins, cur_mins, sqloveride) values "
        "('LATER', 60, 7, 'F')");
    const QStringList args = {"Main", "ADMIN", installed.Area().AdminPassword()};

    // A refused login ends the program.
    auto wrong = installed.Start({"Main", "ADMIN", "not the password"});
    ASSERT_TRUE(wrong->waitForFinished(30000));
    EXPECT_EQ(wrong->exitCode(), 1);
    EXPECT_EQ(installed.One("select cur_mins from qx_cond").toInt(), 7);

    // The agent is up once it has set the counters to zero.
    auto first = installed.Start(args);
    QElapsedTimer t;
    t.start();
    while (installed.One("select cur_mins from qx_cond").toInt() != 0 && t.elapsed() < 30000) {
        ASSERT_EQ(first->state(), QProcess::Running) << first->readAll().toStdString();
        QThread::msleep(50);
    }
    ASSERT_EQ(installed.One("select cur_mins from qx_cond").toInt(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(first->processId()));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    EXPECT_FALSE(cmdline.readAll().contains(installed.Area().AdminPassword().toUtf8()));

    // A second agent on the same data area logs and ends; the counters stay.
    installed.Exec("update qx_cond set cur_mins = 3");
    auto second = installed.Start(args);
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_EQ(installed
                  .One("select count(*) from qxsyslog where lgevent = :t",
                       {{"t", "Escalation agent is already running for this data area"}})
                  .toInt(),
              1);
    EXPECT_EQ(installed.One("select cur_mins from qx_cond").toInt(), 3);
    EXPECT_EQ(first->state(), QProcess::Running);
    first->kill();
    first->waitForFinished(10000);
}

INSTANTIATE_TEST_SUITE_P(Backends, EscalationProcess,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
