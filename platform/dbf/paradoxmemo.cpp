/*
 * Reads memo contents of a Paradox table from its .mb file, starting from the 10-byte pointer that
 * ends each memo field. Open finds the file next to the table and confirms the header block. Read
 * decodes the pointer: a short memo is returned from the record itself, a longer one from a
 * single-memo block or from an entry of a shared block. ReadAt checks every range against the size
 * taken at Open, and Damaged raises ETableRead with the memo file's name.
 */
#include "platform/dbf/paradoxmemo.h"

#include <QDir>
#include <QFileInfo>

#include "platform/dbf/dbfformat.h"
#include "platform/dbf/paradoxheader.h"
#include "platform/dbf/tablereader.h"

using dbf::ReadLE32;

namespace {

constexpr qint64 kBlock = 4096;
constexpr int kSingleHead = 9;   // type, blocks, size, modification number
constexpr int kSharedHead = 12;  // type, blocks, then unused bytes
constexpr int kSharedEntry = 5;  // paragraph, paragraphs, modification number, bytes in the last
constexpr int kSharedEntries = 64;
constexpr int kParagraph = 16;

enum : char { kHeaderBlock = 0, kSingleBlock = 2, kSharedBlock = 3 };

}  // namespace

void TParadoxMemoFile::Damaged(const QString& why) const {
    throw ETableRead(QString("%1: %2").arg(QFileInfo(file_.fileName()).fileName(), why));
}

// The extension is tried in four casings so the file is found on case-sensitive file systems; the
// first that exists is used.
void TParadoxMemoFile::Open(const QString& table) {
    const QFileInfo info(table);
    QString path;
    for (const char* ext : {"mb", "MB", "Mb", "mB"}) {
        const QString candidate = info.dir().filePath(info.completeBaseName() + "." + ext);
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) throw ETableRead(QString("%1: memo file missing").arg(info.fileName()));
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) throw ETableRead(file_.errorString());
    size_ = file_.size();
    const QByteArray head = ReadAt(0, 1);
    // The file must hold at least one whole 4096-byte block whose first byte marks the header
    // block.
    if (size_ < kBlock || head.at(0) != kHeaderBlock) Damaged("memo file without its header block");
}

quint32 TParadoxMemoFile::SizeOf(const char* field, int length) {
    // The size is the second 4-byte value of the pointer; for a 20-byte field it is bytes 14 to
    // 17.
    return ReadLE32(field + length - paradox::kBlobPointerSize + 4);
}

QByteArray TParadoxMemoFile::ReadAt(qint64 at, qint64 length) {
    if (at < 0 || length < 0 || at + length > size_) Damaged("memo past the memo file's end");
    if (!file_.seek(at)) Damaged(file_.errorString());
    QByteArray bytes = file_.read(length);
    if (bytes.size() != length) Damaged("memo file cut short");
    return bytes;
}

QByteArray TParadoxMemoFile::Read(const char* field, int length) {
    const int leader = length - paradox::kBlobPointerSize;
    const char* pointer = field + leader;
    const quint32 place = ReadLE32(pointer);
    const qint64 size = ReadLE32(pointer + 4);
    if (size == 0) return {};
    // Example: a 20-byte field leaves a 10-byte leader, so a memo of up to 10 bytes never touches
    // the .mb file.
    if (size <= leader) return QByteArray(field, int(size));
    if (!IsOpen()) Damaged("memo file missing");
    // The upper 24 bits give the block's offset and the low byte gives the entry index; 0x2003
    // means block 8192, entry 3. Offset 0 is the header block and is rejected.
    const qint64 block = place & 0xFFFFFF00u;
    const int index = int(place & 0xFF);
    if (block == 0 || block % kBlock != 0) Damaged("memo pointer out of range");
    const char type = ReadAt(block, 1).at(0);
    if (type == kSingleBlock) {
        // A single-memo block is addressed with index 0xFF only, and its head repeats the memo's
        // size at byte 3.
        if (index != 0xFF) Damaged("memo pointer out of range");
        const QByteArray head = ReadAt(block, kSingleHead);
        if (ReadLE32(head.constData() + 3) != size) Damaged("memo size disagrees with its block");
        return ReadAt(block + kSingleHead, size);
    }
    if (type != kSharedBlock || index >= kSharedEntries)
        Damaged("memo pointer leads to the wrong kind of block");
    const QByteArray entry = ReadAt(block + kSharedHead + index * kSharedEntry, kSharedEntry);
    const int first = uchar(entry.at(0));
    const int paragraphs = uchar(entry.at(1));
    const int inLast = uchar(entry.at(4));
    const int tableEnd = kSharedHead + kSharedEntries * kSharedEntry;
    // Data must start after the 64-entry table (332 bytes, so at least paragraph 21), fill exactly
    // size bytes and stay inside the block. Example: size 40 needs 3 paragraphs with 8 bytes in
    // the last (32 + 8).
    if (first * kParagraph < tableEnd || paragraphs < 1 || inLast < 1 || inLast > kParagraph ||
        (paragraphs - 1) * kParagraph + inLast != size || first * kParagraph + size > kBlock)
        Damaged("memo entry out of range");
    return ReadAt(block + first * kParagraph, size);
}
