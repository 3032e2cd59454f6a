/*
 * Parses a Paradox table's header into a TParadoxLayout and checks every count and size against
 * the others and against the device's size. ReadLayout first reads the fixed part for the counts,
 * then reads the whole declared header again for the field types, lengths and names. It then walks
 * the linked chain of data blocks from the first block, adding up records per block so the total
 * can be compared with the header's record count. LengthFits gives the widths each field type may
 * have, and TypeLetter maps type numbers to display letters. Any disagreement returns false with a
 * reason.
 */
#include "platform/dbf/paradoxheader.h"

#include <vector>

#include "platform/dbf/dbfformat.h"

using dbf::ReadLE16;
using dbf::ReadLE32;

namespace paradox {

namespace {

constexpr int kFixedHeader = 0x58;
// When present, these bytes sit between the fixed header and the field list, so the field list
// starts at 0x78 instead of 0x58.
constexpr int kDataHeader = 0x20;  // tables of version 4 and later
// Also the space a record loses in every block, so one record may take at most blockSize - 6
// bytes.
constexpr int kBlockHead = 6;      // next block, previous block, bytes used - record size
constexpr quint32 kNoPassword = 0xFF00FF00;

// True only when a field's length is a width its type allows; unknown types are rejected. For
// example, a short must be 2 bytes, and a memo-like field needs room for its 10-byte pointer and
// at most 255 bytes.
bool LengthFits(int type, int length) {
    switch (type) {
        case kAlpha:
        case kBytes:
            return length >= 1 && length <= 255;
        case kLogical:
            return length == 1;
        case kShort:
            return length == 2;
        case kDate:
        case kLong:
        case kTime:
        case kAutoInc:
            return length == 4;
        case kCurrency:
        case kNumber:
        case kTimestamp:
            return length == 8;
        // ReadLayout has already replaced a BCD field's stored length with kBcdLength, so this
        // only confirms that replacement.
        case kBcd:
            return length == kBcdLength;
        case kMemo:
        case kBlob:
        case kFmtMemo:
        case kOle:
        case kGraphic:
            return length >= kBlobPointerSize && length <= 255;
        default:
            return false;
    }
}

}  // namespace

// Types without a letter of their own, kBytes among them, show as 'Y'.
char TypeLetter(int type) {
    switch (type) {
        case kAlpha:
            return 'A';
        case kDate:
            return 'D';
        case kShort:
            return 'S';
        case kLong:
            return 'I';
        case kCurrency:
            return '$';
        case kNumber:
            return 'N';
        case kLogical:
            return 'L';
        case kMemo:
            return 'M';
        case kBlob:
            return 'B';
        case kFmtMemo:
            return 'F';
        case kOle:
            return 'O';
        case kGraphic:
            return 'G';
        case kTime:
            return 'T';
        case kTimestamp:
            return '@';
        case kAutoInc:
            return '+';
        case kBcd:
            return '#';
        default:
            return 'Y';
    }
}

// Fills l while reading, so after a failure it may hold partial values; why must not be null,
// because fail writes through it.
bool ReadLayout(QIODevice& file, TParadoxLayout& l, QString* why) {
    const auto fail = [why](const char* reason) {
        *why = QString::fromLatin1(reason);
        return false;
    };
    const qint64 size = file.size();
    if (!file.seek(0)) return fail("file cannot be read");
    const QByteArray fixed = file.read(kFixedHeader);
    if (fixed.size() < kFixedHeader) return fail("file shorter than a header");
    const char* p = fixed.constData();
    l.recordSize = ReadLE16(p);
    l.headerSize = ReadLE16(p + 0x02);
    const int fileType = uchar(p[0x04]);
    const int blockKb = uchar(p[0x05]);
    l.recordCount = ReadLE32(p + 0x06);
    l.fileBlocks = ReadLE16(p + 0x0C);
    const int firstBlock = ReadLE16(p + 0x0E);
    // Read as signed 16-bit, so a count with the high bit set turns negative and fails the range
    // check instead of becoming a huge count.
    const int fieldCount = qint16(ReadLE16(p + 0x21));
    quint32 password = ReadLE32(p + 0x25);
    const int version = uchar(p[0x39]);

    if (fileType != 0 && fileType != 2) return fail("not a Paradox table");
    if (version < 3 || version > 12) return fail("unknown Paradox version");
    if (blockKb < 1 || blockKb > 32) return fail("block size out of range");
    // blockKb of 1 to 32 gives 1024 to 32768 bytes; for example, 2 gives 2048, so a record may
    // then take up to 2042 bytes.
    l.blockSize = blockKb * 1024;
    if (l.recordSize <= 0 || l.recordSize > l.blockSize - kBlockHead)
        return fail("record size out of range");
    if (fieldCount < 1 || fieldCount > 255) return fail("number of fields out of range");
    if (l.headerSize < kFixedHeader || l.headerSize > size)
        return fail("header size disagrees with the file's size");

    if (!file.seek(0)) return fail("file cannot be read");
    const QByteArray head = file.read(l.headerSize);
    if (head.size() < l.headerSize) return fail("file shorter than its header");
    const char* h = head.constData();
    const bool dataHeader = version >= 5;
    const int tableNameLength = version >= 12 ? 261 : 79;
    // Example: version 7 with 3 fields puts the list at 0x78 and needs 120 + 6 + 4 + 12 + 79 = 221
    // header bytes.
    int at = kFixedHeader + (dataHeader ? kDataHeader : 0);
    // Field types and sizes, the table name's pointer, one pointer per field
    // name, the table name.
    if (qint64(at) + fieldCount * 2 + 4 + fieldCount * 4 + tableNameLength > l.headerSize)
        return fail("header shorter than its field list");
    // With a data header, the no-password marker in the first field defers to the second field at
    // 0x5C; without one, the marker counts as zero. Only 0 or the marker pass below.
    if (dataHeader) {
        if (password == kNoPassword) password = ReadLE32(h + 0x5C);
        l.codePage = ReadLE16(h + 0x6A);
    } else if (password == kNoPassword) {
        password = 0;
    }
    if (password != 0 && password != kNoPassword) return fail("table protected by a password");
    // Without a data header, codePage keeps whatever value l already held.
    if (l.codePage == 0) l.codePage = 1252;

    l.fields.clear();
    int offset = 0;
    // Types and lengths come in pairs; each offset is the sum of the lengths before it. Example:
    // Alpha 10, Short 2, Number 8 give offsets 0, 10 and 12, and a 20-byte record.
    for (int i = 0; i < fieldCount; ++i) {
        TParadoxField f;
        f.type = uchar(h[at + 2 * i]);
        f.length = uchar(h[at + 2 * i + 1]);
        // For BCD the stored byte is the number of decimals, while the field always takes 17
        // bytes.
        if (f.type == kBcd) {
            f.decimals = f.length;
            f.length = kBcdLength;
            if (f.decimals > 32) return fail("field size out of range");
        }
        if (!LengthFits(f.type, f.length)) return fail("field type or size out of range");
        f.offset = offset;
        offset += f.length;
        l.fields << f;
    }
    // Equality here keeps every offset + length inside the record that IsNull and Text index into.
    if (offset != l.recordSize) return fail("record size disagrees with its fields");
    at += fieldCount * 2 + 4 + fieldCount * 4;
    // The table name must end with a NUL inside its slot; with a 79-byte slot, a 78-character name
    // plus its NUL passes.
    const qsizetype nameEnd = head.indexOf('\0', at);
    if (nameEnd < 0 || nameEnd >= at + tableNameLength)
        return fail("table name runs past its place");
    at += tableNameLength;
    // Field names follow one after another, each ending with a NUL and up to 255 bytes long; the
    // search stays inside head, so a missing terminator fails rather than reading further.
    for (TParadoxField& f : l.fields) {
        const qsizetype end = head.indexOf('\0', at);
        if (end < 0 || end - at > 255) return fail("field names run past the header");
        f.name = head.mid(at, end - at);
        at = int(end) + 1;
    }

    // The data blocks follow the header, each chained to the next one.
    if (qint64(l.headerSize) + qint64(l.fileBlocks) * l.blockSize > size)
        return fail("file shorter than its data blocks");
    // An empty table may have no blocks at all; then there is no chain to walk.
    if (l.fileBlocks == 0) {
        if (l.recordCount != 0) return fail("records counted without data blocks");
        return true;
    }
    // Indexed by 1-based block number (slot 0 unused), so a chain that returns to a block fails,
    // and the walk takes at most fileBlocks steps.
    std::vector<bool> seen(size_t(l.fileBlocks) + 1, false);
    qint64 records = 0;
    // Example: with 2048-byte blocks and 20-byte records this is 2022, so used can reach 2020,
    // which means 102 records (6 + 2040 bytes).
    const int mostUsed = l.blockSize - kBlockHead - l.recordSize;
    // Block numbers start at 1 and 0 ends the chain; a first block of 0 counts no records.
    for (int block = firstBlock; block != 0;) {
        if (block > l.fileBlocks || seen[size_t(block)]) return fail("data blocks chained wrongly");
        seen[size_t(block)] = true;
        // Block n starts at headerSize + (n - 1) * blockSize, which the size check above keeps
        // inside the file.
        if (!file.seek(l.headerSize + qint64(block - 1) * l.blockSize))
            return fail("file cannot be read");
        const QByteArray blockHead = file.read(kBlockHead);
        if (blockHead.size() < kBlockHead) return fail("file shorter than its data blocks");
        const int used = qint16(ReadLE16(blockHead.constData() + 4));
        // used holds the bytes of the block's records less one record, so an empty block stores
        // -recordSize; this is accepted only while the table counts no records.
        if (used == -l.recordSize && l.recordCount == 0) {
            // an empty block of an empty table
        } else if (used < 0 || used > mostUsed || used % l.recordSize != 0) {
            return fail("data block size out of range");
        } else {
            // Example: used 40 with 20-byte records means 3 records.
            records += used / l.recordSize + 1;
        }
        // The first two bytes of the block head give the next block's number.
        block = ReadLE16(blockHead.constData());
    }
    // Blocks outside the chain are not counted, so records reachable from the first block must
    // match the header exactly.
    if (records != l.recordCount) return fail("number of records disagrees with the data blocks");
    return true;
}

}  // namespace paradox
