// TTextSource: a text file read one character at a time, the way the import
// reads its records. Text is UTF-8 when the whole file decodes as UTF-8,
// else Windows-1252; DOS text (code page 850) is read when asked for. The
// file is read in blocks, so a large file is never held whole.
#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>

class TTextSource {
public:
    // Opens the file; false (with the error text) when it cannot be read.
    bool Open(const QString& path, bool dosText = false);
    void Close();
    bool IsOpen() const { return file_.isOpen(); }
    QString ErrorString() const { return error_; }
    qint64 Size() const { return file_.size(); }

    // The next character; false at the end of the file or on a read error
    // (then ErrorString is set).
    bool Next(QChar& c) {
        if (at_ < block_.size()) {
            c = block_.at(at_++);
            return true;
        }
        return NextBlock(c);
    }

    // Appends the characters before the next `stop` to `into` and takes the
    // stop itself; false when the file ends first (what it held is
    // appended). `any` is set when a character was read.
    bool AppendUntil(QChar stop, QString& into, bool& any);

    // Starts again from the first character.
    bool Rewind();

private:
    bool Fill();
    bool NextBlock(QChar& c);

    QFile file_;
    QByteArray codec_;
    QStringDecoder decoder_;
    QString block_;
    qsizetype at_ = 0;
    QString error_;
};
