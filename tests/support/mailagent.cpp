#include "tests/support/mailagent.h"

#include <QFile>
#include <QTimer>

#include "agents/mail/mainscreen.h"
#include "framework/login/widgets/splashform.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"

QApplication& MailTestApp() { return TestApplication(); }

MailAgentFixture::MailAgentFixture(Backend b) : area_(b) {
    MailTestApp();
    ini_ = dir_.filePath(QStringLiteral("quendata.ini"));
    QFile f(ini_);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("QxMailTest;Main;%1\n").arg(area_.Kind()).toUtf8());
    f.close();
    db_ = area_.Connect();
    agent_ = std::make_unique<quenmail::Tmainscreen>();
    agent_->DataAreaFile = ini_;
    agent_->Arguments = {QStringLiteral("Main"), QStringLiteral("ADMIN"), area_.AdminPassword()};
    agent_->ConnectStringOverride = area_.ConnectString();
}

MailAgentFixture::~MailAgentFixture() { agent_.reset(); }

bool MailAgentFixture::StartAgent() {
    TSplashForm::ConnectionMade = false;
    const bool ok = agent_->FormCreate();
    agent_->Timer1->stop();
    return ok;
}

void MailAgentFixture::Exec(const QString& sql, const QVariantMap& params) {
    ExecWith(*db_, sql, params);
}

QVariant MailAgentFixture::One(const QString& sql, const QVariantMap& params) {
    THstmt s(*db_);
    s.SetSQL(sql);
    for (auto it = params.begin(); it != params.end(); ++it) s.ParamByName(it.key()) = it.value();
    s.Execute();
    return s.Fetch() ? s.Column(0) : QVariant();
}

qint64 MailAgentFixture::Count(const QString& sql, const QVariantMap& params) {
    return One(sql, params).toLongLong();
}

QStringList MailAgentFixture::LogLines() {
    THstmt s(*db_);
    s.SetSQL(QStringLiteral("select lgevent from qxsyslog order by lgdatetime"));
    s.Execute();
    QStringList out;
    while (s.Fetch()) out << s.Column(0).toString();
    return out;
}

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

void MailAgentFixture::SetSettings(const QVariantMap& columns) {
    for (auto it = columns.begin(); it != columns.end(); ++it)
        Exec(QStringLiteral("update qxcontrl set %1 = :v").arg(it.key()),
             {{QStringLiteral("v"), it.value()}});
    if (agent_->Data()) agent_->ReadParams();
}

void MailAgentFixture::AddUser(const QString& code, const QString& email,
                               const QString& emailSystem, const QString& pagerId) {
    SeedUser(*db_, code)
        .Password(QStringLiteral("pw"))
        .Columns({{QStringLiteral("sname"), QStringLiteral("User")},
                  {QStringLiteral("firstname"), code},
                  {QStringLiteral("isadmin"), QStringLiteral("F")},
                  {QStringLiteral("email"), email},
                  {QStringLiteral("email_sys"), emailSystem},
                  {QStringLiteral("pg_unit"), pagerId.isEmpty() ? QVariant() : QVariant(pagerId)}})
        .Insert();
}
