// quenrix keeps running when a timer or a command fails: the error is shown
// with the driver's message; a lost connection is reported once and the
// program still exits cleanly.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "client/main/qxdata.h"
#include "client/main/widgets/mainscreen.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/userinput.h"
#include "tests/support/waiting.h"

namespace {

class HandlerGuard : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { session_.AddUser("JANE", "pw"); }
    // JANE logged in, her main window on the screen.
    std::unique_ptr<TMainScreen> LogIn() { return session_.LogIn("JANE", "pw"); }
    THdbc& Db() { return session_.Db(); }

    ClientSession session_{GetParam()};
};

TEST_P(HandlerGuard, AFailingTickOrToggleIsShownAndTheProgramGoesOn) {
    ui::ScriptedAnswerer answers;
    auto w = LogIn();
    ASSERT_TRUE(w->LoginOK) << answers.Texts().join('|').toStdString();

    // The settings row cannot be read: the tick says why and the program stays.
    Db().ExecSQL("alter table qxcontrl rename to qxcontrl_away");
    TimerRunsOut(w->SysAvailTimer);
    ASSERT_EQ(answers.Count(ui::Kind::Error), 1);
    EXPECT_TRUE(answers.Texts().first().contains("qxcontrl", Qt::CaseInsensitive))
        << answers.Texts().first().toStdString();
    EXPECT_TRUE(w->isVisible());

    // The calls cannot be counted: the change is stored, the failing status
    // refresh is shown, and the command still works the next time.
    Db().ExecSQL("alter table qxcalls rename to qxcalls_away");
    answers.Clear();
    ChooseMenuItem(w.get(), "miAcceptToggle");
    ASSERT_EQ(answers.Count(), 2) << answers.Texts().join('|').toStdString();
    EXPECT_EQ(answers.Texts().first(), "Make yourself unavailable for calls?");
    EXPECT_TRUE(answers.Texts().last().contains("qxcalls", Qt::CaseInsensitive))
        << answers.Texts().last().toStdString();
    EXPECT_EQ(SelectValue(Db(), "select acptcalls from qxusers where code = 'JANE'").toString(),
              "F");
    Db().ExecSQL("alter table qxcalls_away rename to qxcalls");
    answers.Clear();
    ChooseMenuItem(w.get(), "miAcceptToggle");
    EXPECT_EQ(answers.Texts(), QStringList{"Make yourself available for calls?"});
    EXPECT_EQ(SelectValue(Db(), "select acptcalls from qxusers where code = 'JANE'").toString(),
              "T");
    EXPECT_EQ(w->StatusPanel1->text(), "You are accepting calls");
    EXPECT_TRUE(w->isVisible());

    ChooseMenuItem(w.get(), "miExit");
    EXPECT_FALSE(w->isVisible());
    Db().ExecSQL("alter table qxcontrl_away rename to qxcontrl");
}

TEST_P(HandlerGuard, ALostConnectionIsReportedOnceAndTheProgramStillExits) {
    if (GetParam() != Backend::Postgres) GTEST_SKIP() << "a server connection only";
    ui::ScriptedAnswerer answers;
    auto w = LogIn();
    ASSERT_TRUE(w->LoginOK) << answers.Texts().join('|').toStdString();
    const QVariant pid = SelectValue(Data->Hdbc1, "select pg_backend_pid()");
    ASSERT_TRUE(
        SelectValue(Db(), "select pg_terminate_backend(cast(:pid as integer))", {{"pid", pid}})
            .toBool());
    WaitUntil([&] {  // the server ends it a moment later
        return SelectValue(Db(), "select count(*) from pg_stat_activity where pid = :pid",
                           {{"pid", pid}})
                   .toInt() == 0;
    });

    TimerRunsOut(w->SysAvailTimer);
    ASSERT_EQ(answers.Count(ui::Kind::Error), 1);
    const QString message = answers.Texts().first();
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(w->isVisible());

    // Once is enough: the next command and the exit say nothing more.
    ChooseMenuItem(w.get(), "miAcceptToggle");
    EXPECT_EQ(answers.Texts(), QStringList{message});
    ChooseMenuItem(w.get(), "miExit");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(answers.Texts(), QStringList{message});
}

INSTANTIATE_TEST_SUITE_P(Backends, HandlerGuard,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
