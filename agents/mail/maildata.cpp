#include "agents/mail/maildata.h"

#include <cstdio>

#include "agents/mail/agentclock.h"
#include "framework/counters.h"
#include "framework/hkw_lib.h"
#include "framework/sqldialect.h"
#include "platform/odbc/errors.h"

namespace quenmail {

Tdata::Tdata(const TLoginState& login, const TAgentClock& clock)
    : TEmailSystems(&Hdbc1),
      TChktable(&Hdbc1),
      TEmailOutQueue(&Hdbc1),
      TSystemParams(&Hdbc1),
      login_(login),
      clock_(clock) {}

void Tdata::AfterConnect() {
    TSystemParams.SetSQL(QStringLiteral("select * from qxcontrl"));
    TSystemParams.Open();
    TEmailSystems.SetSQL(QStringLiteral("select * from qx_email order by code"));
    TEmailSystems.Open();
    TEmailOutQueue.SetUpdateTarget(QStringLiteral("qxoutmes"), {QStringLiteral("msgnum")});
}

void Tdata::LogEvent(const QString& text) {
    const QString line = text.left(80);
    try {
        THstmt s(Hdbc1);
        s.SetSQL(QStringLiteral(
                     "INSERT INTO QXSYSLOG (LGDATETIME,LGUSER,LGEVENT) VALUES (%1,:user,:text)")
                     .arg(SqlTimestampLiteral(clock_.Now())));
        s.ParamByName(QStringLiteral("user")) = login_.UserCode;
        s.ParamByName(QStringLiteral("text")) = line;
        s.Execute();
    } catch (const std::exception& e) {
        const QString why = dynamic_cast<const EOdbcError*>(&e)
                                ? static_cast<const EOdbcError&>(e).Message()
                                : QString::fromUtf8(e.what());
        std::fprintf(stderr, "quenmail: %s (not logged: %s)\n", line.toLocal8Bit().constData(),
                     why.toLocal8Bit().constData());
    }
}

qint64 Tdata::NextSerialNo(const QString& columnName) {
    return TakeCounter(Hdbc1, TSqlDialect::ForKind(DatabaseKind()), columnName.toLower());
}

}  // namespace quenmail
