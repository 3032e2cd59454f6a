// A cube file as the cube window opens it: loaded over a cube, then laid out
// with its fields on both axes and totalled. The payload's size and the
// check at the end are set right before the file is written, so that the
// fuzzer's changes reach the payload instead of stopping at the check.
#include <QCryptographicHash>
#include <QtEndian>
#include <cstdint>

#include "fuzz/fuzzinput.h"
#include "platform/cube/cube.h"
#include "platform/cube/cubefile.h"
#include "platform/odbc/hdbc.h"

namespace {

constexpr qsizetype kHeaderSize = 24;  // magic, version, kind, payload size
constexpr qsizetype kCheckSize = 32;   // SHA-256

QByteArray WithCheck(QByteArray file) {
    if (file.size() < kHeaderSize + kCheckSize) return file;
    const quint64 payload = quint64(file.size() - kHeaderSize - kCheckSize);
    qToLittleEndian<quint64>(payload, file.data() + 16);
    const QByteArray check = QCryptographicHash::hash(
        QByteArrayView(file.constData(), file.size() - kCheckSize), QCryptographicHash::Sha256);
    file.replace(file.size() - kCheckSize, kCheckSize, check);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static THdbc db;  // never connected: loading a file reads no database
    TCube cube(db);
    try {
        cube.LoadFromFile(fuzz::ScratchFile("cube.qcb", WithCheck(fuzz::Bytes(data, size))));
    } catch (const ECubeFileError&) {
        return 0;
    }
    cube.Slice();
    for (int i = 0; i < cube.FieldCount(); ++i) {
        cube.Members(i);
        cube.SetOrientation(i, i % 2 ? kColumnAxis : kRowAxis);
    }
    cube.Slice();
    cube.Total();
    if (cube.FieldCount() > 0) cube.Cell(cube.Members(0).mid(0, 1), {});
    return 0;
}
