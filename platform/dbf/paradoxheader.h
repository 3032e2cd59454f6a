// The layout of a Paradox table file (.db), read and checked against the
// file's size before pxlib is given the file: pxlib trusts every count and
// offset of the header and of the data blocks' chain, and reads past its
// buffers when they are wrong.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

namespace paradox {

// pxlib's field type numbers.
enum TFieldType : int {
    kAlpha = 0x01,
    kDate = 0x02,
    kShort = 0x03,
    kLong = 0x04,
    kCurrency = 0x05,
    kNumber = 0x06,
    kLogical = 0x09,
    kMemo = 0x0C,
    kBlob = 0x0D,
    kFmtMemo = 0x0E,
    kOle = 0x0F,
    kGraphic = 0x10,
    kTime = 0x14,
    kTimestamp = 0x15,
    kAutoInc = 0x16,
    kBcd = 0x17,
    kBytes = 0x18,
};

constexpr int kBlobPointerSize = 10;  // the end of a memo field: offset, size, modification
constexpr int kBcdLength = 17;

struct TParadoxField {
    QByteArray name;  // as stored, in the table's code page
    int type = 0;
    int length = 0;    // bytes in the record
    int decimals = 0;  // BCD only
    int offset = 0;    // in the record
    bool IsBlob() const { return type >= kMemo && type <= kGraphic; }
};

struct TParadoxLayout {
    int recordSize = 0;
    int headerSize = 0;
    int blockSize = 0;
    int fileBlocks = 0;
    qint64 recordCount = 0;
    int codePage = 1252;
    QList<TParadoxField> fields;
};

// The type letter Paradox shows for a field type ("A", "N", "$", "@", ...).
char TypeLetter(int type);

// Reads the header and follows the chain of data blocks; false with the
// reason in *why when anything disagrees with the rest or with the size.
bool ReadLayout(QIODevice& file, TParadoxLayout& layout, QString* why);

}  // namespace paradox
