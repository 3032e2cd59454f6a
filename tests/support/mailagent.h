// quenmail's main form logged in to a fresh data area (AgentFixture), ready
// for a test or a benchmark to drive its passes, with an attachment folder.
// The one-minute timer is stopped; tests call Timer1Timer() and the passes
// themselves.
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

#include "tests/support/agentfixture.h"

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

class MailAgentFixture : public AgentFixture {
public:
    explicit MailAgentFixture(Backend b);

    quenmail::Tmainscreen& Agent();
    QString AttachDir() const { return attach_.path(); }

    void AddEmailSystem(const EmailSystemRow& row);
    // Sets settings-row columns (text values) and has the agent read them again.
    void SetSettings(const QVariantMap& columns);
    void AddUser(const QString& code, const QString& email, const QString& emailSystem,
                 const QString& pagerId = QString());
    qint64 Count(const QString& sql, const QVariantMap& params = QVariantMap());
    QStringList LogLines();

private:
    QTemporaryDir attach_;
};
