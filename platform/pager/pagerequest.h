// One page as the paging call takes it: the caller's text arguments, read
// and checked.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/pager/pageoutcome.h"
#include "platform/pager/pagerline.h"

namespace pager {

inline constexpr int kMaxPagerIdLength = 31;
inline constexpr int kMaxMessageLength = 521;
inline constexpr int kDefaultTimeLimitSeconds = 240;

// The arguments as the caller passes them, all text.
struct TPageArguments {
    QString port;       // "COM1".."COM8", or a device path
    QString baud;       // a whole number, "2400" (a stored "2400.0" is taken too)
    QString modemInit;  // set-up commands, each ended by "~"
    QString modemDial;  // "ATDT"
    QString number;     // the paging service's telephone number
    QString pagerId;    // at most 31 characters
    QString timeLimit;  // whole seconds; not a positive number: 240
    QString message;    // cut to its first 521 characters
    QString password;   // of the paging terminal; usually empty
    QString parity;     // "N" (8 data bits, no parity; also when empty), "E" or "O" (7 bits)
};

struct TPageRequest {
    QString port;
    QString device;
    int baud = 0;
    LineParity parity = LineParity::None;
    QString modemInit;
    QString modemDial;
    QString number;
    QByteArray pagerId;
    QByteArray message;  // as the pager gets it: 7-bit text
    QByteArray password;
    int timeLimitSeconds = kDefaultTimeLimitSeconds;
};

// Fills `request` from the arguments. A failure (status BadArgument) names
// the argument that cannot be used; nothing has been sent then.
TPageOutcome ReadPageRequest(const TPageArguments& args, TPageRequest& request);

}  // namespace pager
