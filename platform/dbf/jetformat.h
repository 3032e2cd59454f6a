// The layout of an Access (Jet) database file, as far as we check it
// ourselves before the library reads one, and the value encodings of its
// rows. No file access here.
//
// A file is a run of pages of one size (2048 bytes in Jet 3, 4096 in Jet 4
// and later). Page 0 describes the database, page 2 defines the catalogue
// table (MSysObjects) whose rows name every table and the page of its
// definition. Each page starts with its type byte.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace jet {

constexpr int kJet3PageSize = 2048;
constexpr int kJet4PageSize = 4096;
constexpr int kCataloguePage = 2;
constexpr int kSignatureOffset = 4;
constexpr int kVersionOffset = 0x14;
constexpr const char kJetSignature[] = "Standard Jet DB";
constexpr const char kAceSignature[] = "Standard ACE DB";

enum PageType : uint8_t { kDatabasePage = 0x00, kDataPage = 0x01, kTableDefinitionPage = 0x02 };

// Byte 0x14 of page 0.
enum Version : uint8_t { kJet3 = 0, kJet4 = 1, kAccess2007 = 2, kAccess2016 = 5 };

// Column types of a table definition.
enum ColumnType : uint8_t {
    kBool = 0x01,
    kByte = 0x02,
    kInt = 0x03,
    kLong = 0x04,
    kMoney = 0x05,
    kFloat = 0x06,
    kDouble = 0x07,
    kDateTime = 0x08,
    kBinary = 0x09,
    kText = 0x0A,
    kOle = 0x0B,
    kMemo = 0x0C,
    kGuid = 0x0F,
    kNumeric = 0x10,
};

// A memo or OLE value in a row starts with 12 bytes: its length in the low
// 30 bits of the first four, and in the top two bits where the bytes are.
constexpr int kLongValueHeader = 12;
constexpr uint32_t kLongValueInline = 0x80000000u;      // right after the header
constexpr uint32_t kLongValueSinglePage = 0x40000000u;  // one row of a long-value page
constexpr uint32_t kLongValueLengthMask = 0x3FFFFFFFu;  // else a chain of rows

// The page size of a file that starts with `head`, or 0 (and why) when
// `head` is not the start of an Access database.
int PageSize(const QByteArray& head, QString* why);

// Checks the start of a file (its first three pages, or all of it when
// shorter) against the file's size: signature, version, page size, a whole
// number of pages and the catalogue's definition page. False and why when
// the file must not be handed to the library.
bool CheckFile(const QByteArray& head, qint64 fileSize, QString* why);

// A Jet 4 text or memo value: UCS-2, or when it starts with FF FE the
// compressed form, one byte a character, where a 0 byte switches to and
// from two bytes a character.
QString DecodeText(const QByteArray& bytes);

// A date/time value: days since 30 December 1899, the time of day as the
// fraction. "yyyy-MM-dd", with " hh:mm:ss" when the time is not midnight.
QString DateText(double days);

}  // namespace jet
