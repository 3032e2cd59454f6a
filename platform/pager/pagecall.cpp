/*
 * Makes one paging call in order: port, modem set-up, dial, TAP log-on, one TAP block per message
 * piece, log-off, hang-up. A failure before the call connects returns at once, and TPagerLine's
 * destructor closes the port. Once DialService succeeds, HangUp always follows, whatever the TAP
 * steps returned. All steps share one deadline.
 */
#include "platform/pager/pagecall.h"

#include "platform/pager/modem.h"
#include "platform/pager/pagerequest.h"
#include "platform/pager/tapblock.h"
#include "platform/pager/tapsession.h"

namespace pager {

TPageOutcome SendPage(const TPageRequest& request) {
    TPagerLine line;
    if (!line.Open(request.device, request.baud, request.parity))
        return TPageOutcome::Failed(PageStatus::PortNotOpened,
                                    QStringLiteral("Cannot open the pager port %1: %2")
                                        .arg(request.port, line.ErrorText()));
    // The overall deadline starts counting here, once the port is open.
    const QDeadlineTimer limit(qint64(request.timeLimitSeconds) * 1000);

    TPageOutcome outcome = InitialiseModem(line, request.modemInit, limit);
    if (!outcome.Ok()) return outcome;
    outcome = DialService(line, request.modemDial, request.number, limit);
    if (!outcome.Ok()) return outcome;

    TTapSession tap(line, limit);
    outcome = tap.LogOn(request.password);
    if (outcome.Ok()) {
        const QList<QByteArray> pieces = SplitForBlocks(request.pagerId, request.message);
        for (qsizetype i = 0; i < pieces.size() && outcome.Ok(); ++i) {
            outcome = tap.Send(TapBlock(request.pagerId, pieces[i]));
            // Parts are counted from 1, so a failure on the second of three pieces ends with
            // "(part 2 of 3)".
            if (!outcome.Ok() && pieces.size() > 1)
                outcome.text += QStringLiteral(" (part %1 of %2)").arg(i + 1).arg(pieces.size());
        }
    }
    // This is reached after a failed log-on or send as well, so a session still open is logged off
    // before the hang-up.
    if (tap.InSession()) tap.LogOff();
    HangUp(line, tap.CarrierGone());
    return outcome.Ok() ? TPageOutcome{PageStatus::Sent, QStringLiteral("Page sent")} : outcome;
}

}  // namespace pager
