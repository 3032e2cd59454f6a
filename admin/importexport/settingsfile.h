// The layout both transfer wizards share in their settings file: section
// "general" (the last file used), section "settings" listing the saved
// settings, one section per setting, and "__LastSetting__", the setting each
// Finish saves, which is never listed to the user.
#pragma once

#include <QString>
#include <QStringList>

#include "admin/importexport/inifile.h"
#include "admin/importexport/transfererror.h"

inline const QString kLastSetting = QStringLiteral("__LastSetting__");

// The codes a setting keeps for the field separators: the separator's place
// here (0 comma, 1 semicolon, 2 space, 3 tab); and for the string delimiter
// (0 double quote, 1 single quote, 2 none).
inline const QString kSeparatorCodes = QStringLiteral(",; \t");
inline const QString kDelimiterCodes = QStringLiteral("\"'");

// Whether a setting of that name would take the place of one of the file's
// own sections ("general", "settings", in any case).
bool IsOwnSection(const QString& name);

QStringList ListSettings(const TIniFile& ini);  // without "__LastSetting__"
// Names the setting in "settings".
void ListSetting(TIniFile& ini, const QString& name);
// Whether "settings" names the setting ("__LastSetting__" included).
bool SettingListed(const TIniFile& ini, const QString& name);
// Erases the setting's section and its entry in "settings".
void DeleteSetting(TIniFile& ini, const QString& name);

QString LastFile(const TIniFile& ini);
void SetLastFile(TIniFile& ini, const QString& file);
QString LastTable(const TIniFile& ini);
void SetLastTable(TIniFile& ini, const QString& table);

// "INI file corrupted": a value of a setting is out of its range.
class ESettingCorrupted : public EError {
public:
    ESettingCorrupted();
};

// Raises ESettingCorrupted.
[[noreturn]] void SettingCorrupted();

// The keys both kinds of setting keep for the records taken and their
// conversions, in the order they are written: "MaxLines", "OemConvert",
// "Upper", "Lower", "StartingLine". Setting: any struct with those members.
template <class Setting>
void WriteRecordKeys(TIniFile& ini, const QString& name, const Setting& s) {
    ini.WriteInteger(name, "MaxLines", s.maxLines);
    ini.WriteBool(name, "OemConvert", s.oemConvert);
    ini.WriteBool(name, "Upper", s.upper);
    ini.WriteBool(name, "Lower", s.lower);
    ini.WriteInteger(name, "StartingLine", s.startingLine);
}

// Reads them back, a missing key meaning every record from the first, with
// no conversion; false when the count is below 0 or the start line below 1.
template <class Setting>
bool ReadRecordKeys(const TIniFile& ini, const QString& name, Setting& s) {
    s.maxLines = ini.ReadInteger(name, "MaxLines", 0);
    s.oemConvert = ini.ReadBool(name, "OemConvert", false);
    s.upper = ini.ReadBool(name, "Upper", false);
    s.lower = ini.ReadBool(name, "Lower", false);
    s.startingLine = ini.ReadInteger(name, "StartingLine", 1);
    return s.maxLines >= 0 && s.startingLine >= 1;
}

// The format keys both kinds of setting keep, in the order they are written:
// "DateOrder", "LeadingZeroes", "FourDigits" and the date, time and decimal
// characters. Setting: any struct with those members.
template <class Setting>
void WriteFormatKeys(TIniFile& ini, const QString& name, const Setting& s) {
    const auto oneChar = [](QChar c) { return c.isNull() ? QString() : QString(c); };
    ini.WriteInteger(name, "DateOrder", s.dateOrder);
    ini.WriteBool(name, "LeadingZeroes", s.leadingZeroes);
    ini.WriteBool(name, "FourDigits", s.fourDigits);
    ini.WriteString(name, "DateSeparator", oneChar(s.dateSeparator));
    ini.WriteString(name, "TimeSeparator", oneChar(s.timeSeparator));
    ini.WriteString(name, "DecimalSeparator", oneChar(s.decimalSeparator));
}

// Reads them back, a missing key taking the value of `defaults`; false when
// the date order is out of range.
template <class Setting>
bool ReadFormatKeys(const TIniFile& ini, const QString& name, const Setting& defaults, Setting& s) {
    const auto oneChar = [&](const char* key, QChar def) {
        const QString v = ini.ReadString(name, key, QString());
        return v.isEmpty() ? def : v.at(0);
    };
    s.dateOrder = ini.ReadInteger(name, "DateOrder", defaults.dateOrder);
    s.leadingZeroes = ini.ReadBool(name, "LeadingZeroes", defaults.leadingZeroes);
    s.fourDigits = ini.ReadBool(name, "FourDigits", defaults.fourDigits);
    s.dateSeparator = oneChar("DateSeparator", defaults.dateSeparator);
    s.timeSeparator = oneChar("TimeSeparator", defaults.timeSeparator);
    s.decimalSeparator = oneChar("DecimalSeparator", defaults.decimalSeparator);
    return s.dateOrder >= 0 && s.dateOrder <= 5;
}
