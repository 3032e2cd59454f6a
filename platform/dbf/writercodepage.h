// Text in the single-byte code pages exported files use: 1252 for dBase and
// Paradox tables, 850 for text files written for DOS programs. A character
// the page lacks becomes "?".
#pragma once

#include <QByteArray>
#include <QString>

namespace writercodepage {

QByteArray ToCp1252(const QString& text);
QByteArray ToCp850(const QString& text);
// The text a DOS program reads from those bytes.
QString FromCp850(const QByteArray& bytes);

}  // namespace writercodepage
