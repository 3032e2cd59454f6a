/*
 * Builds a Jet 4 database file in memory, page by page, for tests. JetDatabase lays out page 0
 * (the masked header), a page of usage maps, the catalogue's definition and first data page, then
 * one definition page and its data pages for each table. TWriter appends pages as they are
 * reserved and spills long memos to long-value pages. The catalogue is written after every table
 * so it can list their definition pages, and the usage maps come last, once every page's owner is
 * known; the optional layout records where pages went.
 */
#include "tests/support/jetwriter.h"

#include <QDateTime>
#include <QtEndian>
#include <cstring>
#include <utility>

using namespace jet;

namespace {
constexpr int kPage = kJet4PageSize;
constexpr int kRowCountAt = 12;  // data pages: row count, then one offset per row
constexpr int kRowsAt = 14;
constexpr int kMapBytes = 64;     // a usage map's bitmap: pages 0 to 511
constexpr int kInlineMemo = 200;  // longer memos go to long-value pages
constexpr int kColumnsAt = 63;    // table definition: the column blocks
constexpr int kColumnBlock = 25;

// Every multi-byte field in the file is little-endian.
void Put16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void Put32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }
QByteArray LE16(quint16 v) {
    QByteArray b(2, '\0');
    Put16(b, 0, v);
    return b;
}
QByteArray LE32(quint32 v) {
    QByteArray b(4, '\0');
    Put32(b, 0, v);
    return b;
}

// Two bytes for each UTF-16 code unit, with no terminator.
QByteArray Ucs2(const QString& s) {
    QByteArray b(s.size() * 2, '\0');
    for (qsizetype i = 0; i < s.size(); ++i) Put16(b, int(2 * i), s.at(i).unicode());
    return b;
}

// Compressed (FF FE, one byte a character) when every character fits.
QByteArray EncodeText(const QString& s) {
    if (s.isEmpty()) return {};  // present, but with no bytes
    // A NUL or any character above 0xFF forces the two-byte form: "café" becomes FF FE plus four
    // bytes, six in all, while "Ω" takes two uncompressed bytes.
    for (QChar c : s)
        if (c.unicode() == 0 || c.unicode() > 0xFF) return Ucs2(s);
    return QByteArray("\xFF\xFE", 2) + s.toLatin1();
}

// The header of page 0 is masked with RC4 under a fixed key.
void Mask(QByteArray& page) {
    const quint8 key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    quint8 s[256];
    for (int i = 0; i < 256; ++i) s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (int k = 0, i = 0, j = 0; k < 128; ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        page[0x18 + k] = char(page.at(0x18 + k) ^ s[(s[i] + s[j]) & 0xFF]);
    }
}

QByteArray DatabasePage() {
    QByteArray page(kPage, '\0');
    page[1] = 1;
    memcpy(page.data() + kSignatureOffset, kJetSignature, sizeof kJetSignature);
    page[kVersionOffset] = char(kJet4);
    Put16(page, 0x3C, 1252);    // code page
    Put32(page, 0x3E, 0);       // no encryption key
    Put32(page, 0x6E, 0x0409);  // sort order
    Mask(page);
    return page;
}

// A data page (owner: its table's definition page) or long-value page
// (owner "LVAL"): the rows from the end of the page backwards.
QByteArray RowPage(const QByteArray& owner, const QList<QByteArray>& rows) {
    QByteArray page(kPage, '\0');
    page[0] = char(kDataPage);
    page[1] = 1;
    Q_ASSERT(owner.size() == 4);
    memcpy(page.data() + 4, owner.constData(), 4);
    // Row i sits just below row i-1 and its start is stored at 14+2i; with rows of 10 and 20 bytes
    // on a page of P bytes they start at P-10 and P-30.
    Put16(page, kRowCountAt, quint16(rows.size()));
    int end = kPage;
    for (int i = 0; i < rows.size(); ++i) {
        end -= int(rows[i].size());
        memcpy(page.data() + end, rows[i].constData(), size_t(rows[i].size()));
        Put16(page, kRowsAt + 2 * i, quint16(end));
    }
    // Free space is the gap between the end of the offset table and the lowest row.
    Put16(page, 2, quint16(end - kRowsAt - 2 * rows.size()));
    return page;
}
// The caller passes the row count including the new row, so that row's two-byte offset is counted
// too.
constexpr int RoomFor(int rows) { return kPage - kRowsAt - 2 * rows; }

// Text, memo and OLE are variable-length; every other type takes a fixed slot, which may be zero
// bytes.
bool IsFixed(ColumnType t) { return t != kText && t != kMemo && t != kOle; }
int FixedSize(ColumnType t) {
    switch (t) {
        case kInt:
            return 2;
        case kLong:
            return 4;
        case kDouble:
        case kDateTime:
            return 8;
        default:
            return 0;  // yes/no lives in the null bits
    }
}

// Counts days from 1899-12-30 with the time as a fraction: 1900-01-01 at 18:00 gives 2 + 0.75 =
// 2.75. A bare QDate counts from midnight.
double Days(const QVariant& v) {
    const QDateTime when =
        v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
    const qint64 day = QDate(1899, 12, 30).daysTo(when.date());
    return double(day) + when.time().msecsSinceStartOfDay() / 86400000.0;
}

class TWriter {
public:
    QList<QByteArray> pages;

    // Pages are joined in list order, so the returned index is also the page number in the file.
    int Reserve() {
        pages << QByteArray(kPage, '\0');
        return int(pages.size() - 1);
    }

    // One table: its definition at `definition`, its rows on the pages
    // `reserved`, then on new ones. Returns the data pages.
    QList<int> Table(const TJetTable& t, int definition, quint32 usageMap, bool system,
                     QList<int> reserved, TJetLayout* layout) {
        // Each column's offset in the fixed part, or its index among the variable columns: Long,
        // Text, Double give fixed offsets 0 and 4, var index 0 for the text, and fixedSize 12.
        struct TPlace {
            int fixedAt = 0, varIndex = 0;
        };
        QList<TPlace> place;
        int fixedSize = 0, varCount = 0;
        for (const TJetColumn& c : t.columns) {
            TPlace p;
            if (IsFixed(c.type)) {
                p.fixedAt = fixedSize;
                fixedSize += FixedSize(c.type);
            } else {
                p.varIndex = varCount++;
            }
            place << p;
        }
        QList<int> dataPages;
        QList<QByteArray> rows;
        int used = 0;
        // Uses a reserved page while any remain, else appends one, then starts an empty batch.
        const auto flush = [&] {
            const int at = reserved.isEmpty() ? Reserve() : reserved.takeFirst();
            pages[at] = RowPage(LE32(quint32(definition)), rows);
            dataPages << at;
            rows.clear();
            used = 0;
        };
        for (const QVariantList& values : t.rows) {
            const QByteArray row = Row(t, values, fixedSize, varCount, layout);
            // Flushes before any row that would not fit together with one more offset.
            if (used + row.size() > RoomFor(int(rows.size()) + 1)) flush();
            rows << row;
            used += int(row.size());
        }
        // A table with no rows still gets one empty data page.
        if (!rows.isEmpty() || dataPages.isEmpty()) flush();

        QByteArray def(kPage, '\0');
        def[0] = char(kTableDefinitionPage);
        def[1] = 1;
        Put32(def, 16, quint32(t.rows.size()));
        def[40] = char(system ? 0x53 : 0x4E);
        Put16(def, 41, quint16(t.columns.size()));
        Put16(def, 43, quint16(varCount));
        Put16(def, 45, quint16(t.columns.size()));
        Put32(def, 55, usageMap);
        Put32(def, 59, usageMap + 1);  // the free-space map: the next row
        int at = kColumnsAt;
        // Each column gets a 25-byte block from offset 63; a text length is stored in bytes, so a
        // Text of 128 characters records 256.
        for (int i = 0; i < t.columns.size(); ++i, at += kColumnBlock) {
            const TJetColumn& c = t.columns[i];
            const bool fixed = IsFixed(c.type);
            def[at] = char(c.type);
            Put16(def, at + 5, quint16(i));
            Put16(def, at + 7, quint16(place[i].varIndex));
            Put16(def, at + 9, quint16(i));
            if (c.type == kText || c.type == kMemo) {
                Put16(def, at + 11, 0x0409);  // sort order
                def[at + 16] = 0x01;          // texts may be compressed
            }
            def[at + 15] = char(fixed ? 0x03 : 0x02);
            Put16(def, at + 21, quint16(place[i].fixedAt));
            Put16(def, at + 23, quint16(c.type == kText ? 2 * c.length : FixedSize(c.type)));
        }
        // The names follow the blocks, each as a two-byte length and its UCS-2 bytes.
        for (const TJetColumn& c : t.columns) {
            const QByteArray name = Ucs2(c.name);
            Put16(def, at, quint16(name.size()));
            memcpy(def.data() + at + 2, name.constData(), size_t(name.size()));
            at += 2 + int(name.size());
        }
        Q_ASSERT(at < kPage);
        // The recorded length leaves out the first 8 bytes; the free space is the rest of the
        // page.
        Put32(def, 8, quint32(at - 8));
        Put16(def, 2, quint16(kPage - at));
        pages[definition] = def;
        return dataPages;
    }

private:
    // Lays out a row as: column count, fixed part, variable values, their end offset and start
    // offsets in reverse order, the variable count, then the null bitmap. A Long and the Text "ab"
    // give 2 + 4 + 4 + 2 + 2 + 2 + 1 = 17 bytes.
    QByteArray Row(const TJetTable& t, const QVariantList& values, int fixedSize, int varCount,
                   TJetLayout* layout) {
        const int n = int(t.columns.size());
        QByteArray fixed(fixedSize, '\0');
        QByteArray nulls((n + 7) / 8, '\0');
        QList<QByteArray> vars;
        int fixedAt = 0;
        for (int i = 0; i < n; ++i) {
            const TJetColumn& c = t.columns[i];
            const QVariant v = values.value(i);
            // A yes/no column stores no bytes: true sets its bit, while false and null leave it
            // clear. For other types the bit marks a non-null value, e.g. column 9 is bit 1 of
            // byte 1.
            const bool present = !v.isNull() && (c.type != kBool || v.toBool());
            if (present) nulls[i / 8] = char(nulls.at(i / 8) | (1 << (i % 8)));
            QByteArray bytes;
            if (!v.isNull()) {
                switch (c.type) {
                    case kInt:
                        bytes = LE16(quint16(v.toInt()));
                        break;
                    case kLong:
                        bytes = LE32(quint32(v.toInt()));
                        break;
                    case kDouble:
                    case kDateTime: {
                        const double d = c.type == kDouble ? v.toDouble() : Days(v);
                        quint64 bits;
                        memcpy(&bits, &d, sizeof bits);
                        bytes = QByteArray(8, '\0');
                        qToLittleEndian(bits, bytes.data());
                        break;
                    }
                    case kText:
                        bytes = EncodeText(v.toString());
                        break;
                    case kMemo:
                        bytes = LongValue(EncodeText(v.toString()), layout);
                        break;
                    default:
                        break;
                }
            }
            // A null fixed value copies no bytes, which leaves zeros, but its slot is still
            // skipped.
            if (IsFixed(c.type)) {
                memcpy(fixed.data() + fixedAt, bytes.constData(), size_t(bytes.size()));
                fixedAt += FixedSize(c.type);
            } else {
                vars << bytes;
            }
        }
        QByteArray row = LE16(quint16(n)) + fixed;
        if (varCount > 0) {
            QList<int> starts;
            for (const QByteArray& v : vars) {
                starts << int(row.size());
                row += v;
            }
            row += LE16(quint16(row.size()));  // where the last value ends
            for (int j = int(starts.size()) - 1; j >= 0; --j) row += LE16(quint16(starts[j]));
            row += LE16(quint16(varCount));
        }
        return row + nulls;
    }

    // A memo's 12 bytes (and the text itself when short).
    QByteArray LongValue(const QByteArray& text, TJetLayout* layout) {
        const quint32 length = quint32(text.size());
        // Up to kInlineMemo bytes, the text follows the 12-byte header directly and is flagged
        // inline.
        if (text.size() <= kInlineMemo)
            return LE32(length | kLongValueInline) + LE32(0) + LE32(0) + text;
        const auto lvalPage = [&](const QByteArray& row) {
            const int at = Reserve();
            pages[at] = RowPage("LVAL", {row});
            if (layout) layout->longValuePages << at;
            // A reference is the page number shifted left by 8, with the row number in the low
            // byte.
            return quint32(at) << 8;  // row 0 of that page
        };
        if (text.size() <= RoomFor(1))
            return LE32(length | kLongValueSinglePage) + LE32(lvalPage(text)) + LE32(0);
        // A chain: each row is the next row's page and row, then a piece.
        const int piece = RoomFor(1) - 4;
        QList<QByteArray> pieces;
        for (int from = 0; from < text.size(); from += piece) pieces << text.mid(from, piece);
        quint32 next = 0;
        for (qsizetype i = pieces.size() - 1; i >= 0; --i) next = lvalPage(LE32(next) + pieces[i]);
        return LE32(length) + LE32(next) + LE32(0);
    }
};

}  // namespace

QByteArray JetDatabase(const QList<TJetTable>& tables, TJetLayout* layout) {
    TWriter w;
    w.pages << DatabasePage();
    const int maps = w.Reserve();
    const int catalogueDef = w.Reserve();
    // The order of the reserves above puts the catalogue's definition on page 2.
    Q_ASSERT(catalogueDef == kCataloguePage);
    const int catalogueData = w.Reserve();

    // Usage maps: rows 2k and 2k+1 of page `maps` belong to table k, the
    // catalogue being table 0.
    QList<QList<int>> owned;
    TJetTable catalogue{"MSysObjects",
                        {{"Id", kLong},
                         {"ParentId", kLong},
                         {"Name", kText, 128},
                         {"Type", kInt},
                         {"Flags", kLong},
                         {"LvProp", ColumnType(kOle)}},
                        {}};
    const int systemFlags = int(0x80000002u);
    // The catalogue lists itself first, then each table as a Type 1 row pointing to its definition
    // page.
    catalogue.rows << QVariantList{kCataloguePage, 0, catalogue.name, 1, systemFlags, QVariant()};
    for (int k = 0; k < tables.size(); ++k) {
        const int def = w.Reserve();
        const QList<int> data =
            w.Table(tables[k], def, (quint32(maps) << 8) | quint32(2 * (k + 1)), false, {}, layout);
        owned << data;
        if (layout) {
            layout->definitions << def;
            layout->dataPages << data;
        }
        catalogue.rows << QVariantList{def, 0, tables[k].name, 1, 0, QVariant()};
    }
    // Prepending keeps owned in map-row order, with the catalogue first.
    owned.prepend(
        w.Table(catalogue, catalogueDef, quint32(maps) << 8, true, {catalogueData}, nullptr));
    if (layout) layout->catalogueData = catalogueData;

    QList<QByteArray> mapRows;
    for (const QList<int>& pagesOwned : owned) {
        // Each map holds 5 header bytes (type 0, start page 0) and then one bit per page: page 9
        // sets bit 1 of byte 6. The free-space maps stay empty.
        QByteArray used(5 + kMapBytes, '\0'), free(5 + kMapBytes, '\0');  // type 0, from page 0
        for (int p : pagesOwned) {
            // The bitmap covers pages 0 to 511 only.
            Q_ASSERT(p < 8 * kMapBytes);
            used[5 + p / 8] = char(used.at(5 + p / 8) | (1 << (p % 8)));
        }
        mapRows << used << free;
    }
    w.pages[maps] = RowPage(LE32(0), mapRows);
    return w.pages.join();
}
