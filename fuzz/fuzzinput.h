// What the fuzz targets share: a scratch folder of their own for the files
// a parser reads by name, and the cutting of one input into several files.
//
//   const QString path = ScratchFile("t.dbf", Part(data, size, 0));
//   TDbfReader reader(path);
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Separates the files of one input (a table and its memo file); a file past
// the last separator is empty.
inline constexpr char kNextFile[] = "\n--next-file--\n";

// Part `index` of the input cut at every kNextFile.
QByteArray Part(const uint8_t* data, size_t size, int index);

// Writes `bytes` as `name` in this process's scratch folder (made on first
// use, removed at exit) and gives its path.
QString ScratchFile(const QString& name, const QByteArray& bytes);
QString ScratchFolder();

// The input as bytes.
inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace fuzz
