// Text as a paging terminal takes it: printable 7-bit characters only.
#pragma once

#include <QByteArray>
#include <QString>

namespace pager {

// The message made safe for a page. Line breaks, tabs and other control
// characters become one space each (a CR LF pair one space): inside a block
// they would end the field early. Accented letters lose their accents
// ("é" -> "e"); any other character outside 7-bit ASCII becomes "?".
QByteArray ToPagerText(const QString& text);

// True when every character is a printable 7-bit one (space through "~").
bool IsPrintable7Bit(const QString& text);

}  // namespace pager
