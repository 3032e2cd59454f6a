// A text file a structure check writes its lines to: opened for appending
// (created when missing) with a begin line, closed with an end line. A file
// that cannot be opened or written ends the run with an error naming it.
#pragma once

#include <QFile>
#include <QString>
#include <stdexcept>

class EVerifyFile : public std::runtime_error {
public:
    explicit EVerifyFile(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString Text() const { return QString::fromStdString(what()); }
};

class TVerifyFile {
public:
    // Nothing is written when the name is empty.
    void Open(const QString& fileName, const QString& beginLine);
    void WriteLine(const QString& line);
    void Close(const QString& endLine);
    bool IsOpen() const { return file_.isOpen(); }

private:
    QFile file_;
};
