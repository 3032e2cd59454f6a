// Sends one page to an alphanumeric pager: through a Hayes-style modem on a
// serial port, the modem dials the paging service and the page goes to its
// paging terminal by the TAP protocol.
//
// Returns 0 when the paging terminal accepted the page, else one of the
// pager::PageStatus numbers; `resultText` receives a short readable text
// either way ("Page sent", "No answer from the modem", "The paging terminal
// refused the page", ...), at most 101 characters. Only the caller's thread
// is used: the call blocks until the page is sent or a step times out, and
// never for longer than the time limit (argument 7) plus a few seconds to
// log off and hang up.
//
// The arguments, in order:
//   1  port       "COM1".."COM8" (COMn is /dev/ttyS(n-1)), or a device path
//                 such as /dev/ttyUSB0
//   2  baud       the line speed, a whole number ("2400")
//   3  modemInit  modem set-up commands, each ended by "~" ("ATZ~AT&F~");
//                 an empty command ("~~") is a half-second pause
//   4  modemDial  the dial command the number follows ("ATDT")
//   5  number     the paging service's telephone number
//   6  pagerId    the pager's id at the service, at most 31 characters;
//                 a longer one is refused, not cut
//   7  arg7       time limit for the whole call in seconds; "240" usually;
//                 not a positive number: 240
//   8  message    the text; at most its first 521 characters are paged, and
//                 a text longer than one block (about 220 characters) goes
//                 as consecutive pages. Line breaks become spaces, accented
//                 letters plain ones, other characters outside 7-bit "?".
//   9  arg9       the paging terminal's log-on password; usually empty
//  10  resultText receives the result text
//  11  senderName the caller's name ("Quenrix! Email Agent"); not sent
//  12  arg12      a progress caption ("Paging..."); nothing is shown
//  13  arg13      not used (" ")
//  14  arg14      line parity: "N" 8 data bits without parity (also when
//                 empty), "E" or "O" 7 data bits with even or odd parity
#pragma once

#include <QString>

int PowerPage(const QString& port, const QString& baud, const QString& modemInit,
              const QString& modemDial, const QString& number, const QString& pagerId,
              const QString& arg7, const QString& message, const QString& arg9, QString& resultText,
              const QString& senderName, const QString& arg12, const QString& arg13,
              const QString& arg14);
