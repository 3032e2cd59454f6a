// TIniFile: a settings file of [sections] and key=value lines. Section and
// key names are compared without regard to case and keep the case and order
// they were first written in. A missing file reads as empty; Save writes the
// whole file at once.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TIniFile {
public:
    // A name without a folder lies in ~/.config/quenrix/.
    explicit TIniFile(const QString& name);
    static QString PathFor(const QString& name);

    QString Path() const { return path_; }
    void Reload();
    // False (with the reason) when the file cannot be written.
    bool Save(QString* error = nullptr);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList Keys(const QString& section) const;

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // A value that is not a number gives the default.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // Any non-zero number is true.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

private:
    struct TEntry {
        QString key, value;
    };
    struct TSection {
        QString name;
        QList<TEntry> entries;
    };
    TSection* Find(const QString& section);
    const TSection* Find(const QString& section) const;
    const TEntry* Entry(const QString& section, const QString& key) const;

    QString path_;
    QList<TSection> sections_;
};
