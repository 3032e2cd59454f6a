/*
 * Runs the TAP dialogue over a TPagerLine once the modem has connected. LogOn, Send and LogOff
 * each write, then loop on NextReply, which reads lines until one carries a protocol reply, under
 * a deadline capped by limit_ except in LogOff. Failure turns a bad reply into an outcome and
 * clears inSession_, so LogOff is skipped after a silent, hung-up or vanished terminal;
 * carrierGone_ records a NO CARRIER for the caller's hang-up.
 */
#include "platform/pager/tapsession.h"

#include "platform/pager/pagerline.h"
#include "platform/pager/tapcodes.h"

namespace pager {

namespace {

constexpr int kIdPromptMs = 2000;
constexpr int kIdPromptTries = 3;
constexpr int kLogOnTries = 3;
constexpr int kResends = 3;
constexpr int kReplyMs = 10000;

}  // namespace

// Lines without a reply, such as the terminal's numbered messages, are skipped and the next is
// read against the same deadline, so chatter cannot extend the wait.
TTapSession::Reply TTapSession::NextReply(const QDeadlineTimer& until) {
    QByteArray text;
    for (;;) {
        switch (line_.ReadLine(text, until)) {
            case LineRead::TimedOut:
                return Reply::TimedOut;
            case LineRead::Lost:
                return Reply::Lost;
            case LineRead::Done:
                break;
        }
        // The modem's own report that the call dropped; remembered so the failure text and the
        // hang-up know the peer is gone.
        if (text == "NO CARRIER") {
            carrierGone_ = true;
            return Reply::Lost;
        }
        // A reply is a control character ending a line; other lines are the
        // terminal's numbered messages.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == tap::kAck) return Reply::Ack;
            if (c == tap::kNak) return Reply::Nak;
            if (c == tap::kRs) return Reply::Refused;
            if (c == tap::kEsc && i + 1 < text.size()) {
                if (text[i + 1] == tap::kEot) return Reply::Disconnect;
                if (text.mid(i + 1, 2) == "[p") return Reply::GoAhead;
            }
        }
    }
}

TPageOutcome TTapSession::Failure(Reply reply, const QString& silentText) {
    // A silent, departed or vanished terminal is not logged off: the call is
    // simply hung up.
    inSession_ = false;
    switch (reply) {
        case Reply::TimedOut:
            return TPageOutcome::Failed(PageStatus::TerminalSilent, silentText);
        case Reply::Disconnect:
            return TPageOutcome::Failed(PageStatus::TerminalHungUp,
                                        QStringLiteral("The paging terminal ended the call"));
        // Lost, and any other reply passed in, counts as the line lost; the text depends on
        // whether the modem reported NO CARRIER.
        default:
            return TPageOutcome::Failed(
                PageStatus::LineLost,
                carrierGone_ ? QStringLiteral("Lost the connection to the paging service")
                             : QStringLiteral("Lost the line to the modem"));
    }
}

TPageOutcome TTapSession::LogOn(const QByteArray& password) {
    LineRead prompt = LineRead::TimedOut;
    // Each try sends a CR and waits up to 2 seconds; the loop ends early on "ID=", on a lost line,
    // or once the whole limit has run out.
    for (int i = 0; i < kIdPromptTries && prompt == LineRead::TimedOut && !limit_.hasExpired();
         ++i) {
        if (!line_.Write(QByteArray(1, tap::kCr))) return Failure(Reply::Lost, {});
        prompt = line_.WaitFor(QByteArrayLiteral("ID="), StepDeadline(kIdPromptMs, limit_));
    }
    if (prompt == LineRead::Lost) return Failure(Reply::Lost, {});
    if (prompt != LineRead::Done)
        return TPageOutcome::Failed(PageStatus::TerminalSilent,
                                    QStringLiteral("No answer from the paging terminal"));

    const QByteArray logOn = QByteArray(1, tap::kEsc) + "PG1" + password + tap::kCr;
    for (int attempt = 1;; ++attempt) {
        // Drops what is left from before, such as the rest after "ID=" or a previous try's reply,
        // so an old NAK is not taken for this try's answer.
        line_.Discard();
        if (!line_.Write(logOn)) return Failure(Reply::Lost, {});
        const QDeadlineTimer until = StepDeadline(kReplyMs, limit_);
        Reply reply;
        do {
            reply = NextReply(until);
        } while (reply == Reply::GoAhead);
        if (reply == Reply::Ack) break;
        // A NAK on attempts 1 and 2 resends; the third NAK counts as a refusal, as do RS and ESC
        // EOT.
        if (reply == Reply::Nak && attempt < kLogOnTries) continue;
        if (reply == Reply::Nak || reply == Reply::Refused || reply == Reply::Disconnect)
            return TPageOutcome::Failed(PageStatus::LoginRefused,
                                        QStringLiteral("The paging terminal refused the log-on"));
        return Failure(reply, QStringLiteral("No answer from the paging terminal to the log-on"));
    }

    const QDeadlineTimer until = StepDeadline(kReplyMs, limit_);
    Reply reply;
    do {
        reply = NextReply(until);
    } while (reply == Reply::Ack || reply == Reply::Nak || reply == Reply::Refused);
    if (reply != Reply::GoAhead)
        return Failure(reply, QStringLiteral("The paging terminal did not give the go-ahead"));
    inSession_ = true;
    return {};
}

TPageOutcome TTapSession::Send(const QByteArray& block) {
    for (int sent = 0;; ++sent) {
        if (!line_.Write(block)) return Failure(Reply::Lost, {});
        // The block may still be on its way: at slow speeds that takes seconds.
        const QDeadlineTimer until =
            StepDeadline(kReplyMs + line_.TransmitMs(block.size()), limit_);
        Reply reply;
        do {
            reply = NextReply(until);
        } while (reply == Reply::GoAhead);
        switch (reply) {
            case Reply::Ack:
                return {};
            case Reply::Nak:
                // sent counts the sends before this one, so a block goes out at most four times:
                // the first send and three resends.
                if (sent < kResends) continue;
                return TPageOutcome::Failed(
                    PageStatus::PageRefused,
                    QStringLiteral("The paging terminal kept asking for the page again"));
            // A refused page leaves inSession_ set, unlike the silent or hung-up cases, so the
            // caller still logs off.
            case Reply::Refused:
                return TPageOutcome::Failed(PageStatus::PageRefused,
                                            QStringLiteral("The paging terminal refused the page"));
            default:
                return Failure(reply,
                               QStringLiteral("No reply from the paging terminal to the page"));
        }
    }
}

void TTapSession::LogOff() {
    if (!inSession_) return;
    inSession_ = false;
    if (!line_.Write(QByteArray(1, tap::kEot) + tap::kCr)) return;
    // Its own 10-second deadline, not limit_, so logging off can run past the call's limit;
    // replies other than ESC EOT are skipped.
    const QDeadlineTimer until(kReplyMs);
    Reply reply;
    do {
        reply = NextReply(until);
    } while (reply != Reply::Disconnect && reply != Reply::TimedOut && reply != Reply::Lost);
}

}  // namespace pager
