#include "agents/escalation/agentclose.h"

#include <QDateTime>

#include "framework/callroutines.h"
#include "framework/clock.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"

namespace qxescal {

// TODO: use the shared close routine
void CloseCallByAgent(THdbc& db, const TSqlDialect& /*dialect*/, qint64 callNumber,
                      const QString& resolution, const QDateTime& moment, const QString& user) {
    const QDateTime closed(moment.date(), QTime(moment.time().hour(), moment.time().minute()));
    TTransaction transaction(db, TTransaction::kJoinOpen);
    // Only an open call is closed, so a second close never charges twice.
    const long changed =
        Exec(db,
             QStringLiteral("update qxcalls set stat = 'C', probresl = :resolution, "
                            "dateclose = :closed "
                            "where callnumber = :call and rtrim(stat) = 'O'"),
             {{QStringLiteral("resolution"), resolution},
              {QStringLiteral("closed"), closed},
              {QStringLiteral("call"), callNumber}});
    if (changed != 1) throw ECallNotOpen::ForCall(callNumber);
    TClock clock;
    clock.Set(closed);
    AddCallAction(QStringLiteral("CLOSE"), user, user, double(callNumber),
                  QStringLiteral("Call Closed by Escalation Agent"), db, nullptr, clock);
    UpdateSlaBalance(QStringLiteral("ADD"), db, double(callNumber), 0);
    transaction.Commit();
}

}  // namespace qxescal
