#include "platform/dbf/paradoxwriter.h"

#include <stdio.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <stdexcept>

#include "platform/dbf/writercodepage.h"

extern "C" {  // pxlib declares no C linkage
#include <paradox.h>
}

namespace {

constexpr int kMemoLeader = 10;              // memo bytes kept in the record itself
constexpr long kSdnBeforeYearOne = 1721425;  // serial day number of 31 December 1 BC

// A read-write FILE over a growing buffer, for pxlib.
struct MemoryFile {
    QByteArray data;
    qint64 at = 0;

    static ssize_t Read(void* self, char* buf, size_t n) {
        auto* m = static_cast<MemoryFile*>(self);
        const qint64 left = std::max<qint64>(0, m->data.size() - m->at);
        const qint64 take = std::min<qint64>(left, qint64(n));
        std::memcpy(buf, m->data.constData() + m->at, size_t(take));
        m->at += take;
        return ssize_t(take);
    }
    static ssize_t Write(void* self, const char* buf, size_t n) {
        auto* m = static_cast<MemoryFile*>(self);
        if (m->at + qint64(n) > m->data.size()) m->data.resize(m->at + qint64(n), '\0');
        std::memcpy(m->data.data() + m->at, buf, n);
        m->at += qint64(n);
        return ssize_t(n);
    }
    static int Seek(void* self, off64_t* offset, int whence) {
        auto* m = static_cast<MemoryFile*>(self);
        qint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->at : m->data.size();
        if (base + *offset < 0) return -1;
        m->at = base + *offset;
        *offset = m->at;
        return 0;
    }
};

// pxlib reaches a file through its stream's four functions, and asks for
// the position and seeks around every piece it writes (for each record the
// header again). Through stdio each of those flushes the FILE's buffer
// into the cookie; these work on the buffer itself. The document's user
// data is the writer's Doc, whose FILE pointers tell its two files apart.
struct StreamFiles {
    FILE* table = nullptr;
    MemoryFile* tableMemory = nullptr;
    MemoryFile* blobMemory = nullptr;
};

MemoryFile& FileOf(pxdoc_t* p, pxstream_t* stream) {
    auto* files = static_cast<StreamFiles*>(p->errorhandler_user_data);
    return stream->s.fp == files->table ? *files->tableMemory : *files->blobMemory;
}

size_t StreamRead(pxdoc_t* p, pxstream_t* stream, size_t n, void* buffer) {
    return size_t(MemoryFile::Read(&FileOf(p, stream), static_cast<char*>(buffer), n));
}

size_t StreamWrite(pxdoc_t* p, pxstream_t* stream, size_t n, void* buffer) {
    return size_t(MemoryFile::Write(&FileOf(p, stream), static_cast<const char*>(buffer), n));
}

int StreamSeek(pxdoc_t* p, pxstream_t* stream, long offset, int whence) {
    off64_t at = offset;
    return MemoryFile::Seek(&FileOf(p, stream), &at, whence);
}

long StreamTell(pxdoc_t* p, pxstream_t* stream) { return long(FileOf(p, stream).at); }

// Hands a stream that pxlib made on `fp` over to the functions above, at
// the position the FILE had reached.
void UseMemoryFunctions(pxstream_t* stream, FILE* fp, MemoryFile& memory) {
    const long at = ftell(fp);
    fflush(fp);
    memory.at = at;
    stream->read = StreamRead;
    stream->write = StreamWrite;
    stream->seek = StreamSeek;
    stream->tell = StreamTell;
}

QString PxError;  // the last message pxlib reported while a call ran

void PutShort(char* at, int v) {
    at[0] = char(v & 0xFF);
    at[1] = char((v >> 8) & 0xFF);
}

// Appends a record to the table's data blocks in memory, as pxlib's
// PX_put_record lays it out: blocks of the header's block size, each
// beginning with the number of the next block, that of the one before and
// the size of its records less one record; a new block is linked after the
// last. pxlib's own call writes the whole header again and reads and writes
// the block's head around every record (and a new block a byte at a time);
// here the header's counts are only kept up to date, for the header written
// once at the end.
void AppendRecord(pxdoc_t* px, QByteArray& file, const char* record) {
    pxhead_t* h = px->px_head;
    constexpr int kBlockHead = 6;
    const qint64 blockSize = qint64(h->px_maxtablesize) * 0x400;
    const int perBlock = int((blockSize - kBlockHead) / h->px_recordsize);
    const int n = h->px_numrecords;
    const int block = n / perBlock + 1;
    const int inBlock = n % perBlock;
    const qint64 at = h->px_headersize + (block - 1) * blockSize;
    if (inBlock == 0) {
        file.resize(at + blockSize);
        std::memset(file.data() + at, 0, size_t(blockSize));
        PutShort(file.data() + at + 2, block - 1);
        if (block > 1) PutShort(file.data() + at - blockSize, block);
        h->px_fileblocks = unsigned(block);
        if (block == 1) h->px_firstblock = 1;
        h->px_lastblock = unsigned(block);
    }
    std::memcpy(file.data() + at + kBlockHead + qint64(inBlock) * h->px_recordsize, record,
                size_t(h->px_recordsize));
    PutShort(file.data() + at + 4, inBlock * h->px_recordsize);
    h->px_numrecords = n + 1;
    px->last_position = n;
}

void OnError(pxdoc_t*, int, const char* msg, void*) { PxError = QString::fromLocal8Bit(msg); }

}  // namespace

struct TParadoxWriter::Doc {
    pxdoc_t* px = nullptr;
    FILE* fp = nullptr;
    MemoryFile memory;
    FILE* blobFp = nullptr;  // the memo file, in memory as well
    MemoryFile blobMemory;
    QString blobPath;
    QString path;
    std::vector<TWriterField> fields;
    std::vector<int> offsets;
    QByteArray record;
    QByteArray lastPut;  // the last record appended, for the final header
    StreamFiles files;
    bool open = false;

    ~Doc() {
        if (px) {
            if (open) PX_close(px);
            PX_delete(px);
        }
        if (fp) fclose(fp);
        if (blobFp) fclose(blobFp);
    }
};

TParadoxWriter::TParadoxWriter() : d_(std::make_unique<Doc>()) {}
TParadoxWriter::~TParadoxWriter() = default;

char TParadoxWriter::TypeOf(const TWriterField& f) {
    switch (f.type) {
        case TWriterField::Long:
            return pxfLong;
        case TWriterField::Number:
            return pxfNumber;
        case TWriterField::DateTime:
            return pxfTimestamp;
        case TWriterField::Logical:
            return pxfLogical;
        case TWriterField::Memo:
            return pxfMemoBLOb;
        default:
            return pxfAlpha;
    }
}

int TParadoxWriter::LengthOf(const TWriterField& f) {
    switch (f.type) {
        case TWriterField::Long:
            return 4;
        case TWriterField::Number:
        case TWriterField::DateTime:
            return 8;
        case TWriterField::Logical:
            return 1;
        case TWriterField::Memo:
            return kMemoLeader + 10;
        default:
            return std::clamp(f.size, 1, 255);
    }
}

void TParadoxWriter::Create(const QString& path, const std::vector<TWriterField>& fields) {
    d_ = std::make_unique<Doc>();
    d_->path = path;
    d_->fields = fields;
    cookie_io_functions_t io{MemoryFile::Read, MemoryFile::Write, MemoryFile::Seek, nullptr};
    d_->fp = fopencookie(&d_->memory, "w+", io);
    // pxlib seeks back for every record; a small buffer is refilled less.
    if (d_->fp) setvbuf(d_->fp, nullptr, _IOFBF, 512);
    d_->px = PX_new();
    if (!d_->fp || !d_->px) throw std::runtime_error("Out of memory");
    d_->px->errorhandler = OnError;
    const int n = int(fields.size());
    auto* pxf = static_cast<pxfield_t*>(d_->px->malloc(d_->px, sizeof(pxfield_t) * n, "fields"));
    int offset = 0;
    bool memo = false;
    for (int i = 0; i < n; ++i) {
        const TWriterField& f = fields[size_t(i)];
        pxf[i].px_fname = PX_strdup(d_->px, writercodepage::ToCp1252(f.name.left(25)).constData());
        pxf[i].px_ftype = TypeOf(f);
        pxf[i].px_flen = LengthOf(f);
        pxf[i].px_fdc = 0;
        d_->offsets.push_back(offset);
        offset += pxf[i].px_flen;
        memo = memo || f.type == TWriterField::Memo;
    }
    PxError.clear();
    if (PX_create_fp(d_->px, pxf, n, d_->fp, pxfFileTypNonIndexDB) < 0) {
        throw std::runtime_error(PxError.toStdString());
    }
    d_->open = true;
    d_->files = {d_->fp, &d_->memory, &d_->blobMemory};
    d_->px->errorhandler_user_data = &d_->files;
    UseMemoryFunctions(d_->px->px_stream, d_->fp, d_->memory);
    const QFileInfo info(path);
    PX_set_tablename(d_->px, info.completeBaseName().toLocal8Bit().constData());
    if (memo) {
        d_->blobPath = info.dir().filePath(info.completeBaseName() + ".mb");
        d_->blobFp = fopencookie(&d_->blobMemory, "w+", io);
        if (!d_->blobFp) throw std::runtime_error("Out of memory");
        setvbuf(d_->blobFp, nullptr, _IOFBF, 512);
        pxblob_t* blob = PX_new_blob(d_->px);
        if (!blob || PX_create_blob_fp(blob, d_->blobFp) < 0) {
            throw std::runtime_error(PxError.toStdString());
        }
        UseMemoryFunctions(blob->mb_stream, d_->blobFp, d_->blobMemory);
        d_->px->px_blob = blob;
    }
    // The table file itself is made now, so that a folder that takes none
    // fails here and not after the whole export.
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw std::runtime_error(probe.errorString().toStdString());
    }
    d_->record.resize(offset);
    d_->lastPut.resize(offset);
}

void TParadoxWriter::Append(const std::vector<QVariant>& values) {
    pxdoc_t* px = d_->px;
    char* rec = d_->record.data();
    std::memset(rec, 0, size_t(d_->record.size()));
    for (size_t i = 0; i < d_->fields.size(); ++i) {
        const TWriterField& f = d_->fields[i];
        const QVariant v = i < values.size() ? values[i] : QVariant();
        if (!v.isValid() || v.isNull()) continue;  // a null is all zeroes
        char* at = rec + d_->offsets[i];
        const int len = LengthOf(f);
        switch (f.type) {
            case TWriterField::Long:
                PX_put_data_long(px, at, len, int(v.toLongLong()));
                break;
            case TWriterField::Number:
                PX_put_data_double(px, at, len, v.toDouble());
                break;
            case TWriterField::DateTime: {
                const QDateTime dt = v.toDateTime();
                const QDate d = dt.date();
                // Milliseconds from the day before 1 January 1 AD.
                const double days =
                    double(PX_GregorianToSdn(d.year(), d.month(), d.day()) - kSdnBeforeYearOne);
                PX_put_data_double(px, at, len,
                                   days * 86400000.0 + dt.time().msecsSinceStartOfDay());
                break;
            }
            case TWriterField::Logical:
                PX_put_data_byte(px, at, len, v.toBool() ? 1 : 0);
                break;
            case TWriterField::Memo: {
                QByteArray text = writercodepage::ToCp1252(v.toString());
                if (!text.isEmpty()) PX_put_data_blob(px, at, len, text.data(), int(text.size()));
                break;
            }
            default: {
                QByteArray text = writercodepage::ToCp1252(v.toString()).left(len);
                if (!text.isEmpty()) PX_put_data_alpha(px, at, len, text.data());
                break;
            }
        }
    }
    AppendRecord(px, d_->memory.data, rec);
    std::memcpy(d_->lastPut.data(), rec, size_t(d_->record.size()));
}

void TParadoxWriter::Close() {
    if (!d_->open) return;
    // The header once, with the counts AppendRecord kept: pxlib writes it
    // when the last record is put again in its place.
    const int records = PX_get_num_records(d_->px);
    if (records > 0) {
        PxError.clear();
        if (PX_put_recordn(d_->px, d_->lastPut.data(), records - 1) < 0)
            throw std::runtime_error(PxError.toStdString());
    }
    PX_close(d_->px);
    d_->open = false;
    fflush(d_->fp);
    const auto writeOut = [](const QString& path, const QByteArray& data) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(data) != data.size() || !out.flush()) {
            throw std::runtime_error((path + ": " + out.errorString()).toStdString());
        }
    };
    writeOut(d_->path, d_->memory.data);
    if (d_->blobFp) {
        fflush(d_->blobFp);
        writeOut(d_->blobPath, d_->blobMemory.data);
    }
}
