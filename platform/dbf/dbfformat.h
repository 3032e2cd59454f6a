// The layout of a dBase table file (.DBF) and of its memo files: dBase III
// (.DBT), FoxPro (.FPT) and Visual FoxPro. Plain descriptions and the byte
// arithmetic both the reader and the writer share; no file access here.
//
// A table file is a 32-byte header, one 32-byte description per field, the
// byte 0x0D, (Visual FoxPro only) a 263-byte back link, then the records:
// each starts with a deletion flag ('*' deleted, ' ' live) followed by the
// fields' bytes in order, and the file ends with 0x1A.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace dbf {

// First byte of the header.
enum Version : uint8_t {
    kDBase3 = 0x03,
    kDBase3Memo = 0x83,  // dBase III with a .DBT memo file
    kFoxBase = 0x02,
    kFoxProMemo = 0xF5,  // FoxPro 2 with a .FPT memo file
    kVisualFoxPro = 0x30,
    kVisualFoxProAuto = 0x31,
    kVisualFoxProVar = 0x32,
    kDBase4Memo = 0x8B,
};

constexpr int kHeaderSize = 32;
constexpr int kFieldDescriptorSize = 32;
constexpr char kHeaderTerminator = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr int kVisualFoxProBacklink = 263;
constexpr int kMaxFieldName = 10;
constexpr int kDbtBlockSize = 512;  // dBase III memo block
constexpr int kFptHeaderSize = 512;

struct TDbfField {
    QString name;       // up to 10 characters, upper case by custom
    char type = 'C';    // C N F L D M (dBase), I B T Y G P (FoxPro family)
    int length = 0;     // bytes in the record
    int decimals = 0;   // N and F only
    int offset = 0;     // from the start of the record (after the deletion flag: 1)
    uint8_t flags = 0;  // Visual FoxPro: 0x02 may be NULL, 0x04 binary
    bool IsMemo() const { return type == 'M' || type == 'G' || type == 'P'; }
};

struct TDbfHeader {
    uint8_t version = kDBase3;
    int year = 0, month = 0, day = 0;  // last update; year as stored + 1900
    uint32_t recordCount = 0;
    uint16_t headerLength = 0;  // bytes before the first record
    uint16_t recordLength = 0;  // bytes per record, deletion flag included
    uint8_t tableFlags = 0;     // Visual FoxPro: 0x02 has a memo file
    uint8_t codePage = 0;       // language driver id (0x03 = Windows 1252)
    QList<TDbfField> fields;

    bool IsVisualFoxPro() const {
        return version == kVisualFoxPro || version == kVisualFoxProAuto ||
               version == kVisualFoxProVar;
    }
    bool IsFoxPro() const { return IsVisualFoxPro() || version == kFoxProMemo; }
    bool HasMemo() const;
    // The memo file that goes with the table: "FPT" for the FoxPro family,
    // "DBT" otherwise.
    QString MemoExtension() const { return IsFoxPro() ? "FPT" : "DBT"; }
};

// Reads the header and field descriptions from the first bytes of a file.
// Returns false (with a reason) when they do not hold together: a field
// narrower than its binary value (integer, double, currency, date-time), a
// field beyond the record, a record length that is not the sum of the fields, a
// header longer than the bytes given or a file shorter than its records.
bool ParseHeader(const QByteArray& head, qint64 fileSize, TDbfHeader& out, QString* why);

// The bytes of a header for the given fields (offsets and record length
// computed here), terminator and, for Visual FoxPro, the back link included.
QByteArray BuildHeader(TDbfHeader& header);

// Code page byte to a text codec name, and back; unknown bytes give
// "windows-1252".
const char* CodecForCodePage(uint8_t codePage);
uint8_t CodePageForCodec(const QByteArray& codec);

// Little- and big-endian numbers in a byte string.
uint32_t ReadLE32(const char* p);
uint16_t ReadLE16(const char* p);
uint32_t ReadBE32(const char* p);
uint16_t ReadBE16(const char* p);

}  // namespace dbf
