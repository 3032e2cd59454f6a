// The text of an incoming message as the page stored with its call: every
// character that means something to a browser is escaped and the page allows
// no script, style or outside resource, so opening it shows text and runs
// nothing.
//
//   WriteNewFile(dir, "1234.htm", MessageTextPage(message.subject, message.bodyText), false);
#pragma once

#include <QByteArray>
#include <QString>

namespace quenmail {

// Text with &, <, >, " and ' written as character references.
QString EscapeHtml(const QString& text);

// A complete UTF-8 HTML page showing `text` line for line.
QByteArray MessageTextPage(const QString& title, const QString& text);

}  // namespace quenmail
