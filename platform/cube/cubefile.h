// The cube file: the cube's data and layout (kind 1), or its layout alone
// (kind 0), in a format of our own.
//
//   header   "QUENCUBE", format version (u32), kind (u32), payload size (u64)
//   payload  data area (from format 2 on), build time, record source, the
//            fields with their layout and, for kind 1, each dimension's
//            members then the encoded rows
//   check    SHA-256 of header and payload
//
// Numbers are little-endian. A file is written to a temporary file in the
// same folder and renamed over the old one, so no reader ever sees half a
// file and a failed save leaves the previous file as it was. A file that
// is not a cube file, is truncated or damaged, or comes from a newer
// version is refused with ECubeFileError. A format 1 file records no data
// area (read as "").
//
//   WriteCubeFile(path, kCubeFileData, data, fields);
//   TCubeFile f = ReadCubeFile(path);
#pragma once

#include <QList>
#include <stdexcept>

#include "platform/cube/cubedata.h"

class ECubeFileError : public std::runtime_error {
public:
    explicit ECubeFileError(const QString& message);
};

enum TCubeFileKind { kCubeFileLayout = 0, kCubeFileData = 1 };

inline constexpr quint32 kCubeFileVersion = 2;

struct TCubeFile {
    int kind = kCubeFileData;
    TCubeData data;  // for a layout file: its data area, record source, build time and no
                     // dimensions
    QList<TCubeField> fields;
};

// Throws ECubeFileError when the file cannot be written; the old file then
// stays.
void WriteCubeFile(const QString& path, int kind, const TCubeData& data,
                   const QList<TCubeField>& fields);
TCubeFile ReadCubeFile(const QString& path);
