// The agents under test, in process and as installed.
//
// AgentFixture: an agent's main form logged in to a fresh data area, the
// base of each agent's own fixture: a private quendata.ini that lists the
// area as "Main", the ADMIN login from the command line, and a second connection to
// write what the agent is to find and to check what it wrote. StartAgent()
// runs the form's start with its one-minute timer stopped (tests call
// Timer1Timer).
//
//   class MailAgentFixture : public AgentFixture {
//   public:
//       explicit MailAgentFixture(Backend b)
//           : AgentFixture(b, "QxMailTest", [] { return std::make_unique<Tmainscreen>(); }) {}
//       Tmainscreen& Agent() { return static_cast<Tmainscreen&>(Window()); }
//   };
//
// HeadlessAgent: an agent program as installed (InstalledProgram) and run
// where there is no display.
//
//   HeadlessAgent q(Backend::Sqlite, "qxescal", "QxEscalProc");
//   auto run = q.Start({"Main", "ADMIN", q.Area().AdminPassword()});
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>

#include "tests/support/dataarea.h"
#include "tests/support/installation.h"

class TAgentWindow;
class THdbc;

class AgentFixture {
public:
    virtual ~AgentFixture();
    AgentFixture(const AgentFixture&) = delete;
    AgentFixture& operator=(const AgentFixture&) = delete;

    // Starts the agent (FormCreate). False when the login or the lock failed.
    bool StartAgent();
    THdbc& Db() { return *db_; }
    TestDataArea& Area() { return area_; }
    QString DataAreaFile() const { return ini_; }

    // Runs a statement with named parameters.
    void Exec(const QString& sql, const QVariantMap& params = QVariantMap());
    // The first column of the first row; null without a row.
    QVariant One(const QString& sql, const QVariantMap& params = QVariantMap());

protected:
    // `dsn` names the data source in quendata.ini (the connect string takes
    // its place); `make` makes the agent's form once the application is up.
    AgentFixture(Backend b, const QString& dsn,
                 const std::function<std::unique_ptr<TAgentWindow>()>& make);
    TAgentWindow& Window() const { return *agent_; }

private:
    TestDataArea area_;
    QTemporaryDir dir_;
    QString ini_;
    std::unique_ptr<THdbc> db_;
    std::unique_ptr<TAgentWindow> agent_;
};

class HeadlessAgent : public InstalledProgram {
public:
    HeadlessAgent(Backend b, const QString& program, const QString& dsnPrefix);
};
