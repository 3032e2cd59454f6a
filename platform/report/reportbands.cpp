/*
 * Keeps a report's bands in batches of kChunk and spills each full batch to an anonymous temporary
 * file in a compact binary form. Add appends to the in-memory tail and flushes it when full; Range
 * maps band numbers to chunks and reads a spilled chunk back through a one-chunk cache. Copies
 * share one State.
 */
#include "platform/report/reportbands.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/report/reporterror.h"

namespace {

// Bands written to the file together, and read back together.
constexpr qsizetype kChunk = 256;

void Put32(QByteArray& out, quint32 v) { out.append(reinterpret_cast<const char*>(&v), 4); }

quint32 Get32(const char*& at, const char* end) {
    if (end - at < 4) throw EReportError(QStringLiteral("The report's pages cannot be read back"));
    quint32 v;
    std::memcpy(&v, at, 4);
    at += 4;
    return v;
}

// Length slot value marking a null text, so null and empty strings come back as they went in.
constexpr quint32 kNullText = 0xffffffffu;

QByteArray Encode(const QVector<TReportBand>& bands) {
    QByteArray out;
    for (const TReportBand& b : bands) {
        Put32(out, quint32(b.Type));
        Put32(out, quint32(b.Level));
        Put32(out, quint32(b.Texts.size()));
        for (const QString& text : b.Texts) {
            if (text.isNull()) {
                Put32(out, kNullText);
                continue;
            }
            const QByteArray utf8 = text.toUtf8();
            Put32(out, quint32(utf8.size()));
            out += utf8;
        }
    }
    return out;
}

QVector<TReportBand> Decode(const QByteArray& bytes) {
    QVector<TReportBand> out;
    const char* at = bytes.constData();
    const char* end = at + bytes.size();
    while (at < end) {
        TReportBand b;
        b.Type = TReportBand::Kind(Get32(at, end));
        b.Level = int(Get32(at, end));
        const quint32 texts = Get32(at, end);
        for (quint32 i = 0; i < texts; ++i) {
            const quint32 size = Get32(at, end);
            if (size == kNullText) {
                b.Texts << QString();
                continue;
            }
            // A length past the end of the chunk's bytes throws instead of reading beyond them.
            if (quint64(end - at) < size)
                throw EReportError(QStringLiteral("The report's pages cannot be read back"));
            b.Texts << QString::fromUtf8(at, size);
            at += size;
        }
        out << std::move(b);
    }
    return out;
}

}  // namespace

struct TReportBands::State {
    ~State() {
        if (file) std::fclose(file);
    }
    std::FILE* file = nullptr;              // removed by the system once closed
    QVector<QPair<qint64, qint64>> chunks;  // where each full chunk is in the file, and its size
    qint64 end = 0;
    QVector<TReportBand> tail;  // the bands after the last full chunk
    qsizetype size = 0;
    int cells = 0;
    qsizetype cachedChunk = -1;  // the chunk read back last
    QVector<TReportBand> cached;

    // Called only when tail holds exactly kChunk bands, so every chunk on file holds kChunk and
    // band i lies in chunk i / kChunk.
    void Flush() {
        if (!file) file = std::tmpfile();
        const QByteArray bytes = Encode(tail);
        // The seek is needed because reading a chunk back moves the file position away from the
        // end; a tmpfile that could not be created is reported the same way.
        if (!file || std::fseek(file, long(end), SEEK_SET) != 0 ||
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file) != size_t(bytes.size()))
            throw EReportError(
                QStringLiteral("The report's pages cannot be kept: no room for "
                               "a temporary file"));
        chunks.append({end, bytes.size()});
        end += bytes.size();
        tail.clear();
    }

    const QVector<TReportBand>& Chunk(qsizetype index) {
        // The index one past the last chunk on file is the tail still in memory.
        if (index == chunks.size()) return tail;
        if (index == cachedChunk) return cached;
        const auto [offset, length] = chunks.at(index);
        QByteArray bytes(length, Qt::Uninitialized);
        // fflush puts buffered writes out before the stream switches to reading.
        if (std::fflush(file) != 0 || std::fseek(file, long(offset), SEEK_SET) != 0 ||
            std::fread(bytes.data(), 1, size_t(length), file) != size_t(length))
            throw EReportError(QStringLiteral("The report's pages cannot be read back"));
        // Reset first: if Decode throws, no chunk is taken as cached.
        cachedChunk = -1;
        cached = Decode(bytes);
        cachedChunk = index;
        return cached;
    }
};

TReportBands::TReportBands() : d(std::make_shared<State>()) {}

void TReportBands::Add(TReportBand band) {
    if (band.Type == TReportBand::Detail || band.Type == TReportBand::SubDetail ||
        band.Type == TReportBand::SubHeadings)
        d->cells = std::max(d->cells, int(band.Texts.size()));
    d->tail << std::move(band);
    ++d->size;
    // Flushing at exactly kChunk keeps the tail below kChunk bands.
    if (d->tail.size() == kChunk) d->Flush();
}

qsizetype TReportBands::Size() const { return d->size; }

int TReportBands::Cells() const { return d->cells; }

qsizetype TReportBands::Held() const { return d->tail.size() + d->cached.size(); }

QVector<TReportBand> TReportBands::Range(qsizetype from, qsizetype count) const {
    QVector<TReportBand> out;
    // Negative arguments clamp to zero and the end to Size(), so Range(250, 10) on 300 bands gives
    // six bands from chunk 0 at offsets 250 to 255, then four from the tail, chunk 1.
    from = std::max<qsizetype>(from, 0);
    const qsizetype to = std::min(d->size, from + std::max<qsizetype>(count, 0));
    for (qsizetype i = from; i < to;) {
        const QVector<TReportBand>& chunk = d->Chunk(i / kChunk);
        const qsizetype at = i % kChunk;
        const qsizetype n = std::min(to - i, qsizetype(chunk.size()) - at);
        // Copied out at once, since the next Chunk call may replace cached, which the reference
        // points into.
        out.append(chunk.mid(at, n));
        i += n;
    }
    return out;
}
