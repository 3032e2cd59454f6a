// quenmail's main form logged in to a fresh data area, ready for a test or a
// benchmark to drive its passes: a private quendata.ini, the ADMIN login from
// the command line, an attachment folder, and a second connection for
// checking what the agent wrote. The one-minute timer is stopped; tests call
// Timer1Timer() and the passes themselves.
//
//   MailAgentFixture f(Backend::Sqlite);
//   f.AddEmailSystem("SUPPORT", pop.HostAndPort(), "help", "pw");
//   f.Agent().Button1Click();
//   EXPECT_EQ(f.Count("select count(*) from qxcalls"), 1);
#pragma once

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

#include "tests/support/dataarea.h"

class THdbc;
namespace quenmail {
class Tmainscreen;
}

// The process's one QApplication (offscreen in the tests).
QApplication& MailTestApp();

struct EmailSystemRow {
    QString code;
    QString server;  // param1: "host:port"
    QString user;
    QString password;
    QString returnAddress = QStringLiteral("helpdesk@quenrix.test");
    QString incoming = QStringLiteral("T");
    QString headertext;
    QString attachdir;  // empty: the fixture's attachment folder
    QString sysdesc = QStringLiteral("Support Mail");
};

class MailAgentFixture {
public:
    explicit MailAgentFixture(Backend b);
    ~MailAgentFixture();

    // Starts the agent (FormCreate). False when the login or the lock failed.
    bool StartAgent();
    quenmail::Tmainscreen& Agent() { return *agent_; }
    THdbc& Db() { return *db_; }
    TestDataArea& Area() { return area_; }
    QString AttachDir() const { return attach_.path(); }
    QString DataAreaFile() const { return ini_; }

    void AddEmailSystem(const EmailSystemRow& row);
    // Sets settings-row columns (text values) and has the agent read them again.
    void SetSettings(const QVariantMap& columns);
    void AddUser(const QString& code, const QString& email, const QString& emailSystem,
                 const QString& pagerId = QString());
    // Runs a statement with named parameters.
    void Exec(const QString& sql, const QVariantMap& params = QVariantMap());
    QVariant One(const QString& sql, const QVariantMap& params = QVariantMap());
    qint64 Count(const QString& sql, const QVariantMap& params = QVariantMap());
    QStringList LogLines();

private:
    TestDataArea area_;
    QTemporaryDir dir_;
    QTemporaryDir attach_;
    QString ini_;
    std::unique_ptr<THdbc> db_;
    std::unique_ptr<quenmail::Tmainscreen> agent_;
};
