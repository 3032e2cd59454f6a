/*
 * Reads a dBase or FoxPro table record by record as text. The constructor parses and checks the
 * header and leaves the hidden Visual FoxPro null-flags field out of the fields callers see. It
 * also opens the memo file when a memo field is present. Next steps over deleted records and keeps
 * the current one in record_, from which IsNull, Text and Memo cut each field's bytes. Any
 * inconsistency raises ETableRead through Damaged, prefixed with the file's name.
 */
#include "platform/dbf/dbfreader.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cstring>

using namespace dbf;

namespace {
// The memo file next to the table, in whatever case its extension is.
QString MemoPath(const QString& table, const QString& extension) {
    const QFileInfo info(table);
    const QString base = info.completeBaseName();
    // Lower case is tried first, then upper, e.g. "Data.fpt" then "Data.FPT"; a mixed-case
    // extension is not found and an empty path comes back.
    for (const QString& ext : {extension.toLower(), extension.toUpper()}) {
        const QString path = info.dir().filePath(base + "." + ext);
        if (QFileInfo::exists(path)) return path;
    }
    return {};
}
}  // namespace

void TDbfReader::Damaged(const QString& why) const {
    throw ETableRead(QString("%1: %2").arg(QFileInfo(path_).fileName(), why));
}

TDbfReader::TDbfReader(const QString& path) : path_(path), file_(path) {
    if (!file_.open(QIODevice::ReadOnly)) throw ETableRead(file_.errorString());
    // The first 32 bytes give the header length. The header is then read again whole, at least 33
    // bytes, so ParseHeader sees every descriptor; a file cut short yields fewer bytes and fails
    // there.
    const QByteArray head32 = file_.read(kHeaderSize);
    if (head32.size() < kHeaderSize) Damaged("file shorter than a header");
    const int headerLength = ReadLE16(head32.constData() + 8);
    file_.seek(0);
    const QByteArray head = file_.read(std::max(headerLength, kHeaderSize + 1));
    QString why;
    if (!ParseHeader(head, file_.size(), header_, &why)) Damaged(why);
    // Latin-1 is used when the named codec is not available.
    decoder_ = QStringDecoder(CodecForCodePage(header_.codePage));
    if (!decoder_.isValid()) decoder_ = QStringDecoder(QStringDecoder::Latin1);
    int bit = 0;
    for (int i = 0; i < header_.fields.size(); ++i) {
        const TDbfField& f = header_.fields[i];
        // Null bits are numbered across nullable fields in order: with the second and fourth
        // nullable, they get bits 0 and 1. nullBit_ is indexed by header field, the hidden one
        // included.
        const bool nullable = header_.IsVisualFoxPro() && (f.flags & 0x02);
        nullBit_ << (nullable ? bit++ : -1);
        // The hidden field stays out of columns_, so the field numbers callers use skip it.
        if (f.type == '0') {  // the hidden field of null bits
            nullFlags_ = i;
            continue;
        }
        // columns_ maps a caller's field number to its index in header_.fields.
        columns_ << i;
        fields_ << TTableField{f.name, f.type, f.length, f.decimals};
    }
    bool memo = false;
    for (const auto& f : header_.fields) memo |= f.IsMemo();
    // A memo field requires its memo file; without one the table is refused.
    if (memo) {
        const QString memoPath = MemoPath(path, header_.MemoExtension());
        if (memoPath.isEmpty()) Damaged("memo file missing");
        memo_.setFileName(memoPath);
        if (!memo_.open(QIODevice::ReadOnly)) throw ETableRead(memo_.errorString());
        if (header_.IsFoxPro()) {
            const QByteArray mh = memo_.read(8);
            if (mh.size() < 8) Damaged("memo file shorter than its header");
            // A FoxPro memo file gives its block size big-endian at offset 6 of its header.
            memoBlock_ = ReadBE16(mh.constData() + 6);
            if (memoBlock_ <= 0) Damaged("memo block size out of range");
        }
    }
    // Records start at the header length, whatever lies before it.
    file_.seek(header_.headerLength);
}

bool TDbfReader::Next() {
    // read_ counts every record taken, deleted ones too, so at most recordCount are read; 0x1A
    // ends the loop sooner.
    while (read_ < header_.recordCount) {
        record_ = file_.read(header_.recordLength);
        ++read_;
        if (record_.size() < header_.recordLength) Damaged("file shorter than its records");
        if (record_.at(0) == kEndOfFile) return false;
        // '*' marks a deleted record; any other first byte is a live one.
        if (record_.at(0) != '*') return true;
    }
    return false;
}

QByteArray TDbfReader::Raw(int field) const {
    const TDbfField& f = header_.fields[columns_[field]];
    return record_.mid(f.offset, f.length);
}

bool TDbfReader::IsNull(int field) const {
    const int at = columns_[field];
    // e.g. bit 10 is bit 2 of the flags field's second byte; a bit past the field's length is not
    // read.
    if (nullFlags_ >= 0 && nullBit_[at] >= 0) {
        const TDbfField& flags = header_.fields[nullFlags_];
        const int bit = nullBit_[at];
        if (bit / 8 < flags.length && (uchar(record_.at(flags.offset + bit / 8)) >> (bit % 8)) & 1)
            return true;
    }
    const TDbfField& f = header_.fields[at];
    const QByteArray raw = Raw(field);
    switch (f.type) {
        case 'C':
        case 'I':
        case 'B':
        case 'Y':
            // These types are NULL only through the flag bit above.
            return false;
        case 'L':
            return raw.trimmed().isEmpty() || raw.at(0) == '?';
        case 'T':
            // A zero Julian day in the first four bytes marks an empty date-time.
            return ReadLE32(raw.constData()) == 0;
        case 'M':
        case 'G':
        case 'P':
            // Four bytes hold a binary block number; otherwise the number is digits, and blank or
            // all zeros mean no memo.
            if (f.length == 4) return ReadLE32(raw.constData()) == 0;
            // A block number that does not read is damage, for Memo to refuse.
            return raw.trimmed().isEmpty() ||
                   raw.trimmed() == QByteArray(raw.trimmed().size(), '0');
        default:
            return raw.trimmed().isEmpty();
    }
}

QString TDbfReader::Memo(int field) const {
    const TDbfField& f = header_.fields[columns_[field]];
    const QByteArray raw = Raw(field);
    bool number = true;
    // The block number comes from four little-endian bytes or from text digits; blank text counts
    // as 0.
    const qint64 block = f.length == 4             ? qint64(ReadLE32(raw.constData()))
                         : raw.trimmed().isEmpty() ? 0
                                                   : raw.trimmed().toLongLong(&number);
    if (!number) Damaged("memo block number out of range");
    // A block of 0 or below means no memo, given as a null string.
    if (block <= 0) return {};
    // seek and read move the file's position, which this const method needs const_cast for.
    QFile& memo = const_cast<QFile&>(memo_);
    // Checked before it is multiplied: a huge number must not wrap round.
    if (block > (memo.size() - 1) / memoBlock_) Damaged("memo block past the memo file's end");
    // The check above keeps the block's start inside the file: with a memo of 2048 bytes and
    // blocks of 512, blocks up to 3 pass, the last at byte 1536.
    const qint64 at = block * memoBlock_;
    if (!memo.seek(at)) Damaged("memo block past the memo file's end");
    QByteArray text;
    if (header_.IsFoxPro()) {
        const QByteArray head = memo.read(8);
        if (head.size() < 8) Damaged("memo block cut");
        // A FoxPro block begins with 8 bytes, the text's length big-endian at offset 4; that
        // length must fit in the rest of the file.
        const quint32 length = ReadBE32(head.constData() + 4);
        if (qint64(length) > memo.size() - at - 8) Damaged("memo longer than the memo file");
        text = memo.read(length);
    } else {
        // dBase III: the text runs to 0x1A, block after block.
        while (true) {
            const QByteArray part = memo.read(kDbtBlockSize);
            const qsizetype end = part.indexOf(kEndOfFile);
            text += end >= 0 ? part.left(end) : part;
            if (end >= 0) break;
            // A short part without 0x1A means the file ended before the memo did.
            if (part.size() < kDbtBlockSize) Damaged("memo runs past the memo file's end");
        }
    }
    // Memos are decoded with the table's code page.
    return decoder_.decode(text);
}

QString TDbfReader::Text(int field) const {
    if (IsNull(field)) return {};
    const TDbfField& f = header_.fields[columns_[field]];
    const QByteArray raw = Raw(field);
    const char* p = raw.constData();
    switch (f.type) {
        case 'C': {
            QString s = decoder_.decode(raw);
            while (s.endsWith(u' ') || s.endsWith(QChar())) s.chop(1);
            return s;
        }
        case 'L': {
            // Clearing 0x20 upper-cases an ASCII letter, so 't' and 'y' count too; any other byte
            // gives "False".
            const char c = char(raw.at(0) & ~0x20);  // upper case
            return c == 'T' || c == 'Y' ? "True" : "False";
        }
        case 'D': {
            // Stored as eight digits, year, month, day; shown in ISO form with dashes, while
            // digits that make no date raise ETableRead.
            const QDate d = QDate::fromString(QString::fromLatin1(raw), "yyyyMMdd");
            if (!d.isValid()) Damaged(QString("bad date in field %1").arg(f.name));
            return d.toString(Qt::ISODate);
        }
        case 'I':
            return QString::number(qint32(ReadLE32(p)));
        case 'B': {
            double v;
            memcpy(&v, p, sizeof v);
            return QString::number(v, 'g', 15);
        }
        case 'Y': {
            qint64 v;
            memcpy(&v, p, sizeof v);
            // Currency is stored scaled by 10000: 123456 gives "12.3456".
            return QString::number(double(v) / 10000.0, 'f', 4);
        }
        case 'T': {
            const QDate d = QDate::fromJulianDay(ReadLE32(p));
            // The day is a Julian day number and the time milliseconds since midnight, taken
            // modulo one day.
            const QTime t = QTime::fromMSecsSinceStartOfDay(int(ReadLE32(p + 4) % 86400000u));
            return QDateTime(d, t).toString("yyyy-MM-dd hh:mm:ss");
        }
        case 'M':
        case 'G':
        case 'P':
            return Memo(field);
        default:
            // Other types, N and F among them, are kept as their trimmed Latin-1 text.
            return QString::fromLatin1(raw).trimmed();
    }
}
