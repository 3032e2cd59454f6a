// The import and export wizards' settings file: the listed settings, each
// read back as an import setting and as an export setting of a table, and
// the last file and table used.
#include <cstdint>

#include "admin/importexport/exportsettingfile.h"
#include "admin/importexport/importsetting.h"
#include "admin/importexport/inifile.h"
#include "admin/importexport/settingsfile.h"
#include "admin/importexport/transfererror.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TIniFile ini(fuzz::ScratchFile("transfer.ini", fuzz::Bytes(data, size)));
    const QStringList fields = {QStringLiteral("CALLNUMBER"), QStringLiteral("CLIENT_CO"),
                                QStringLiteral("DATEOPEN")};
    const TImportTarget target{fields, [](int format) { return format != 6; }};
    TExportSettings defaults;
    defaults.fields = fields;
    for (const QString& f : fields) defaults.widths[f] = 10;
    LastFile(ini);
    LastTable(ini);
    ReadLastSetting(ini, target);
    QStringList names = ListSettings(ini);
    names << kLastSetting;
    for (const QString& name : names) {
        SettingListed(ini, name);
        TImportSetting setting;
        try {
            ReadImportSetting(ini, name, target, setting);
        } catch (const EError&) {
        }
        try {
            ReadExportSetting(ini, name, defaults, fields, QStringLiteral("QXCALLS"))
                .RebuildFormats();
        } catch (const EError&) {
        }
    }
    return 0;
}
