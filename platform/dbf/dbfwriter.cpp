/*
 * Writes a dBase III table and, when any field is a memo, its .dbt memo file. Create rejects field
 * names that collide once cut, works out the record size, opens both files and writes a first
 * header with the record count still 0. Append builds each record as a space (the "not deleted"
 * flag) followed by fixed-width field texts, and MemoRef appends memo texts to the .dbt while
 * advancing nextBlock_. Close adds the end mark, then rewrites the header's fixed part with the
 * final count and puts the next free block at the start of the .dbt. Calls go Create, then any
 * number of Appends, then Close.
 */
#include "platform/dbf/dbfwriter.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>
#include <stdexcept>

#include "platform/dbf/dbfformat.h"
#include "platform/dbf/writercodepage.h"

namespace {

// Right-aligns text in `width` bytes by padding spaces on the left. Text that is too wide becomes
// all asterisks, so "12345" in width 4 gives "****".
QByteArray Right(QByteArray text, int width) {
    if (text.size() > width) return QByteArray(width, '*');  // does not fit
    return QByteArray(width - text.size(), ' ') + text;
}

}  // namespace

TDbfWriter::~TDbfWriter() = default;

// Create's duplicate check and the header both call this, so they compare exactly the bytes that
// are written.
QByteArray TDbfWriter::FieldName(const QString& name) {
    return writercodepage::ToCp1252(name.left(10).toUpper());
}

char TDbfWriter::TypeLetter(const TWriterField& f) {
    switch (f.type) {
        case TWriterField::Long:
        case TWriterField::Number:
            return 'N';
        case TWriterField::DateTime:
            return 'D';
        case TWriterField::Logical:
            return 'L';
        case TWriterField::Memo:
            return 'M';
        default:
            return 'C';
    }
}

// A Number of size 8 with 2 decimals gives 8 + 1 + 1 = 10 bytes, and size 25 is capped at 20.
// Character widths are held to 1..254.
int TDbfWriter::Width(const TWriterField& f) {
    switch (f.type) {
        case TWriterField::Long:
        case TWriterField::Number:
            // digits, a sign and the point
            return std::min(f.size + 1 + (f.decimals > 0 ? 1 : 0), 20);
        case TWriterField::DateTime:
            return 8;
        case TWriterField::Logical:
            return 1;
        case TWriterField::Memo:
            return 10;
        default:
            return std::clamp(f.size, 1, 254);
    }
}

// Turns a failed step into std::runtime_error carrying the file's name and Qt's error text.
void TDbfWriter::Check(bool ok, const QFile& file) {
    if (!ok) throw std::runtime_error((file.fileName() + ": " + file.errorString()).toStdString());
}

// Two names collide when they match after cutting, so "CustomerName1" and "customername2" both
// become "CUSTOMERNA" and the second is refused.
void TDbfWriter::Create(const QString& path, const std::vector<TWriterField>& fields) {
    // Names are cut to 10 characters: two that become one would leave a
    // reader one of the two values.
    QSet<QByteArray> names;
    for (const auto& f : fields) {
        const QByteArray name = FieldName(f.name);
        if (names.contains(name)) {
            throw std::runtime_error(QStringLiteral("Duplicate field name : %1")
                                         .arg(f.name.left(10).toUpper())
                                         .toStdString());
        }
        names.insert(name);
    }
    fields_ = fields;
    // The extra byte is the deletion flag that starts every record.
    recordSize_ = 1;
    bool memo = false;
    for (const auto& f : fields_) {
        recordSize_ += Width(f);
        memo = memo || f.type == TWriterField::Memo;
    }
    dbf_.setFileName(path);
    Check(dbf_.open(QIODevice::WriteOnly | QIODevice::Truncate), dbf_);
    // The header is written now so records follow it directly. Close rewrites its fixed part once
    // the count is known.
    Check(dbf_.write(Header()) >= 0, dbf_);
    if (memo) {
        QFileInfo info(path);
        dbt_ = std::make_unique<QFile>(info.dir().filePath(info.completeBaseName() + ".dbt"));
        Check(dbt_->open(QIODevice::WriteOnly | QIODevice::Truncate), *dbt_);
        // Block 0 of the memo file holds the next free block number in its first four bytes,
        // little-endian. It starts at 1 because block 0 is taken.
        QByteArray first(dbf::kDbtBlockSize, '\0');
        qToLittleEndian<quint32>(nextBlock_, first.data());
        Check(dbt_->write(first) == dbf::kDbtBlockSize, *dbt_);
    }
}

QByteArray TDbfWriter::Header() const {
    // Marks the table as having memos if the .dbt is open or any field is a memo. It stamps
    // today's date and takes the record count from records_.
    bool memo = dbt_ != nullptr;
    dbf::TDbfHeader header;
    for (const auto& f : fields_) {
        memo = memo || f.type == TWriterField::Memo;
        dbf::TDbfField field;
        // The name's code-page bytes, kept byte for byte by the layout.
        field.name = QString::fromLatin1(FieldName(f.name));
        field.type = TypeLetter(f);
        field.length = Width(f);
        // Only N fields keep decimals, and never more than 15.
        field.decimals = field.type == 'N' ? std::min(f.decimals, 15) : 0;
        header.fields << field;
    }
    header.version = memo ? dbf::kDBase3Memo : dbf::kDBase3;
    const QDate today = QDate::currentDate();
    header.year = today.year();
    header.month = today.month();
    header.day = today.day();
    header.recordCount = records_;
    return dbf::BuildHeader(header);
}

// Writes the text as whole blocks: the bytes, two end marks, then zero padding up to a block
// boundary. A text of one byte less than a block, plus the two marks, takes 2 blocks. It returns
// the first block's number right-aligned in 10 bytes. dbt_ is open whenever a memo field exists.
QByteArray TDbfWriter::MemoRef(const QVariant& value) {
    QString text = value.toString();
    // An empty text takes no block and leaves a blank reference.
    if (!value.isValid() || text.isEmpty()) return QByteArray(10, ' ');
    QByteArray data = writercodepage::ToCp1252(text);
    data.replace('\x1a', ' ');  // the end mark
    data += "\x1a\x1a";
    const qint64 blocks = (data.size() + dbf::kDbtBlockSize - 1) / dbf::kDbtBlockSize;
    data.append(QByteArray(blocks * dbf::kDbtBlockSize - data.size(), '\0'));
    Check(dbt_->write(data) == data.size(), *dbt_);
    const quint32 at = nextBlock_;
    nextBlock_ += quint32(blocks);
    return Right(QByteArray::number(at), 10);
}

void TDbfWriter::Append(const std::vector<QVariant>& values) {
    record_.clear();
    record_.reserve(recordSize_);
    record_ += ' ';
    // A value missing from the end of `values` is written as empty, and extra values are ignored.
    for (size_t i = 0; i < fields_.size(); ++i) {
        const TWriterField& f = fields_[i];
        const QVariant v = i < values.size() ? values[i] : QVariant();
        const int width = Width(f);
        const bool empty = !v.isValid() || v.isNull();
        switch (f.type) {
            case TWriterField::Long:
            case TWriterField::Number: {
                QByteArray text;
                if (!empty) {
                    // With decimals, the value is printed fixed-point. Without them, the variant's
                    // own text is used, and Right turns a value that is too wide into asterisks.
                    text = f.decimals > 0 ? QByteArray::number(v.toDouble(), 'f', f.decimals)
                                          : v.toString().toLatin1();
                }
                record_ += Right(text, width);
                break;
            }
            case TWriterField::DateTime:
                record_ += empty ? QByteArray(8, ' ')
                                 : v.toDateTime().date().toString("yyyyMMdd").toLatin1();
                break;
            case TWriterField::Logical:
                // '?' marks an unknown logical value.
                record_ += empty ? '?' : (v.toBool() ? 'T' : 'F');
                break;
            case TWriterField::Memo:
                record_ += empty ? QByteArray(10, ' ') : MemoRef(v);
                break;
            default: {
                // The text is cut to the field's width in bytes after conversion, then padded with
                // spaces on the right.
                QByteArray text = writercodepage::ToCp1252(empty ? QString() : v.toString());
                text.truncate(width);
                record_ += text + QByteArray(width - text.size(), ' ');
                break;
            }
        }
    }
    Check(dbf_.write(record_) == record_.size(), dbf_);
    ++records_;
}

void TDbfWriter::Close() {
    // Returns without writing when Create never opened the table or Close already ran.
    if (!dbf_.isOpen()) return;
    // Files that could not be written have been said already.
    if (dbf_.error() != QFileDevice::NoError || (dbt_ && dbt_->error() != QFileDevice::NoError)) {
        dbf_.close();
        if (dbt_) dbt_->close();
        return;
    }
    // Adds the end-of-file mark after the last record, before the seek moves back to the header.
    Check(dbf_.write("\x1a", 1) == 1, dbf_);
    Check(dbf_.seek(0), dbf_);
    // Only the fixed first part is rewritten, to update the count and date. The field descriptors
    // written by Create stay unchanged.
    Check(dbf_.write(Header().left(dbf::kHeaderSize)) == dbf::kHeaderSize, dbf_);
    dbf_.close();
    if (dbt_) {
        Check(dbt_->seek(0), *dbt_);
        char next[4];
        // Stores the final next free block so that later writers append after the last memo.
        qToLittleEndian<quint32>(nextBlock_, next);
        Check(dbt_->write(next, 4) == 4, *dbt_);
        dbt_->close();
    }
}
