/*
 * Binds the agent's data sets to its connection Hdbc1, opens the settings and e-mail system
 * queries once connected, and takes settings-row counters through the connected database's SQL
 * dialect.
 */
#include "agents/mail/maildata.h"

#include "framework/sql/counters.h"
#include "framework/sql/sqldialect.h"

namespace quenmail {

Tdata::Tdata(const TLoginState& login, const TClock& clock)
    : TAgentData(login, clock, QStringLiteral("quenmail")),
      TEmailSystems(&Hdbc1),
      TChktable(&Hdbc1),
      TEmailOutQueue(&Hdbc1),
      TSystemParams(&Hdbc1) {}

void Tdata::AfterConnect() {
    TSystemParams.SetSQL(QStringLiteral("select * from qxcontrl"));
    TSystemParams.Open();
    TEmailSystems.SetSQL(QStringLiteral("select * from qx_email order by code"));
    TEmailSystems.Open();
    // The queue gets no query here; its edited rows are written back to qxoutmes keyed by msgnum.
    TEmailOutQueue.SetUpdateTarget(QStringLiteral("qxoutmes"), {QStringLiteral("msgnum")});
}

qint64 Tdata::NextSerialNo(const QString& columnName) {
    // The column name is lowered, so "L_CALLNO" and "l_callno" take the same counter.
    return TakeCounter(Hdbc1, TSqlDialect::ForKind(DatabaseKind()), columnName.toLower());
}

}  // namespace quenmail
