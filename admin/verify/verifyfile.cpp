/*
 * Writes a run's lines to an appended text file, flushing each line. A failed open, write or flush
 * throws an EVerifyFile naming the file.
 */
#include "admin/verify/verifyfile.h"

#include <QDir>

namespace {

EVerifyFile CannotWrite(const QFile& file) {
    return EVerifyFile(QStringLiteral("Cannot write to the file %1: %2")
                           .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
}

}  // namespace

// Reopening closes the previous file without an end line. An empty name leaves the file closed, so
// later writes do nothing.
void TVerifyFile::Open(const QString& fileName, const QString& beginLine) {
    if (file_.isOpen()) file_.close();
    if (fileName.trimmed().isEmpty()) return;
    file_.setFileName(fileName.trimmed());
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw CannotWrite(file_);
    WriteLine(beginLine);
}

void TVerifyFile::WriteLine(const QString& line) {
    if (!file_.isOpen()) return;
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    // The error text is built before closing so errorString still describes the failure; once
    // closed, later writes are skipped.
    if (file_.write(bytes) != bytes.size() || !file_.flush()) {
        const EVerifyFile failure = CannotWrite(file_);
        file_.close();
        throw failure;
    }
}

void TVerifyFile::Close(const QString& endLine) {
    if (!file_.isOpen()) return;
    WriteLine(endLine);
    file_.close();
}
