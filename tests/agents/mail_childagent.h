// A pass of the e-mail agent run by a child process on its own connection
// to a fixture's data area, so that a test can kill it with SIGKILL at a
// chosen moment (from a hook of the pass) and look at what it left.
//
//   const int signal = RunInChildAgent(f, [](quenmail::Tdata& data, quenmail::TPassReport& report,
//                                            const TClock& clock) {
//       quenmail::TIncomingMail incoming(data, report, clock);
//       incoming.BeforeGroupCommit = [] { ::raise(SIGKILL); };
//       incoming.Run();
//   });
//   EXPECT_EQ(signal, SIGKILL);
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "agents/mail/maildata.h"
#include "agents/mail/passreport.h"
#include "framework/app/clock.h"
#include "framework/login/loginstate.h"
#include "tests/support/mailagent.h"

class SilentPassReport : public quenmail::TPassReport {
public:
    void ShowStatus(const QString&) override {}
    void Log(const QString&) override {}
    void CountReadError() override {}
    void CountWriteError() override {}
    void CountCallOpened() override {}
    void CountEmailSent() override {}
    void CountPagerSent() override {}
};

// The signal that ended the child; -1 when it ended by itself.
inline int RunInChildAgent(
    MailAgentFixture& f,
    const std::function<void(quenmail::Tdata&, quenmail::TPassReport&, const TClock&)>& pass) {
    const pid_t child = ::fork();
    if (child == 0) {
        TLoginState login;
        login.DatabaseKind = f.Area().Kind();
        login.UserCode = QStringLiteral("ADMIN");
        TClock clock;
        quenmail::Tdata data(login, clock);
        data.ConnectStringOverride = f.Area().ConnectString();
        data.Open(QString(), login.DatabaseKind, login.UserCode, f.Area().AdminPassword());
        SilentPassReport report;
        pass(data, report, clock);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}
