// Text in the single-byte code pages exported files use: 1252 for dBase and
// Paradox tables, 850 for text files written for DOS programs. A character
// the page lacks becomes "?".
#pragma once

#include <QByteArray>
#include <QString>

namespace writercodepage {

QByteArray ToCp1252(const QString& text);
QByteArray ToCp850(const QString& text);
// Whether the page holds every character of the text (none becomes "?").
bool FitsCp1252(const QString& text);
bool FitsCp850(const QString& text);
// The text a DOS program reads from those bytes.
QString FromCp850(const QByteArray& bytes);
// A text a DOS program wrote in code page 850 that was read as code page
// 1252: each character goes back to the byte it was read from and that byte
// is read as 850. Characters 1252 cannot hold are kept as they are.
QString Cp1252AsCp850(const QString& text);

}  // namespace writercodepage
