/*
 * Writes and reads cube files: a fixed 24-byte header (magic, format version, kind, payload size),
 * a QDataStream payload in little-endian order, then a SHA-256 over header and payload.
 * WriteCubeFile builds the whole file in memory and replaces the target through QSaveFile.
 * ReadCubeFile checks magic, size, version, kind and checksum before TPayloadReader parses the
 * payload, bounding each count by the bytes left and checking that the decoded fields, dimensions,
 * codes and measures agree.
 */
#include "platform/cube/cubefile.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'Q', 'U', 'E', 'N', 'C', 'U', 'B', 'E'};
// Magic 8 bytes, version u32 at offset 8, kind u32 at 12, payload size u64 at 16.
constexpr qsizetype kHeaderSize = 8 + 4 + 4 + 8;
constexpr qsizetype kCheckSize = 32;

QByteArray Checksum(const char* data, qsizetype size) {
    return QCryptographicHash::hash(QByteArrayView(data, size), QCryptographicHash::Sha256);
}

template <typename T>
void WriteArray(QDataStream& out, const std::vector<T>& values) {
    out << quint64(values.size());
    // Either branch produces little-endian elements after a u64 count: the raw copy already has
    // that order, and otherwise the stream, set to little-endian, converts each value.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        out.writeRawData(reinterpret_cast<const char*>(values.data()),
                         int(values.size() * sizeof(T)));
    } else {
        for (T v : values) out << v;
    }
}

QByteArray Payload(int kind, const TCubeData& data, const QList<TCubeField>& fields) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out.setByteOrder(QDataStream::LittleEndian);
    out << data.dataArea << data.builtAt.toMSecsSinceEpoch() << data.recordSource
        << quint32(fields.size());
    for (const TCubeField& f : fields)
        out << f.Name << qint32(f.Orientation) << qint32(f.Position) << f.Collapsed
            << qint32(f.RankType) << qint32(f.SecondRank);
    // Layout files stop after the field list; only data files carry the dimensions, codes and
    // measures.
    if (kind == kCubeFileData) {
        out << quint32(data.dims.size());
        for (const TCubeDimension& d : data.dims) out << d.name << d.numeric << d.members;
        WriteArray(out, data.codes);
        WriteArray(out, data.counts);
    }
    return bytes;
}

// Reads the payload, checking every size against what is left.
class TPayloadReader {
public:
    TPayloadReader(const QByteArray& bytes, const QString& path)
        : bytes_(bytes), in_(bytes), path_(path) {
        in_.setVersion(QDataStream::Qt_6_0);
        in_.setByteOrder(QDataStream::LittleEndian);
    }

    TCubeFile Read(quint32 version, int kind) {
        TCubeFile f;
        f.kind = kind;
        qint64 built = 0;
        quint32 fieldCount = 0;
        // Version 1 files have no data area, so it reads as empty and TCube then refuses them when
        // a data area is set.
        if (version >= 2) in_ >> f.data.dataArea;
        in_ >> built >> f.data.recordSource >> fieldCount;
        f.data.builtAt = QDateTime::fromMSecsSinceEpoch(built, Qt::UTC);
        // Each field takes at least one byte, so a count beyond the bytes left is refused before
        // the loop.
        Check(fieldCount <= Left());
        for (quint32 i = 0; i < fieldCount; ++i) {
            TCubeField field;
            qint32 orientation = 0, position = 0, rank = 0, second = 0;
            in_ >> field.Name >> orientation >> position >> field.Collapsed >> rank >> second;
            field.Orientation = orientation;
            field.Position = position;
            field.RankType = rank;
            field.SecondRank = second;
            f.fields.append(field);
            Check();
        }
        if (kind == kCubeFileData) {
            quint32 dimCount = 0;
            in_ >> dimCount;
            // The dimensions must match the fields one to one, by count and by name in order,
            // which keeps the field-to-dimension alignment TCube relies on.
            Check(dimCount == fieldCount);
            for (quint32 i = 0; i < dimCount; ++i) {
                TCubeDimension d;
                in_ >> d.name >> d.numeric;
                ReadMembers(&d.members);
                Check(d.name == f.fields[int(i)].Name);
                f.data.dims.append(d);
            }
            ReadArray(&f.data.codes);
            ReadArray(&f.data.counts);
            Check(f.data.codes.size() == f.data.counts.size() * dimCount);
            // Every code must index its dimension's member list, so later lookups such as
            // members[Code(row, d)] stay in range.
            for (size_t i = 0; i < f.data.codes.size(); ++i)
                Check(f.data.codes[i] < quint32(f.data.dims[int(i % dimCount)].members.size()));
            // Measures count rows: none is negative and all of them add up
            // without overflow, so every total a slice makes of them does.
            qint64 total = 0;
            for (qint64 count : f.data.counts)
                Check(count >= 0 && !__builtin_add_overflow(total, count, &total));
        }
        // Bytes left over after the last expected value make the file count as damaged.
        Check(in_.atEnd());
        return f;
    }

private:
    // Bytes remaining past the stream's current read position in the payload.
    quint64 Left() const { return quint64(bytes_.size() - in_.device()->pos()); }

    // Called after reads to turn any stream failure, such as reading past the end, into a
    // damaged-file error.
    void Check(bool ok = true) {
        if (!ok || in_.status() != QDataStream::Ok)
            throw ECubeFileError(QStringLiteral("The cube file %1 is damaged").arg(path_));
    }

    // Each member takes at least its four-byte length: a count beyond what
    // is left is refused before anything is reserved.
    void ReadMembers(QStringList* members) {
        quint32 n = 0;
        in_ >> n;
        Check(n <= Left() / sizeof(quint32));
        members->reserve(qsizetype(n));
        for (quint32 i = 0; i < n; ++i) {
            QString member;
            in_ >> member;
            Check();
            members->append(member);
        }
    }

    template <typename T>
    void ReadArray(std::vector<T>* values) {
        quint64 n = 0;
        in_ >> n;
        // The count is bounded by the remaining bytes before resize, so a large count cannot
        // allocate more than the payload could hold.
        Check(n <= Left() / sizeof(T));
        values->resize(size_t(n));
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            const qint64 size = qint64(n * sizeof(T));
            Check(in_.readRawData(reinterpret_cast<char*>(values->data()), int(size)) == size);
        } else {
            for (T& v : *values) in_ >> v;
        }
        Check();
    }

    const QByteArray& bytes_;
    QDataStream in_;
    QString path_;
};

}  // namespace

ECubeFileError::ECubeFileError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

void WriteCubeFile(const QString& path, int kind, const TCubeData& data,
                   const QList<TCubeField>& fields) {
    const QByteArray payload = Payload(kind, data, fields);
    // The header is filled in once the payload's size is known; the checksum then covers header
    // and payload but not itself.
    QByteArray file(kHeaderSize, '\0');
    std::memcpy(file.data(), kMagic, sizeof kMagic);
    qToLittleEndian(quint32(kCubeFileVersion), file.data() + 8);
    qToLittleEndian(quint32(kind), file.data() + 12);
    qToLittleEndian(quint64(payload.size()), file.data() + 16);
    file += payload;
    file += Checksum(file.constData(), file.size());

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file in place.
    QSaveFile out(path);
    const auto fail = [&] {
        throw ECubeFileError(
            QStringLiteral("The cube file %1 cannot be written: %2").arg(path, out.errorString()));
    };
    if (!out.open(QIODevice::WriteOnly)) fail();
    if (out.write(file) != file.size()) {
        // Cancelling makes sure the partial output is discarded rather than committed.
        out.cancelWriting();
        fail();
    }
    if (!out.commit()) fail();
}

TCubeFile ReadCubeFile(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw ECubeFileError(
            QStringLiteral("The cube file %1 cannot be read: %2").arg(path, in.errorString()));
    const QByteArray file = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw ECubeFileError(
            QStringLiteral("The cube file %1 cannot be read: %2").arg(path, in.errorString()));
    const auto refuse = [&](const QString& why) {
        throw ECubeFileError(QStringLiteral("The cube file %1 %2").arg(path, why));
    };
    // Only as many magic bytes as the file has are compared, so an empty file is "not a cube file"
    // and a short file starting with the magic is "truncated".
    const qsizetype magicSeen = qMin(file.size(), qsizetype(sizeof kMagic));
    if (magicSeen == 0 || std::memcmp(file.constData(), kMagic, size_t(magicSeen)) != 0)
        refuse(QStringLiteral("is not a cube file"));
    // This guarantees the header fields can be read and that body below is not negative.
    if (file.size() < kHeaderSize + kCheckSize) refuse(QStringLiteral("is truncated"));
    const quint32 version = qFromLittleEndian<quint32>(file.constData() + 8);
    const quint32 kind = qFromLittleEndian<quint32>(file.constData() + 12);
    const quint64 payloadSize = qFromLittleEndian<quint64>(file.constData() + 16);
    // A newer format is reported before any other check, so it gets its own message rather than
    // "damaged".
    if (version > kCubeFileVersion)
        refuse(QStringLiteral("was written by a newer version (format %1; this program reads "
                              "format %2 and older)")
                   .arg(version)
                   .arg(kCubeFileVersion));
    // Bytes between header and checksum: for a 100-byte file, 100 − 24 − 32 = 44, and the header
    // must say exactly 44.
    const quint64 body = quint64(file.size() - kHeaderSize - kCheckSize);
    if (payloadSize > body) refuse(QStringLiteral("is truncated"));
    if (version == 0 || (kind != kCubeFileData && kind != kCubeFileLayout) || payloadSize != body ||
        Checksum(file.constData(), file.size() - kCheckSize) != file.right(kCheckSize))
        refuse(QStringLiteral("is damaged"));
    const QByteArray payload = file.mid(kHeaderSize, qsizetype(payloadSize));
    // The reader keeps a reference to payload, which outlives it because the reader is a temporary
    // within this statement.
    return TPayloadReader(payload, path).Read(version, int(kind));
}
