// How one paging attempt ended: a number (0 when the page was sent) and a
// short text for the caller's log.
#pragma once

#include <QString>

namespace pager {

enum class PageStatus : int {
    Sent = 0,
    BadArgument = 1,     // an argument cannot be used: no port, a bad speed, a bad pager id...
    PortNotOpened = 2,   // the serial port cannot be opened
    ModemSilent = 3,     // the modem did not answer a command in time
    ModemRefused = 4,    // the modem answered ERROR to a command
    NotConnected = 5,    // dialling ended without CONNECT: busy, no carrier, no answer
    TerminalSilent = 6,  // the paging terminal did not prompt or reply in time
    LoginRefused = 7,    // the paging terminal refused the log-on
    PageRefused = 8,     // the paging terminal refused the page (RS, or asked again too often)
    TerminalHungUp = 9,  // the paging terminal ended the call (ESC EOT) before the page went
    LineLost = 10,       // the serial line or the carrier went away
};

struct TPageOutcome {
    PageStatus status = PageStatus::Sent;
    QString text;

    bool Ok() const { return status == PageStatus::Sent; }
    static TPageOutcome Failed(PageStatus status, const QString& text) { return {status, text}; }
};

}  // namespace pager
