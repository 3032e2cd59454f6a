// The import's advanced parameters as the "Advanced parameters" dialog holds
// them (numbers as the texts typed), the checks its OK makes and what OK
// writes back into the setting.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

struct TImportSetting;

struct TImportAdvanced {
    int recSeparator = 0;  // as TImportSetting: 0 CRLF, 1 CR, 2 LF, 3 other, 4 none
    QString recSepOther;
    QString recLength;
    bool oemConvert = false, upper = false, lower = false;
    QString startingLine;
    bool importAll = true;
    QString maxLines;
    bool appendRecords = true;
    bool useIndex = false;  // update mode: by an index, else the table's own order
    QString indexName;      // the index chosen, empty when none is
    bool keyLookUp = false, appendFields = false, appendIfEof = false;
    int dateOrder = 0;
    QChar dateSeparator, timeSeparator, decimalSeparator;  // null: none given
    bool fourDigits = true, leadingZeroes = true;
};

// The setting's values; a format character the setting leaves to the system
// shows the one the run uses.
TImportAdvanced AdvancedOf(const TImportSetting& setting);

// Where a check of OK failed.
enum class TAdvancedFault { None, Index, RecLength, StartingLine, MaxLines };
struct TAdvancedCheck {
    TAdvancedFault fault = TAdvancedFault::None;
    QString message;
};

// The checks of OK in order: with update by an index and indexes to choose
// from, one must be chosen ("You must choose an index"); the record length
// (with no separator), the start line and, unless everything is imported,
// the number of lines must be whole numbers a saved setting can hold: a
// length up to 65535, a start line from 1, a count from 0 ("Illegal Number").
TAdvancedCheck CheckAdvanced(const TImportAdvanced& a, const QStringList& indexes);

// Writes checked values into the setting: the update options only in update
// mode (else off), the index name only when an index is used, each format
// character only when given.
void ApplyAdvanced(const TImportAdvanced& a, TImportSetting& setting);
