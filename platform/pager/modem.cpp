/*
 * Drives a Hayes-style modem over a TPagerLine. InitialiseModem sends each set-up command and
 * waits for OK or ERROR. DialService dials and waits for CONNECT or a failure reply. HangUp brings
 * the modem back to command mode and on hook. The set-up and dial waits go through StepDeadline
 * with the caller's limit, while the hang-up waits use only their own short timers. Discard before
 * each command drops stale replies, so an earlier OK is not taken for the new one.
 */
#include "platform/pager/modem.h"

#include "platform/pager/pagerline.h"

namespace pager {

namespace {

// Step waits in milliseconds.
constexpr int kCommandReplyMs = 5000;
constexpr int kPauseMs = 500;
constexpr int kConnectMs = 60000;
constexpr int kHangUpReplyMs = 2500;
constexpr int kGuardMs = 1100;  // a modem wants a second of quiet around "+++"

TPageOutcome LineLost() {
    return TPageOutcome::Failed(PageStatus::LineLost, QStringLiteral("Lost the line to the modem"));
}

// Waits for the modem's OK (true) or ERROR, skipping its echo and other lines.
LineRead WaitForOk(TPagerLine& line, const QDeadlineTimer& until, bool* ok) {
    // Echoed commands and other lines are read and dropped. ok is written only when Done comes
    // back with OK or ERROR.
    QByteArray reply;
    for (;;) {
        const LineRead r = line.ReadLine(reply, until);
        if (r != LineRead::Done) return r;
        if (reply == "OK") {
            *ok = true;
            return LineRead::Done;
        }
        if (reply == "ERROR") {
            *ok = false;
            return LineRead::Done;
        }
    }
}

// A dial still running is broken off by any character; then back on hook.
void BreakOffDial(TPagerLine& line) {
    // The hang-up here is best effort, so its OK or ERROR is not looked at.
    bool ok = false;
    line.Discard();
    if (!line.Write(QByteArrayLiteral("\r"))) return;
    // Gives the modem half a second to answer the break before its reply is discarded.
    line.Pause(QDeadlineTimer(kPauseMs));
    line.Discard();
    if (!line.Write(QByteArrayLiteral("ATH0\r"))) return;
    WaitForOk(line, QDeadlineTimer(kHangUpReplyMs), &ok);
}

}  // namespace

QStringList ModemCommands(const QString& setup) {
    QStringList pieces = setup.split(QLatin1Char('~'));
    // Only one empty last piece is dropped: "ATZ~" is the single command ATZ, while "ATZ~~" is ATZ
    // followed by one pause.
    if (pieces.size() > 1 && pieces.last().trimmed().isEmpty()) pieces.removeLast();
    for (QString& piece : pieces) piece = piece.trimmed();
    // An empty or blank setup gives no commands. A lone "~" splits to two empty pieces, loses the
    // last one and keeps a single pause.
    if (pieces.size() == 1 && pieces.first().isEmpty() && !setup.contains(QLatin1Char('~')))
        pieces.clear();
    return pieces;
}

TPageOutcome InitialiseModem(TPagerLine& line, const QString& setup, const QDeadlineTimer& limit) {
    for (const QString& command : ModemCommands(setup)) {
        // Bytes that arrive during the pause are held in the line's buffer, and the next command's
        // Discard drops them.
        if (command.isEmpty()) {
            if (line.Pause(StepDeadline(kPauseMs, limit)) == LineRead::Lost) return LineLost();
            continue;
        }
        line.Discard();
        // toLatin1 loses nothing here, because ReadPageRequest accepts only printable 7-bit set-up
        // text.
        if (!line.Write(command.toLatin1() + '\r')) return LineLost();
        bool ok = false;
        switch (WaitForOk(line, StepDeadline(kCommandReplyMs, limit), &ok)) {
            case LineRead::Done:
                if (!ok)
                    return TPageOutcome::Failed(
                        PageStatus::ModemRefused,
                        QStringLiteral("The modem refused the command %1").arg(command));
                break;
            case LineRead::TimedOut:
                return TPageOutcome::Failed(PageStatus::ModemSilent,
                                            QStringLiteral("No answer from the modem"));
            case LineRead::Lost:
                return LineLost();
        }
    }
    return {};
}

TPageOutcome DialService(TPagerLine& line, const QString& dialCommand, const QString& number,
                         const QDeadlineTimer& limit) {
    // "ATDT~" gives "ATDT". "  ~ " trims to "~", chops to empty and so falls back to ATDT.
    QString dial = dialCommand.trimmed();
    while (dial.endsWith(QLatin1Char('~'))) dial.chop(1);
    dial = dial.trimmed();
    if (dial.isEmpty()) dial = QStringLiteral("ATDT");
    line.Discard();
    if (!line.Write((dial + number.trimmed()).toLatin1() + '\r')) return LineLost();

    // Sixty seconds for the service to answer, and never past the caller's limit.
    const QDeadlineTimer until = StepDeadline(kConnectMs, limit);
    QByteArray reply;
    for (;;) {
        const LineRead r = line.ReadLine(reply, until);
        if (r == LineRead::Lost) return LineLost();
        if (r == LineRead::TimedOut) {
            // After a timeout the modem may still be dialling, so it is stopped and put on hook
            // before the failure is reported.
            BreakOffDial(line);
            return TPageOutcome::Failed(PageStatus::NotConnected,
                                        QStringLiteral("The paging service did not answer"));
        }
        // startsWith also accepts replies with a speed, such as "CONNECT 2400".
        if (reply.startsWith("CONNECT")) return {};
        QString why;
        if (reply == "BUSY")
            why = QStringLiteral("The paging service line is busy");
        else if (reply == "NO CARRIER")
            why = QStringLiteral("No carrier from the paging service");
        else if (reply == "NO DIALTONE" || reply == "NO DIAL TONE")
            why = QStringLiteral("No dial tone on the pager line");
        else if (reply == "NO ANSWER")
            why = QStringLiteral("The paging service did not answer");
        else if (reply == "ERROR")
            return TPageOutcome::Failed(
                PageStatus::ModemRefused,
                QStringLiteral("The modem refused the dial command %1").arg(dial));
        // Any other line, such as the echoed dial command or RING, is skipped and reading goes on.
        // After BUSY and the like the modem has already ended the dial, so no break-off is sent.
        if (!why.isEmpty()) return TPageOutcome::Failed(PageStatus::NotConnected, why);
    }
}

void HangUp(TPagerLine& line, bool carrierGone) {
    if (line.IsLost()) return;
    QByteArray reply;
    if (!carrierGone) {
        // The second of quiet "+++" needs before it; the modem may meanwhile
        // report that the far end has hung up.
        const QDeadlineTimer quiet(kGuardMs);
        // Reading through the guard time waits out the quiet and catches a NO CARRIER at the same
        // time. The loop ends at the deadline or when the line is lost.
        while (!carrierGone && line.ReadLine(reply, quiet) == LineRead::Done)
            if (reply == "NO CARRIER") carrierGone = true;
        if (line.IsLost()) return;
    }
    bool ok = false;
    if (!carrierGone) {
        if (!line.Write(QByteArrayLiteral("+++"))) return;
        // The wait covers the guard time the modem keeps after "+++" plus its reply. A timeout or
        // ERROR still goes on to ATH0.
        if (WaitForOk(line, QDeadlineTimer(kGuardMs + kHangUpReplyMs), &ok) == LineRead::Lost)
            return;
    }
    line.Discard();
    if (!line.Write(QByteArrayLiteral("ATH0\r"))) return;
    WaitForOk(line, QDeadlineTimer(kHangUpReplyMs), &ok);
}

}  // namespace pager
