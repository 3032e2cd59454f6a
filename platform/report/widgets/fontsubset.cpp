/*
 * Builds a smaller TrueType file from a font's tables. Starting from the wanted glyph numbers plus
 * glyph 0, it follows composite glyphs to the glyphs they are built from. It then rewrites 'glyf'
 * and 'loca' so that glyphs left out get empty outlines and every glyph keeps its number. The
 * rebuilt tables and the font's own hinting and metrics tables are packed behind a new table
 * directory, and the 'head' checksum adjustment is set last, over the finished file. Read16 and
 * Read32 give 0 past a table's end, so a short table yields zeros instead of reading beyond it.
 */
#include "platform/report/widgets/fontsubset.h"

#include <QRawFont>
#include <QtEndian>
#include <algorithm>
#include <vector>

namespace {

quint16 Read16(const QByteArray& b, qsizetype at) {
    return at + 2 <= b.size() ? qFromBigEndian<quint16>(b.constData() + at) : 0;
}

quint32 Read32(const QByteArray& b, qsizetype at) {
    return at + 4 <= b.size() ? qFromBigEndian<quint32>(b.constData() + at) : 0;
}

void Put16(QByteArray& b, quint16 v) {
    const char bytes[2] = {char(v >> 8), char(v)};
    b.append(bytes, 2);
}

void Put32(QByteArray& b, quint32 v) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    b.append(bytes, 4);
}

// The TrueType table checksum: the sum of the table's big-endian 32-bit words, wrapping on
// overflow, with a short last word padded with zero bytes.
quint32 CheckSum(const QByteArray& table) {
    quint32 sum = 0;
    for (qsizetype at = 0; at < table.size(); at += 4) {
        quint32 word = 0;
        for (int i = 0; i < 4; ++i)
            word = (word << 8) | quint8(at + i < table.size() ? table.at(at + i) : 0);
        sum += word;
    }
    return sum;
}

// The glyphs a composite glyph is made of.
QList<quint32> Components(const QByteArray& glyph) {
    QList<quint32> parts;
    // Only a composite glyph has a negative contour count in its first two bytes, so a simple or
    // empty outline yields no parts; the 10 bytes skipped are the glyph header.
    if (glyph.size() < 10 || qint16(Read16(glyph, 0)) >= 0) return parts;
    qsizetype at = 10;
    for (;;) {
        const quint16 flags = Read16(glyph, at);
        parts << Read16(glyph, at + 2);
        // Each component is its flags and glyph number, then two arguments of two bytes each with
        // flag 0x0001 or one byte each without it; then a transform of one, two or four two-byte
        // values, as flag 0x0008, 0x0040 or 0x0080 says.
        at += 4 + ((flags & 0x0001) ? 4 : 2);
        if (flags & 0x0008)
            at += 2;
        else if (flags & 0x0040)
            at += 4;
        else if (flags & 0x0080)
            at += 8;
        // Flag 0x0020 says another component follows; the size check stops a truncated glyph from
        // being read further.
        if (!(flags & 0x0020) || at >= glyph.size()) break;
    }
    return parts;
}

}  // namespace

QByteArray TrueTypeSubset(const QRawFont& font, const QSet<quint32>& wanted) {
    QByteArray head = font.fontTable("head");
    const QByteArray maxp = font.fontTable("maxp");
    const QByteArray loca = font.fontTable("loca");
    const QByteArray glyf = font.fontTable("glyf");
    if (head.size() < 54 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty()) return {};
    // Byte 50 of 'head' is 1 for four-byte 'loca' entries; two-byte entries hold half the offset,
    // hence the doubling below. Byte 4 of 'maxp' is the glyph count.
    const bool longOffsets = Read16(head, 50) == 1;
    const quint32 count = Read16(maxp, 4);
    auto offset = [&](quint32 g) -> quint32 {
        return longOffsets ? Read32(loca, g * 4) : quint32(Read16(loca, g * 2)) * 2;
    };
    auto outline = [&](quint32 g) {
        const quint32 from = offset(g), to = offset(g + 1);
        // An outline whose end is not after its start, or lies past the end of 'glyf', is taken as
        // empty.
        return to > from && to <= quint32(glyf.size()) ? glyf.mid(from, to - from) : QByteArray();
    };

    std::vector<bool> keep(count, false);
    QList<quint32> todo(wanted.begin(), wanted.end());
    // Glyph 0 is always kept. A composite's parts go onto the same list, so they are kept too, and
    // keep[] stops any glyph from being visited twice.
    todo << 0;
    while (!todo.isEmpty()) {
        const quint32 g = todo.takeLast();
        if (g >= count || keep[g]) continue;
        keep[g] = true;
        todo << Components(outline(g));
    }

    QByteArray newGlyf, newLoca;
    for (quint32 g = 0; g < count; ++g) {
        // Every glyph gets a 'loca' entry, so a glyph left out has zero length and later numbers
        // do not shift; kept outlines are padded to four bytes.
        Put32(newLoca, quint32(newGlyf.size()));
        if (!keep[g]) continue;
        newGlyf += outline(g);
        while (newGlyf.size() % 4) newGlyf += '\0';
    }
    Put32(newLoca, quint32(newGlyf.size()));
    head[50] = 0;
    head[51] = 1;  // long loca offsets
    // The checksum adjustment, bytes 8 to 11, must be zero while the table checksums are taken; it
    // is filled in at the end.
    for (int i = 8; i < 12; ++i) head[i] = 0;

    struct Table {
        QByteArray tag, data;
    };
    std::vector<Table> tables;
    // What a PDF reader draws glyphs with; it finds them by glyph number, so
    // the character map and the names stay out.
    for (const char* tag :
         {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
        // The tags are listed in ascending order, the order the table directory keeps.
        const QByteArray t(tag);
        QByteArray data = t == "glyf"   ? newGlyf
                          : t == "loca" ? newLoca
                          : t == "head" ? head
                                        : font.fontTable(tag);
        if (!data.isEmpty()) tables.push_back({t, data});
    }

    QByteArray out;
    const quint16 n = quint16(tables.size());
    quint16 power = 1, log = 0;
    while (power * 2 <= n) power *= 2, ++log;
    Put32(out, 0x00010000);
    Put16(out, n);
    Put16(out, power * 16);
    Put16(out, log);
    Put16(out, n * 16 - power * 16);
    // Tables start after the 12-byte header and 16 directory bytes per table; each offset grows by
    // the table's length rounded up to four, matching the padding written below.
    quint32 at = 12 + 16 * n;
    for (const Table& t : tables) {
        out += t.tag;
        Put32(out, CheckSum(t.data));
        Put32(out, at);
        Put32(out, quint32(t.data.size()));
        at += (t.data.size() + 3) & ~3;
    }
    qsizetype headAt = 0;
    for (const Table& t : tables) {
        if (t.tag == "head") headAt = out.size();
        out += t.data;
        while (out.size() % 4) out += '\0';
    }
    // Makes the checksum of the whole file, taken while the field was zero, come to the fixed
    // value the TrueType format requires.
    const quint32 adjust = 0xB1B0AFBA - CheckSum(out);
    qToBigEndian<quint32>(adjust, out.data() + headAt + 8);
    return out;
}
