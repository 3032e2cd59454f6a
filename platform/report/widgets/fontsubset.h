// A TrueType font file holding only the glyph outlines a document draws
// (plus the glyphs their composites are built from), for embedding in a
// PDF file. Glyph numbers stay as they are in the font. Empty when the font
// has no TrueType outlines.
//
//   QByteArray file = TrueTypeSubset(rawFont, {36, 72, 81});
#pragma once

#include <QByteArray>
#include <QSet>

class QRawFont;

QByteArray TrueTypeSubset(const QRawFont& font, const QSet<quint32>& glyphs);
