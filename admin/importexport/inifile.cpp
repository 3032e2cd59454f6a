/*
 * Keeps an INI file in memory as an ordered list of sections, each holding ordered key and value
 * entries. Section and key names are matched without regard to case. The constructor loads the
 * file through Reload, the Read and Write methods work only on that copy, and nothing reaches the
 * disk until Save is called. Find and Entry are the shared lookups, and every read goes through
 * them.
 */
#include "admin/importexport/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

// A name containing '/' is taken as a path as it stands; any other name is put in an application
// directory under the user's generic configuration location.
QString TIniFile::PathFor(const QString& name) {
    if (name.contains(u'/')) return name;
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/quenrix";
    return dir + u'/' + name;
}

TIniFile::TIniFile(const QString& name) : path_(PathFor(name)) { Reload(); }

void TIniFile::Reload() {
    sections_.clear();
    QFile f(path_);
    // A missing or unreadable file leaves the object empty without reporting an error.
    if (!f.open(QIODevice::ReadOnly)) return;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    TSection* current = nullptr;
    for (QString raw : lines) {
        if (raw.endsWith(u'\r')) raw.chop(1);
        const QString line = raw.trimmed();
        // Lines starting with ';' are comments and are dropped, and Save does not write them back.
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A section header that appears twice merges into the first section of that name.
            current = Find(name);
            if (!current) {
                sections_.append({name, {}});
                current = &sections_.back();
            }
            continue;
        }
        const qsizetype eq = raw.indexOf(u'=');
        // Lines before the first section, lines without '=' and lines starting with '=' are
        // skipped.
        if (!current || eq <= 0) continue;
        const QString key = raw.left(eq).trimmed();
        // The key is trimmed but the value is kept exactly, including surrounding blanks.
        const QString value = raw.mid(eq + 1);
        bool found = false;
        // When a key repeats, the later value replaces the earlier one, and the entry keeps its
        // first spelling and place.
        for (auto& e : current->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
                e.value = value;
                found = true;
            }
        if (!found) current->entries.append({key, value});
    }
}

bool TIniFile::Save(QString* error) {
    // The directory is created first so a first save can succeed. QSaveFile writes to a temporary
    // file and replaces the target only on commit, so a failed save leaves the old file in place.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    QByteArray out;
    for (const auto& s : sections_) {
        out += '[' + s.name.toUtf8() + "]\n";
        for (const auto& e : s.entries) out += e.key.toUtf8() + '=' + e.value.toUtf8() + '\n';
        out += '\n';
    }
    f.write(out);
    if (!f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

TIniFile::TSection* TIniFile::Find(const QString& section) {
    for (auto& s : sections_)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

// Shares the non-const lookup; the pointer is returned const again, so no section is changed
// through it.
const TIniFile::TSection* TIniFile::Find(const QString& section) const {
    return const_cast<TIniFile*>(this)->Find(section);
}

const TIniFile::TEntry* TIniFile::Entry(const QString& section, const QString& key) const {
    const TSection* s = Find(section);
    if (!s) return nullptr;
    for (const auto& e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

bool TIniFile::SectionExists(const QString& section) const { return Find(section) != nullptr; }

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    return Entry(section, key) != nullptr;
}

QStringList TIniFile::Keys(const QString& section) const {
    QStringList keys;
    if (const TSection* s = Find(section))
        for (const auto& e : s->entries) keys << e.key;
    return keys;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const TEntry* e = Entry(section, key);
    return e ? e->value : def;
}

// The value is trimmed before parsing, and a text that is not an integer gives `def`.
int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    const TEntry* e = Entry(section, key);
    if (!e) return def;
    bool ok = false;
    const int v = e->value.trimmed().toInt(&ok);
    return ok ? v : def;
}

// Any nonzero integer reads as true. Words such as "true" are not integers and give `def`.
bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// An existing key keeps its stored spelling and place. New sections and keys are appended at the
// end.
void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    TSection* s = Find(section);
    if (!s) {
        sections_.append({section, {}});
        s = &sections_.back();
    }
    for (auto& e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = value;
            return;
        }
    s->entries.append({key, value});
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

// Removes every section of that name, whatever its case.
void TIniFile::EraseSection(const QString& section) {
    sections_.removeIf(
        [&](const TSection& s) { return s.name.compare(section, Qt::CaseInsensitive) == 0; });
}

// Does nothing when the section does not exist.
void TIniFile::DeleteKey(const QString& section, const QString& key) {
    if (TSection* s = Find(section))
        s->entries.removeIf(
            [&](const TEntry& e) { return e.key.compare(key, Qt::CaseInsensitive) == 0; });
}
