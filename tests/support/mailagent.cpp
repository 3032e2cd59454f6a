/*
 * Runs quenmail's main screen over a test database and seeds the rows its mail passes read: email
 * systems in qx_email, settings in qxcontrl and users through SeedUser. Every statement goes
 * through the base fixture's Exec, One and Db.
 */
#include "tests/support/mailagent.h"

#include "agents/mail/mainscreen.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"

QApplication& MailTestApp() { return TestApplication(); }

MailAgentFixture::MailAgentFixture(Backend b)
    : AgentFixture(b, QStringLiteral("QxMailTest"),
                   [] { return std::make_unique<quenmail::Tmainscreen>(); }) {}

quenmail::Tmainscreen& MailAgentFixture::Agent() {
    // The cast holds because the constructor's factory builds a Tmainscreen as the fixture's
    // window.
    return static_cast<quenmail::Tmainscreen&>(Window());
}

// Reads One's value as a 64-bit integer, so a select count(*) over three rows gives 3.
qint64 MailAgentFixture::Count(const QString& sql, const QVariantMap& params) {
    return One(sql, params).toLongLong();
}

QStringList MailAgentFixture::LogLines() {
    THstmt s(Db());
    s.SetSQL(QStringLiteral("select lgevent from qxsyslog order by lgdatetime"));
    s.Execute();
    QStringList out;
    while (s.Fetch()) out << s.Column(0).toString();
    return out;
}

// Outgoing mail is always on, and new calls default to ADMIN as opener and assignee, major
// HARDWARE, minor PC and severity LOW; an empty attachdir falls back to AttachDir().
void MailAgentFixture::AddEmailSystem(const EmailSystemRow& row) {
    Exec(QStringLiteral("insert into qx_email (code, sysdesc, userid, password, param1, param3, "
                        "doincoming, dooutgoing, "
                        "headertext, def_openby, def_assign, def_major, def_minor, def_sever, "
                        "attachdir) values "
                        "(:code, :desc, :user, :pw, :server, :ret, :inc, 'T', :head, 'ADMIN', "
                        "'ADMIN', 'HARDWARE', 'PC', "
                        "'LOW', :dir)"),
         {{QStringLiteral("code"), row.code},
          {QStringLiteral("desc"), row.sysdesc},
          {QStringLiteral("user"), row.user},
          {QStringLiteral("pw"), row.password},
          {QStringLiteral("server"), row.server},
          {QStringLiteral("ret"), row.returnAddress},
          {QStringLiteral("inc"), row.incoming},
          {QStringLiteral("head"), row.headertext},
          {QStringLiteral("dir"), row.attachdir.isEmpty() ? AttachDir() : row.attachdir}});
}

// Each key is spliced in as a column name and only its value is bound; with no where clause, every
// qxcontrl row changes.
void MailAgentFixture::SetSettings(const QVariantMap& columns) {
    for (auto it = columns.begin(); it != columns.end(); ++it)
        Exec(QStringLiteral("update qxcontrl set %1 = :v").arg(it.key()),
             {{QStringLiteral("v"), it.value()}});
    // The agent rereads its parameters only once it has data; before that, the new values are just
    // stored.
    if (Agent().Data()) Agent().ReadParams();
}

void MailAgentFixture::AddUser(const QString& code, const QString& email,
                               const QString& emailSystem, const QString& pagerId) {
    // Every user seeded here gets password pw, surname User and its code as first name, and is not
    // an admin; an empty pagerId stores a null pg_unit.
    SeedUser(Db(), code)
        .Password(QStringLiteral("pw"))
        .Columns({{QStringLiteral("sname"), QStringLiteral("User")},
                  {QStringLiteral("firstname"), code},
                  {QStringLiteral("isadmin"), QStringLiteral("F")},
                  {QStringLiteral("email"), email},
                  {QStringLiteral("email_sys"), emailSystem},
                  {QStringLiteral("pg_unit"), pagerId.isEmpty() ? QVariant() : QVariant(pagerId)}})
        .Insert();
}
