#include "agents/escalation/agentclose.h"

#include <QDateTime>

#include "framework/calls/callclosing.h"

namespace qxescal {

void CloseCallByAgent(THdbc& db, qint64 callNumber, const QString& resolution,
                      const QDateTime& moment, const QString& user) {
    TCloseCallRequest request;
    request.CallNumber = double(callNumber);
    request.UserCode = user;
    request.Resolution = resolution;
    request.AllowBlankResolution = true;
    request.DateClose = moment;
    request.ActionMoment = moment;
    request.ActionComment = QStringLiteral("Call Closed by Escalation Agent");
    try {
        CloseCall(db, request);
    } catch (const ECloseCall& e) {
        // A call closed (or removed) since the agent selected it is skipped;
        // a refused input is an error of the action.
        if (e.Part() == ECloseCall::TPart::Call) throw ECallNotOpen(e.Message());
        throw;
    }
}

}  // namespace qxescal
