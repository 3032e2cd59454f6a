// Closing a call from the escalation agent, without a window: the close of
// the Close Call dialog with the agent's comment, no closure mail and no
// knowledge-base rows.
//
//   CloseCallByAgent(db, 1042, action.Param2, clock.Now(), "ADMIN");
#pragma once

#include <QString>
#include <stdexcept>

class QDateTime;
class THdbc;

namespace qxescal {

// A call the agent was to change is no longer open (a user closed it after
// the agent selected it).
class ECallNotOpen : public std::runtime_error {
public:
    explicit ECallNotOpen(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    // "Call <n> is not open - it may already have been closed"
    static ECallNotOpen ForCall(qint64 callNumber) {
        return ECallNotOpen(QStringLiteral("Call %1 is not open - it may already have been closed")
                                .arg(callNumber));
    }
    QString Message() const { return message_; }

private:
    QString message_;
};

// Sets the call closed with the resolution at `moment` (to the minute),
// writes "CLOSE" "Call Closed by Escalation Agent" for the user and charges
// the call's SLAs once. All in one transaction, or in the caller's when one
// is open. A call that is not open is refused with ECallNotOpen and nothing
// is written.
void CloseCallByAgent(THdbc& db, qint64 callNumber, const QString& resolution,
                      const QDateTime& moment, const QString& user);

}  // namespace qxescal
