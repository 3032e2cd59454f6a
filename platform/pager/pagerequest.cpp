/*
 * Turns the caller's text arguments into a TPageRequest. Each argument is checked in turn, and the
 * first one that cannot be used ends the read with a BadArgument outcome naming it. Every text
 * that reaches the modem or the terminal must be printable 7-bit. The baud rate must be a whole
 * number in range, and the parity must be one letter. The message is cut and converted, and a
 * missing or bad time limit gives the default.
 */
#include "platform/pager/pagerequest.h"

#include <cmath>

#include "platform/pager/pagertext.h"
#include "platform/pager/portname.h"

namespace pager {

namespace {

constexpr double kMaxBaud = 4000000;

TPageOutcome Bad(const QString& text) {
    return TPageOutcome::Failed(PageStatus::BadArgument, text);
}

}  // namespace

TPageOutcome ReadPageRequest(const TPageArguments& args, TPageRequest& request) {
    // Starts from defaults, so after a failure the fields the read did not reach hold defaults and
    // not values from an earlier request.
    request = TPageRequest();

    request.port = args.port.trimmed();
    request.device = SerialDeviceFor(request.port);
    if (request.device.isEmpty()) return Bad(QStringLiteral("No pager port set"));

    const QString baudText = args.baud.trimmed();
    if (baudText.isEmpty()) return Bad(QStringLiteral("No pager baud rate set"));
    bool ok = false;
    // Parsed as a double, so a stored "2400.0" passes. "2400.5", "0" and "5e6" (above the maximum)
    // fail.
    const double baud = baudText.toDouble(&ok);
    if (!ok || baud < 1 || baud > kMaxBaud || baud != std::floor(baud))
        return Bad(QStringLiteral("The pager baud rate %1 is not a speed").arg(baudText.left(20)));
    request.baud = int(baud);

    const QString parity = args.parity.trimmed().toUpper();
    // Upper-cased first, so "e" means Even.
    if (parity.isEmpty() || parity == QLatin1String("N"))
        request.parity = LineParity::None;
    else if (parity == QLatin1String("E"))
        request.parity = LineParity::Even;
    else if (parity == QLatin1String("O"))
        request.parity = LineParity::Odd;
    else
        return Bad(QStringLiteral("The pager parity must be N, E or O"));

    // Modem commands, number and password go to the modem as they are: a
    // control character in them would end a command early or start another.
    if (!IsPrintable7Bit(args.modemInit))
        return Bad(
            QStringLiteral("The modem initialisation command holds characters a modem "
                           "cannot take"));
    if (!IsPrintable7Bit(args.modemDial))
        return Bad(QStringLiteral("The modem dial command holds characters a modem cannot take"));
    // Kept untrimmed: ModemCommands trims each command and DialService trims the dial command.
    request.modemInit = args.modemInit;
    request.modemDial = args.modemDial;

    request.number = args.number.trimmed();
    if (request.number.isEmpty()) return Bad(QStringLiteral("No paging service number set"));
    if (!IsPrintable7Bit(request.number))
        return Bad(
            QStringLiteral("The paging service number holds characters a modem cannot "
                           "dial"));

    // A pager id is never cut: a shorter one may well be someone else's pager.
    const QString id = args.pagerId.trimmed();
    if (id.isEmpty()) return Bad(QStringLiteral("No pager id"));
    if (id.size() > kMaxPagerIdLength)
        return Bad(
            QStringLiteral("The pager id is longer than %1 characters").arg(kMaxPagerIdLength));
    if (!IsPrintable7Bit(id))
        return Bad(QStringLiteral("The pager id holds characters a pager cannot take"));
    // Latin-1 keeps every character here, because the check above let only printable 7-bit ones
    // through.
    request.pagerId = id.toLatin1();

    if (!IsPrintable7Bit(args.password))
        return Bad(
            QStringLiteral("The paging terminal password holds characters that cannot be "
                           "sent"));
    request.password = args.password.toLatin1();

    // The cut counts the caller's characters before conversion, not the bytes ToPagerText
    // produces.
    request.message = ToPagerText(args.message.left(kMaxMessageLength));

    const int seconds = args.timeLimit.trimmed().toInt(&ok);
    // "", "0", "-5", "90.5" and "abc" all give the default of 240 seconds.
    request.timeLimitSeconds = ok && seconds > 0 ? seconds : kDefaultTimeLimitSeconds;
    return {};
}

}  // namespace pager
