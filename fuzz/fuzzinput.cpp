/*
 * Cuts one fuzz input into files and writes them into one temporary folder shared by the whole
 * process.
 */
#include "fuzz/fuzzinput.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace fuzz {

// Skips index separators first. For "a", kNextFile, "b": part 0 is "a", part 1 is "b", part 2 is
// empty.
QByteArray Part(const uint8_t* data, size_t size, int index) {
    const QByteArray all = Bytes(data, size);
    qsizetype from = 0;
    for (int i = 0; i < index; ++i) {
        const qsizetype at = all.indexOf(kNextFile, from);
        if (at < 0) return QByteArray();
        // Subtracting one leaves out the array's terminating null.
        from = at + qsizetype(sizeof kNextFile - 1);
    }
    const qsizetype end = all.indexOf(kNextFile, from);
    return all.mid(from, end < 0 ? -1 : end - from);
}

QString ScratchFolder() {
    // Made once on first call; the folder is removed when the static object is destroyed at exit.
    static const std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    return dir->path();
}

QString ScratchFile(const QString& name, const QByteArray& bytes) {
    const QString path = ScratchFolder() + QLatin1Char('/') + name;
    QFile file(path);
    // Aborting makes a write failure show up as a crash instead of letting a parser read a missing
    // or partial file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    if (file.write(bytes) != bytes.size()) std::abort();
    return path;
}

}  // namespace fuzz
