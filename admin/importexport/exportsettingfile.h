// One export setting in the settings file: its section's keys, in the order
// they are written, and their reading back against the table exported.
#pragma once

#include <QString>
#include <QStringList>

#include "admin/importexport/exportsettings.h"

class TIniFile;

// Writes the setting's section (erased first) and lists it in "settings".
void SaveExportSetting(TIniFile& ini, const QString& name, const TExportSettings& s);

// The setting `name`, each missing key taking its value from `defaults` (the
// table's default setting, widths included). Raises EError "INI file
// corrupted" for a value out of its range and "This setting is incompatible
// with current table (<table>)" when a selected field is not one of
// `tableFields`; the caller then puts back the default setting.
TExportSettings ReadExportSetting(const TIniFile& ini, const QString& name,
                                  const TExportSettings& defaults, const QStringList& tableFields,
                                  const QString& table);
