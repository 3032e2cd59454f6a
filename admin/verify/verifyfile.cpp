#include "admin/verify/verifyfile.h"

#include <QDir>

void TVerifyFile::Open(const QString& fileName, const QString& beginLine) {
    if (file_.isOpen()) file_.close();
    if (fileName.trimmed().isEmpty()) return;
    file_.setFileName(fileName.trimmed());
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw EVerifyFile(
            QStringLiteral("Cannot write to the file %1: %2")
                .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString()));
    WriteLine(beginLine);
}

void TVerifyFile::WriteLine(const QString& line) {
    if (!file_.isOpen()) return;
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    if (file_.write(bytes) != bytes.size() || !file_.flush()) {
        const QString text =
            QStringLiteral("Cannot write to the file %1: %2")
                .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString());
        file_.close();
        throw EVerifyFile(text);
    }
}

void TVerifyFile::Close(const QString& endLine) {
    if (!file_.isOpen()) return;
    WriteLine(endLine);
    file_.close();
}
