/*
 * Holds the byte-level work on dBase table headers: fixed-width endian reads and writes, header
 * parsing and building, and a two-way code page table. ParseHeader checks the header's lengths
 * against each other and against the file's size before any record is read. BuildHeader works the
 * other way, computing offsets and lengths itself before writing them.
 */
#include "platform/dbf/dbfformat.h"

#include <cstring>

namespace dbf {

uint32_t ReadLE32(const char* p) {
    // Bytes go through uint8_t so a char above 0x7F is not sign-extended; bytes 78 56 34 12 read
    // as 0x12345678.
    auto b = reinterpret_cast<const uint8_t*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
uint16_t ReadLE16(const char* p) {
    auto b = reinterpret_cast<const uint8_t*>(p);
    return uint16_t(b[0] | b[1] << 8);
}
uint32_t ReadBE32(const char* p) {
    // Big-endian, as FoxPro memo files store numbers: bytes 12 34 56 78 read as 0x12345678.
    auto b = reinterpret_cast<const uint8_t*>(p);
    return uint32_t(b[3]) | uint32_t(b[2]) << 8 | uint32_t(b[1]) << 16 | uint32_t(b[0]) << 24;
}
uint16_t ReadBE16(const char* p) {
    auto b = reinterpret_cast<const uint8_t*>(p);
    return uint16_t(b[1] | b[0] << 8);
}

static void PutLE32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}
static void PutLE16(char* p, uint16_t v) {
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

bool TDbfHeader::HasMemo() const {
    // A memo file is signalled by the version byte, by the Visual FoxPro table flag 0x02, or by
    // any memo field.
    if (version == kDBase3Memo || version == kFoxProMemo || version == kDBase4Memo) return true;
    if (IsVisualFoxPro() && (tableFlags & 0x02)) return true;
    for (const auto& f : fields)
        if (f.IsMemo()) return true;
    return false;
}

// The bytes a binary value of the type takes: integers 4; doubles,
// currency and date-times 8. Other types are text of the field's length.
static int BinaryWidth(char type) {
    switch (type) {
        case 'I':
            return 4;
        case 'B':
        case 'Y':
        case 'T':
            return 8;
        default:
            // 1 for every other type, so the width check in ParseHeader also refuses a field of
            // length zero.
            return 1;
    }
}

static bool Fail(QString* why, const QString& text) {
    if (why) *why = text;
    return false;
}

bool ParseHeader(const QByteArray& head, qint64 fileSize, TDbfHeader& out, QString* why) {
    // At least the 32-byte header plus one byte, where the terminator or the first field
    // description begins.
    if (head.size() < kHeaderSize + 1) return Fail(why, "file shorter than a header");
    const char* p = head.constData();
    // Reset first, so fields from an earlier parse never remain.
    out = TDbfHeader{};
    out.version = uint8_t(p[0]);
    out.year = 1900 + uint8_t(p[1]);
    out.month = uint8_t(p[2]);
    out.day = uint8_t(p[3]);
    out.recordCount = ReadLE32(p + 4);
    out.headerLength = ReadLE16(p + 8);
    out.recordLength = ReadLE16(p + 10);
    out.tableFlags = uint8_t(p[28]);
    out.codePage = uint8_t(p[29]);
    switch (out.version) {
        case kDBase3:
        case kDBase3Memo:
        case kFoxBase:
        case kFoxProMemo:
        case kVisualFoxPro:
        case kVisualFoxProAuto:
        case kVisualFoxProVar:
        case kDBase4Memo:
            break;
        default:
            return Fail(why, "unknown version byte");
    }
    // The header length must fit in the bytes given, so every descriptor read below lies within
    // head.
    if (out.headerLength < kHeaderSize + 1 || out.headerLength > head.size())
        return Fail(why, "header length out of range");
    if (out.recordLength < 1) return Fail(why, "record length out of range");
    int offset = 1;
    // Descriptors follow every 32 bytes until the terminator; the Visual FoxPro back link after it
    // is never read.
    for (int at = kHeaderSize; at < out.headerLength; at += kFieldDescriptorSize) {
        if (p[at] == kHeaderTerminator) break;
        if (at + kFieldDescriptorSize > out.headerLength) return Fail(why, "field list cut");
        TDbfField f;
        // A name fills at most 11 bytes and ends at the first NUL.
        f.name = QString::fromLatin1(p + at, int(strnlen(p + at, 11)));
        f.type = p[at + 11];
        f.length = uint8_t(p[at + 16]);
        f.decimals = uint8_t(p[at + 17]);
        // Character fields longer than 255 keep the high byte in the decimals.
        if (f.type == 'C' && !out.IsVisualFoxPro() && f.decimals) {
            f.length += f.decimals * 256;
            f.decimals = 0;
        }
        f.flags = uint8_t(p[at + 18]);
        // Offsets start at 1, after the deletion flag.
        f.offset = offset;
        if (f.name.isEmpty() || f.length < BinaryWidth(f.type))
            return Fail(why, "bad field description");
        offset += f.length;
        out.fields.append(f);
    }
    if (out.fields.isEmpty()) return Fail(why, "no fields");
    if (offset != out.recordLength) return Fail(why, "record length is not the sum of fields");
    // Computed in 64 bits, since a count near 2^32 times a record length overflows 32; a file
    // longer than this, e.g. with its closing 0x1A, passes.
    const qint64 need = qint64(out.headerLength) + qint64(out.recordCount) * out.recordLength;
    if (need > fileSize) return Fail(why, "file shorter than its records");
    return true;
}

QByteArray BuildHeader(TDbfHeader& header) {
    int offset = 1;
    for (auto& f : header.fields) {
        f.offset = offset;
        offset += f.length;
    }
    // Offsets and record length are written back into header, so the caller sees them.
    header.recordLength = uint16_t(offset);
    const int tail = header.IsVisualFoxPro() ? kVisualFoxProBacklink : 0;
    // e.g. three fields give 32 + 96 + 1 = 129 bytes, or 392 with the Visual FoxPro back link,
    // which stays zero.
    header.headerLength =
        uint16_t(kHeaderSize + kFieldDescriptorSize * header.fields.size() + 1 + tail);
    QByteArray out(header.headerLength, '\0');
    char* p = out.data();
    p[0] = char(header.version);
    p[1] = char(header.year - 1900);
    p[2] = char(header.month);
    p[3] = char(header.day);
    PutLE32(p + 4, header.recordCount);
    PutLE16(p + 8, header.headerLength);
    PutLE16(p + 10, header.recordLength);
    p[28] = char(header.tableFlags);
    p[29] = char(header.codePage);
    int at = kHeaderSize;
    for (const auto& f : header.fields) {
        // Names are cut to 10 bytes; the zero-filled buffer pads shorter ones and leaves the
        // eleventh byte NUL.
        const QByteArray name = f.name.toLatin1().left(kMaxFieldName);
        memcpy(p + at, name.constData(), size_t(name.size()));
        p[at + 11] = f.type;
        if (header.IsVisualFoxPro()) PutLE32(p + at + 12, uint32_t(f.offset));
        // The reverse of the split in ParseHeader: a length of 300 writes 44 and 1.
        if (f.type == 'C' && f.length > 255 && !header.IsVisualFoxPro()) {
            p[at + 16] = char(f.length & 0xFF);
            p[at + 17] = char(f.length >> 8);
        } else {
            p[at + 16] = char(f.length);
            p[at + 17] = char(f.decimals);
        }
        p[at + 18] = char(f.flags);
        at += kFieldDescriptorSize;
    }
    // The terminator follows the last descriptor, before any back link.
    p[at] = kHeaderTerminator;
    return out;
}

namespace {
struct TCodePage {
    uint8_t id;
    const char* codec;
};
constexpr TCodePage kCodePages[] = {
    {0x01, "IBM437"},       {0x02, "IBM850"},       {0x03, "windows-1252"}, {0x57, "windows-1252"},
    {0x64, "IBM852"},       {0x65, "IBM866"},       {0x7D, "windows-1255"}, {0x7E, "windows-1256"},
    {0xC8, "windows-1250"}, {0xC9, "windows-1251"}, {0xCA, "windows-1254"}, {0xCB, "windows-1253"},
};
}  // namespace

// A code page byte not in the table falls back to "windows-1252".
const char* CodecForCodePage(uint8_t codePage) {
    for (const auto& c : kCodePages)
        if (c.id == codePage) return c.codec;
    return "windows-1252";
}

uint8_t CodePageForCodec(const QByteArray& codec) {
    for (const auto& c : kCodePages)
        if (codec.compare(c.codec, Qt::CaseInsensitive) == 0) return c.id;
    return 0x03;
}

}  // namespace dbf
