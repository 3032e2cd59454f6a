// The Hayes-style modem on the pager line: its set-up commands, the dial,
// and the hang-up.
#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include "platform/pager/pageoutcome.h"

namespace pager {

class TPagerLine;

// The commands in a modem set-up text. "~" ends a command, so "ATZ~AT&F~"
// is the two commands ATZ and AT&F, and text after the last "~" is one more
// command; blanks around a command are dropped. An empty command (as in
// "ATZ~~AT&F" or a lone "~") stands for a half-second pause.
QStringList ModemCommands(const QString& setup);

// Sends each set-up command with CR and waits for the modem's OK (at most
// 5 seconds, or until `limit`); a pause waits half a second.
TPageOutcome InitialiseModem(TPagerLine& line, const QString& setup, const QDeadlineTimer& limit);

// Sends the dial command (a "~" at its end is dropped; "ATDT" when empty)
// followed by the number and CR, and waits for CONNECT (at most 60 seconds,
// or until `limit`). A dial that ends without CONNECT is broken off and the
// modem put back on hook.
TPageOutcome DialService(TPagerLine& line, const QString& dialCommand, const QString& number,
                         const QDeadlineTimer& limit);

// Ends a connected call, as well as the line still allows. When the modem has
// not reported NO CARRIER within a second of quiet (the far end hanging up),
// sends "+++" to get its attention and waits for OK; then "ATH0". Takes a
// few seconds at most and works without DTR.
void HangUp(TPagerLine& line, bool carrierGone);

}  // namespace pager
