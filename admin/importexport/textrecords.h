// Cutting a text file into records, as the import's preview and run read it.
#pragma once

#include <QString>
#include <QStringList>

class TTextSource;

// How records end (the saved setting's numbers).
enum TRecordMode { kRecCrLf = 0, kRecCr = 1, kRecLf = 2, kRecOther = 3, kRecLength = 4 };

struct TRecordFormat {
    int mode = kRecCrLf;
    QString other;         // kRecOther: 1 to 5 characters; empty reads as CRLF
    int recordLength = 0;  // kRecLength: characters per record; 0 never ends one
    // Delimited text: a CR or LF inside quotes is part of the value, not the
    // end of the record (null: no quotes).
    QChar quote;
    QString separators;
};

constexpr int kPreviewLines = 20;

// Reads the next record into `record` (line ends removed; in LF mode a CR
// before the LF goes too). False when the file had no character left.
bool ReadRecord(TTextSource& file, QString& record, const TRecordFormat& format);

// The preview: up to 20 records from record `startLine` (counted from 1).
// A read error ends the list quietly with what was read.
QStringList ReadFileRecords(TTextSource& file, int startLine, const TRecordFormat& format);

// The line-end guess from the first 3000 characters: CRLF when most LFs
// follow a CR, or when CR and LF are as many (none included); otherwise more
// LF give LF, more CR give CR.
int GuessRecordSeparator(TTextSource& file);
