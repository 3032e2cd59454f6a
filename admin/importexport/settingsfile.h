// The layout both transfer wizards share in their settings file: section
// "general" (the last file used), section "settings" listing the saved
// settings, one section per setting, and "__LastSetting__", the setting each
// Finish saves, which is never listed to the user.
#pragma once

#include <QString>
#include <QStringList>

class TIniFile;

inline const QString kLastSetting = QStringLiteral("__LastSetting__");

QStringList ListSettings(const TIniFile& ini);  // without "__LastSetting__"
// Whether "settings" names the setting ("__LastSetting__" included).
bool SettingListed(const TIniFile& ini, const QString& name);
// Erases the setting's section and its entry in "settings".
void DeleteSetting(TIniFile& ini, const QString& name);

QString LastFile(const TIniFile& ini);
void SetLastFile(TIniFile& ini, const QString& file);
