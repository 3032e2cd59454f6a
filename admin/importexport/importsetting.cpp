/*
 * Saves and reads one import setting as its own section of a settings file. SaveImportSetting
 * erases the section, writes each key, adds fixed-format offsets, lengths and breaks only for
 * format 1, then lists the section. ReadImportSetting reads every key with a default, range-checks
 * each value and calls SettingCorrupted on a bad one. It then checks the assigned fields against
 * the target table and the format against what is offered, resetting the setting before it throws.
 * ReadLastSetting wraps the read so that any EError quietly yields the default setting.
 */
#include "admin/importexport/importsetting.h"

#include <QRegularExpression>

#include "admin/importexport/inifile.h"
#include "admin/importexport/odbcconnection.h"
#include "admin/importexport/transfererror.h"

namespace {
// Upper bound for the record length, column offsets and lengths; a break must stay below it.
constexpr int kMaxWidth = 65535;

// A separator's code: its place among the usual ones, else its character code.
int SeparatorCode(QChar c) {
    const qsizetype usual = kSeparatorCodes.indexOf(c);
    return usual >= 0 ? int(usual) : c.unicode();
}

// The caller has already checked that code lies in 0..0xFFFF, so the cast to char16_t cannot lose
// bits.
QChar SeparatorChar(int code) {
    return code < kSeparatorCodes.size() ? kSeparatorCodes[code] : QChar(char16_t(code));
}

// Both ends are inclusive: InRange(5, 0, 5) is true.
bool InRange(int v, int low, int high) { return v >= low && v <= high; }

// A "Field" or "Break" key numbered past what the setting can hold.
bool NumberedKeyPast(const QStringList& keys, const QString& prefix, int last) {
    // Matches keys such as "Field12", "FieldInfo3", "Offset0", "Length7" or "Break99", in any
    // case; it is static, so it is compiled once.
    static const QRegularExpression numbered("^(field|fieldinfo|offset|length|break)(\\d+)$",
                                             QRegularExpression::CaseInsensitiveOption);
    for (const QString& key : keys) {
        const auto m = numbered.match(key);
        if (!m.hasMatch()) continue;
        const bool isBreak = m.captured(1).compare("break", Qt::CaseInsensitive) == 0;
        // With prefix "Break" only Break keys are checked; with any other prefix only the four
        // column keys are. For example, with last 100, "Length101" returns true, while "Break5" is
        // skipped.
        if (isBreak != (prefix == "Break")) continue;
        bool ok = false;
        const int n = m.captured(2).toInt(&ok);
        // A number too large for int fails toInt and also counts as past the limit.
        if (!ok || n > last) return true;
    }
    return false;
}
}  // namespace

void SaveImportSetting(TIniFile& ini, const QString& name, const TImportSetting& s) {
    // Erasing first keeps keys of columns that are no longer assigned from surviving.
    ini.EraseSection(name);
    ini.WriteInteger(name, "TypeFormat", s.typeFormat);
    ini.WriteInteger(name, "Delimiter", s.delimiter);
    for (int i = 0; i < s.separators.size(); ++i)
        ini.WriteInteger(name, QString("Separator%1").arg(i + 1), SeparatorCode(s.separators[i]));
    ini.WriteInteger(name, "nbSeparators", int(s.separators.size()));
    ini.WriteInteger(name, "RecSeparator", s.recSeparator);
    // RecSepOther is written only for record separator 3 and RecLength only for 4; otherwise their
    // defaults are written.
    ini.WriteString(name, "RecSepOther", s.recSeparator == 3 ? s.recSepOther : " ");
    ini.WriteInteger(name, "RecLength", s.recSeparator == 4 ? s.recLength : 0);
    WriteRecordKeys(ini, name, s);
    ini.WriteBool(name, "AppendRecords", s.appendRecords);
    ini.WriteBool(name, "UpdateIndex", s.updateIndex);
    ini.WriteString(name, "IndexName", s.indexName);
    ini.WriteBool(name, "KeyLookUp", s.keyLookUp);
    ini.WriteBool(name, "AppendFields", s.appendFields);
    ini.WriteBool(name, "AppendIfEof", s.appendIfEof);
    WriteFormatKeys(ini, name, s);
    int fields = 0;
    // Only assigned columns are written, keyed by their column index, so the numbers may have
    // gaps; nbFields counts them.
    for (int i = 0; i < s.columns.size() && i < kImportColumns; ++i) {
        const TImportColumn& c = s.columns[i];
        if (c.field.isEmpty()) continue;
        ini.WriteString(name, QString("Field%1").arg(i), c.field);
        // dateOrder -1 writes no key; reading falls back to -1.
        if (c.dateOrder != -1) ini.WriteInteger(name, QString("FieldInfo%1").arg(i), c.dateOrder);
        ++fields;
    }
    ini.WriteInteger(name, "nbFields", fields);
    if (s.typeFormat == 1) {
        for (int i = 0; i < s.columns.size() && i < kImportColumns; ++i) {
            if (s.columns[i].field.isEmpty()) continue;
            ini.WriteInteger(name, QString("Offset%1").arg(i), s.columns[i].offset);
            ini.WriteInteger(name, QString("Length%1").arg(i), s.columns[i].length);
        }
        // A sorted copy keeps the saved breaks ascending whatever order the setting holds them in.
        QList<int> breaks = s.breaks;
        std::sort(breaks.begin(), breaks.end());
        ini.WriteInteger(name, "nbBreaks", int(breaks.size()));
        for (int k = 0; k < breaks.size(); ++k)
            ini.WriteInteger(name, QString("Break%1").arg(k), breaks[k]);
    }
    ListSetting(ini, name);
}

void ReadImportSetting(const TIniFile& ini, const QString& name, const TImportTarget& target,
                       TImportSetting& s) {
    // The key list is taken up front so NumberedKeyPast can reject keys the loops below never
    // read.
    const QStringList keys = ini.Keys(name);
    s.typeFormat = ini.ReadInteger(name, "TypeFormat", 0);
    s.delimiter = ini.ReadInteger(name, "Delimiter", 0);
    const int nbSeparators = ini.ReadInteger(name, "nbSeparators", 1);
    if (!InRange(nbSeparators, 0, 5)) SettingCorrupted();
    s.separators.clear();
    for (int i = 1; i <= nbSeparators; ++i) {
        const int code = ini.ReadInteger(name, QString("Separator%1").arg(i), 0);
        if (!InRange(code, 0, 0xFFFF)) SettingCorrupted();
        s.separators += SeparatorChar(code);
    }
    s.recSeparator = ini.ReadInteger(name, "RecSeparator", 0);
    s.recSepOther = ini.ReadString(name, "RecSepOther", " ");
    s.recLength = ini.ReadInteger(name, "RecLength", 0);
    if (!InRange(s.recSeparator, 0, 4) || !InRange(s.recLength, 0, kMaxWidth) ||
        s.recSepOther.size() > 5)
        SettingCorrupted();
    if (!ReadRecordKeys(ini, name, s)) SettingCorrupted();
    s.appendRecords = ini.ReadBool(name, "AppendRecords", true);
    s.updateIndex = ini.ReadBool(name, "UpdateIndex", false);
    s.indexName = ini.ReadString(name, "IndexName", QString());
    s.keyLookUp = ini.ReadBool(name, "KeyLookUp", false);
    s.appendFields = ini.ReadBool(name, "AppendFields", false);
    s.appendIfEof = ini.ReadBool(name, "AppendIfEof", false);
    if (!ReadFormatKeys(ini, name, TImportSetting{}, s)) SettingCorrupted();
    // The loop reads only Field0..Field100, so any higher-numbered key marks the section as
    // corrupted.
    if (NumberedKeyPast(keys, "Field", kImportColumns - 1)) SettingCorrupted();
    // Every column is reset first, so each takes either its key or its default.
    s.columns = QList<TImportColumn>(kImportColumns);
    for (int i = 0; i < kImportColumns; ++i) {
        TImportColumn& c = s.columns[i];
        c.field = ini.ReadString(name, QString("Field%1").arg(i), QString());
        c.dateOrder = ini.ReadInteger(name, QString("FieldInfo%1").arg(i), -1);
        c.offset = ini.ReadInteger(name, QString("Offset%1").arg(i), 0);
        c.length = ini.ReadInteger(name, QString("Length%1").arg(i), 0);
        if (!InRange(c.dateOrder, -1, 5) || !InRange(c.offset, 0, kMaxWidth) ||
            !InRange(c.length, 0, kMaxWidth))
            SettingCorrupted();
    }
    const int nbFields = ini.ReadInteger(name, "nbFields", 0);
    const int nbBreaks = ini.ReadInteger(name, "nbBreaks", 0);
    // Up to kImportBreaks (100) breaks, with keys numbered 0..99.
    if (!InRange(nbBreaks, 0, kImportBreaks) || NumberedKeyPast(keys, "Break", kImportBreaks - 1))
        SettingCorrupted();
    s.breaks.clear();
    for (int k = 0; k < nbBreaks; ++k) {
        const int b = ini.ReadInteger(name, QString("Break%1").arg(k), 0);
        if (!InRange(b, 0, kMaxWidth - 1)) SettingCorrupted();
        s.breaks << b;
    }
    // Checks in order: the first two keep what was read, the last two
    // restore the default setting.
    if (s.typeFormat < 0 || s.typeFormat > 6 || s.delimiter < 0 || s.delimiter > 2 ||
        !InRange(nbFields, 1, kImportColumns))
        SettingCorrupted();
    // Updating by index and appending records are rejected together.
    if (s.updateIndex && s.appendRecords) SettingCorrupted();
    // Field names are compared case-insensitively; a single unknown one resets the whole setting.
    for (const auto& c : s.columns)
        if (!c.field.isEmpty() && !target.fields.contains(c.field, Qt::CaseInsensitive)) {
            s = TImportSetting{};
            throw EError("This setting is incompatible with the database");
        }
    // A null formatOffered skips this check.
    if (target.formatOffered && !target.formatOffered(s.typeFormat)) {
        s = TImportSetting{};
        throw EError("The file format of this setting is not available");
    }
}

TImportSetting ReadLastSetting(const TIniFile& ini, const TImportTarget& target) {
    TImportSetting s;
    // A missing section returns the default without reading anything.
    if (!ini.SectionExists(kLastSetting)) return s;
    try {
        ReadImportSetting(ini, kLastSetting, target, s);
    } catch (const EError&) {
        return TImportSetting{};
    }
    return s;
}

void DeleteImportSetting(TIniFile& ini, const QString& name) { DeleteSetting(ini, name); }

void SaveLastSource(TIniFile& ini, const QString& file, const QString& table, bool odbc) {
    SetLastFile(ini, odbc ? WithoutPassword(file) : file);
    SetLastTable(ini, table);
}
