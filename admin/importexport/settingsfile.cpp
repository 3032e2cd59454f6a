/*
 * Keeps the layout the wizards share in their settings file, reading and writing it through
 * TIniFile; nothing here saves the file.
 */
#include "admin/importexport/settingsfile.h"

#include "admin/importexport/inifile.h"

namespace {
const QString kGeneral = QStringLiteral("general");
const QString kSettings = QStringLiteral("settings");
}  // namespace

bool IsOwnSection(const QString& name) {
    // The name is trimmed first, so " General " is also taken as one of the file's own sections.
    const QString t = name.trimmed();
    return t.compare(kGeneral, Qt::CaseInsensitive) == 0 ||
           t.compare(kSettings, Qt::CaseInsensitive) == 0;
}

QStringList ListSettings(const TIniFile& ini) {
    QStringList names = ini.Keys(kSettings);
    // The key is matched without regard to case, as TIniFile compares keys, so no spelling of it
    // reaches the list.
    names.removeIf(
        [](const QString& n) { return n.compare(kLastSetting, Qt::CaseInsensitive) == 0; });
    return names;
}

void ListSetting(TIniFile& ini, const QString& name) {
    // A listed setting has an empty value; only the key's presence matters to SettingListed.
    ini.WriteString(kSettings, name, QString());
}

bool SettingListed(const TIniFile& ini, const QString& name) {
    return ini.ValueExists(kSettings, name);
}

void DeleteSetting(TIniFile& ini, const QString& name) {
    ini.EraseSection(name);
    ini.DeleteKey(kSettings, name);
}

QString LastFile(const TIniFile& ini) { return ini.ReadString(kGeneral, "LastFile", QString()); }

void SetLastFile(TIniFile& ini, const QString& file) {
    ini.WriteString(kGeneral, "LastFile", file);
}

QString LastTable(const TIniFile& ini) { return ini.ReadString(kGeneral, "LastTable", QString()); }

void SetLastTable(TIniFile& ini, const QString& table) {
    ini.WriteString(kGeneral, "LastTable", table);
}

ESettingCorrupted::ESettingCorrupted() : EError("INI file corrupted") {}

void SettingCorrupted() { throw ESettingCorrupted(); }
