// One saved import setting and the settings file that keeps them: section
// "general" (LastFile, LastTable), section "settings" (the list) and one
// section per setting, "__LastSetting__" being the one each Finish saves.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "admin/importexport/settingsfile.h"

class TIniFile;

constexpr int kImportColumns = 101;  // source columns 0 to 100
constexpr int kImportBreaks = 100;

struct TImportColumn {
    QString field;       // target field, empty when not assigned
    int dateOrder = -1;  // for a date field, as TImportSetting::dateOrder
    int offset = 0;      // fixed format: first character, from 1
    int length = 0;
};

struct TImportSetting {
    int typeFormat = 0;                        // 0 delimited .. 6 ODBC
    int delimiter = 0;                         // 0 ", 1 ', 2 none
    QString separators = QStringLiteral(",");  // characters in the order chosen
    int recSeparator = 0;
    QString recSepOther = QStringLiteral(" ");
    int recLength = 0;
    int maxLines = 0;
    bool oemConvert = false, upper = false, lower = false;
    int startingLine = 1;
    bool appendRecords = true, updateIndex = false;
    QString indexName;
    bool keyLookUp = false, appendFields = false, appendIfEof = false;
    int dateOrder = 0;  // 0 DMY, 1 MDY, 2 YMD, 3 YDM, 4 MYD, 5 DYM
    bool leadingZeroes = true, fourDigits = true;
    QChar dateSeparator, timeSeparator, decimalSeparator;  // empty: the system's
    QList<TImportColumn> columns = QList<TImportColumn>(kImportColumns);
    QList<int> breaks;  // fixed format: marker positions, ascending
};

// What a read setting is checked against.
struct TImportTarget {
    QStringList fields;                             // of the target table
    std::function<bool(int format)> formatOffered;  // null: every format
};

// Writes the setting's section (erased first) in key order and lists it in
// "settings" (the automatic "__LastSetting__" included, never shown).
void SaveImportSetting(TIniFile& ini, const QString& name, const TImportSetting& setting);

// Reads a setting into `setting` (a missing key keeps its default) and checks
// it; raises EError "INI file corrupted" (values read so far kept), "This
// setting is incompatible with the database" or "The file format of this
// setting is not available" (both restoring the default setting).
void ReadImportSetting(const TIniFile& ini, const QString& name, const TImportTarget& target,
                       TImportSetting& setting);

// The setting each Finish saved, or the default setting when it is missing
// or does not read (quietly: nothing is asked of the user).
TImportSetting ReadLastSetting(const TIniFile& ini, const TImportTarget& target);

void DeleteImportSetting(TIniFile& ini, const QString& name);

// "LastFile" and "LastTable" of section "general". An ODBC connect string
// is kept without any password attribute.
void SaveLastSource(TIniFile& ini, const QString& file, const QString& table, bool odbc);
