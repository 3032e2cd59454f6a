/*
 * Turns the user tables of an Access file into TTableReader records by way of libmdb. Open checks
 * the file's first pages against its size before the library opens it. UserTables refuses a
 * catalogue whose own row count differs from the entries it gave. TNameList and TAccessTable both
 * build on these two. TAccessTable checks a table's definition and columns once, in its
 * constructor. Each Next then fetches a row, reads that row's null bits again and turns every
 * value into text, raising ETableRead through Damaged on any inconsistency.
 */
#include "platform/dbf/accessreader.h"

#include <mdbtools.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>
#include <cstring>
#include <vector>

#include "platform/dbf/isolatedreader.h"
#include "platform/dbf/jetformat.h"

// Everything below but the two functions at the end runs in the reader's
// child process.
namespace {

// Every failure ends here; the message is the file's name without its directory, then the reason,
// e.g. "data.mdb: the catalogue is damaged".
[[noreturn]] void Damaged(const QString& path, const QString& why) {
    throw ETableRead(QString("%1: %2").arg(QFileInfo(path).fileName(), why));
}

struct TCloseMdb {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
using TMdb = std::unique_ptr<MdbHandle, TCloseMdb>;

struct TFreeTable {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

// Opens the file after checking its start against its size.
TMdb Open(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Damaged(path, QString("cannot be opened: %1").arg(file.errorString()));
    // Enough bytes for every page up to and including the catalogue page, at the Jet 4 page size,
    // for CheckFile to compare with the size; a shorter file simply gives fewer bytes.
    const QByteArray head = file.read(qint64(jet::kCataloguePage + 1) * jet::kJet4PageSize);
    QString why;
    if (!jet::CheckFile(head, file.size(), &why)) Damaged(path, why);
    TMdb mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!mdb) Damaged(path, "the database cannot be opened");
    return mdb;
}

// The user tables of the catalogue, once every row of it could be read.
QList<MdbCatalogEntry*> UserTables(MdbHandle* mdb, const QString& path) {
    GPtrArray* entries = mdb_read_catalog(mdb, MDB_ANY);
    // A catalogue entry made by hand for the system table itself, so its row count can be read and
    // compared with the number of entries the catalogue gave; a difference means some catalogue
    // rows could not be read.
    MdbCatalogEntry self{};
    self.mdb = mdb;
    self.object_type = MDB_TABLE;
    self.table_pg = jet::kCataloguePage;
    strcpy(self.object_name, "MSysObjects");
    std::unique_ptr<MdbTableDef, TFreeTable> catalogue(mdb_read_table(&self));
    if (!entries || !catalogue || catalogue->num_rows != entries->len)
        Damaged(path, "the catalogue is damaged");
    QList<MdbCatalogEntry*> tables;
    for (guint i = 0; i < entries->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(entries, i));
        // Only user tables are kept, so system tables never reach the caller.
        if (mdb_is_user_table(entry)) tables << entry;
    }
    return tables;
}

// The table names, as a one-field table.
class TNameList : public TTableReader {
public:
    // The handle closes when the constructor returns; the names are copied into QStrings before
    // that, so nothing read depends on it afterwards.
    explicit TNameList(const QString& path) {
        TMdb mdb = Open(path);
        for (MdbCatalogEntry* entry : UserTables(mdb.get(), path))
            names_ << QString::fromUtf8(entry->object_name);
    }
    QList<TTableField> Fields() const override { return {{"Name", 'C', 64}}; }
    qint64 RecordCount() const override { return names_.size(); }
    // at_ starts at -1, so the first Next moves to name 0 and Next returns false once at_ reaches
    // the count; Text before the first Next or past the end gives an empty string through value().
    bool Next() override { return ++at_ < names_.size(); }
    bool IsNull(int) const override { return false; }
    QString Text(int) const override { return names_.value(at_); }

private:
    QStringList names_;
    qsizetype at_ = -1;
};

// Types not listed here keep 'C' with the column's byte size as length, which covers the types
// bound as text.
TTableField FieldOf(const MdbColumn& col, bool jet3) {
    TTableField f{QString::fromUtf8(col.name), 'C', col.col_size, 0};
    switch (col.col_type) {
        case jet::kText:
            // Later formats get half the column's byte size, e.g. a col_size of 100 gives length
            // 50; Jet 3 keeps the size as it is.
            f.length = jet3 ? col.col_size : col.col_size / 2;
            break;
        case jet::kMemo:
            f.type = 'M', f.length = 0;
            break;
        case jet::kBool:
            f.type = 'L', f.length = 1;
            break;
        case jet::kByte:
        case jet::kInt:
        case jet::kLong:
            f.type = 'I';
            break;
        case jet::kFloat:
        case jet::kDouble:
            f.type = 'B';
            break;
        case jet::kMoney:
            f.type = 'Y', f.decimals = 4;
            break;
        case jet::kNumeric:
            f.type = 'N', f.length = col.col_prec, f.decimals = col.col_scale;
            break;
        case jet::kDateTime:
            f.type = 'T';
            break;
        case jet::kBinary:
        case jet::kOle:
            f.type = 'G';
            break;
        default:
            break;
    }
    return f;
}

QString MoneyText(qint64 v) {
    // The magnitude is taken in unsigned arithmetic, so even the most negative value has one; e.g.
    // -12345 gives "-1.2345" and 5 gives "0.0005", the fraction padded to four digits.
    const quint64 magnitude = v < 0 ? 0 - quint64(v) : quint64(v);
    return QString("%1%2.%3")
        .arg(v < 0 ? "-" : "")
        .arg(magnitude / 10000)
        .arg(magnitude % 10000, 4, 10, QChar(u'0'));
}

// One table's records, every value turned into text as the record is read
// (long values need the library's current page).
class TAccessTable : public TTableReader {
public:
    TAccessTable(const QString& path, const QString& name) : path_(path), mdb_(Open(path)) {
        MdbCatalogEntry* entry = nullptr;
        for (MdbCatalogEntry* e : UserTables(mdb_.get(), path))
            if (!entry && QString::fromUtf8(e->object_name).compare(name, Qt::CaseInsensitive) == 0)
                entry = e;
        if (!entry) Damaged(path, QString("there is no table %1").arg(name));
        table_.reset(mdb_read_table(entry));
        if (!table_) Damaged(path, QString("the definition of table %1 is damaged").arg(name));
        // Keeping num_cols below MDB_MAX_COLS keeps cracked_, which has MDB_MAX_COLS entries,
        // large enough for mdb_crack_row.
        if (table_->num_cols == 0 || table_->num_cols >= MDB_MAX_COLS || !table_->usage_map ||
            table_->map_sz < 5)
            Damaged(path, QString("the definition of table %1 is damaged").arg(name));
        mdb_read_columns(table_.get());
        if (!table_->columns || table_->columns->len != table_->num_cols)
            Damaged(path, QString("the columns of table %1 are damaged").arg(name));
        // Every column must be of a known type and named, so FieldOf, BoundAsText and Value only
        // ever see those types.
        for (guint i = 0; i < table_->num_cols; ++i)
            if (!KnownType(Column(int(i))->col_type) || !Column(int(i))->name[0])
                Damaged(path, QString("the columns of table %1 are damaged").arg(name));
        jet3_ = IS_JET3(mdb_.get());
        if (jet3_) {
            // Jet 3 text is decoded with the Windows code page the file records, e.g. 1252 gives
            // "windows-1252"; Latin-1 is used when no such codec exists.
            decoder_ = QStringDecoder(
                QByteArray("windows-" + QByteArray::number(mdb_->f->code_page)).constData());
            if (!decoder_.isValid()) decoder_ = QStringDecoder(QStringDecoder::Latin1);
        }
        binds_.resize(table_->num_cols);
        for (guint i = 0; i < table_->num_cols; ++i) {
            MdbColumn* col = Column(int(i));
            fields_ << FieldOf(*col, jet3_);
            // Only columns that Value does not decode itself get a buffer. It is one byte longer
            // than bind_size and zeroed, so its text stays terminated. The library numbers columns
            // from 1, hence i + 1; the other entries of binds_ stay empty.
            if (BoundAsText(col->col_type)) {
                binds_[i].assign(mdb_->bind_size + 1, '\0');
                mdb_bind_column(table_.get(), int(i) + 1, binds_[i].data(), nullptr);
            }
        }
        // One page, the most a single part of a long value is given room for.
        chunk_.assign(MDB_PGSIZE, '\0');
        mdb_rewind_table(table_.get());
    }

    QList<TTableField> Fields() const override { return fields_; }
    qint64 RecordCount() const override { return table_->num_rows; }

    bool Next() override {
        // When rows run out, the number read must equal the definition's row count; fewer means
        // rows were lost to damage.
        if (!mdb_fetch_row(table_.get())) {
            if (read_ != qint64(table_->num_rows))
                Damaged(path_, QString("table %1 holds %2 records, but %3 could be read")
                                   .arg(table_->name)
                                   .arg(table_->num_rows)
                                   .arg(read_));
            return false;
        }
        ++read_;
        // CrackRow must run after the fetch and before Value, which reads its null bits.
        CrackRow();
        nulls_.clear();
        texts_.clear();
        for (int i = 0; i < fields_.size(); ++i) {
            QString text = Value(i);
            // A null QString marks NULL; Decode and the empty-value branch of Value make every
            // present value non-null, so this test tells the two apart.
            nulls_ << text.isNull();
            texts_ << text;
        }
        return true;
    }
    // A field out of range, or any field before the first Next, reads as NULL.
    bool IsNull(int field) const override { return nulls_.value(field, true); }
    QString Text(int field) const override { return texts_.value(field); }

private:
    // The types Access has written so far (0x0D and 0x0E never were).
    static bool KnownType(int type) {
        return type >= jet::kBool && type <= kLastType && type != 0x0D && type != 0x0E;
    }
    static constexpr int kLastType = 0x14;

    // Yes/no values, decimals, GUIDs and types we do not decode ourselves.
    static bool BoundAsText(int type) {
        switch (type) {
            case jet::kByte:
            case jet::kInt:
            case jet::kLong:
            case jet::kFloat:
            case jet::kDouble:
            case jet::kMoney:
            case jet::kDateTime:
            case jet::kText:
            case jet::kMemo:
            case jet::kBinary:
            case jet::kOle:
                return false;
            default:
                return true;
        }
    }
    MdbColumn* Column(int i) const {
        return static_cast<MdbColumn*>(g_ptr_array_index(table_->columns, guint(i)));
    }

    // The library gives an empty text and NULL alike; the row's null bits,
    // read again from the row it just read, tell them apart.
    void CrackRow() {
        // Every field starts as NULL, so a row that mdb_find_row cannot locate has no values
        // present. cur_row already points past the fetched row, hence the minus one, and the guard
        // skips the lookup when it is 0.
        int start = 0;
        size_t size = 0;
        for (MdbField& f : cracked_) f.is_null = 1;
        if (table_->cur_row > 0 &&
            mdb_find_row(mdb_.get(), int(table_->cur_row) - 1, &start, &size) == 0)
            mdb_crack_row(table_.get(), start & kRowOffsetMask, size, cracked_.data());
    }
    static constexpr int kRowOffsetMask = 0x1FFF;

    // The value as text; a null string for NULL.
    QString Value(int i) {
        MdbColumn* col = Column(i);
        if (col->col_type == jet::kBool)  // kept in the null bits; never NULL
            return QString(strcmp(binds_[i].data(), "1") == 0 ? "True" : "False");
        // A value of no bytes is an empty text unless the row's null bit for it is set.
        if (col->cur_value_len <= 0) return cracked_[size_t(i)].is_null ? QString() : QString("");
        // The value must lie inside the page buffer before any of its bytes are read, so a damaged
        // row cannot point Value outside it.
        if (col->cur_value_start < 0 || col->cur_value_start + col->cur_value_len > MDB_PGSIZE)
            Damaged(path_, QString("record %1 is damaged").arg(read_));
        const uchar* p = mdb_->pg_buf + col->cur_value_start;
        const int size = col->cur_value_len;
        // need refuses a value shorter than its type takes, e.g. a long integer given only 3
        // bytes.
        const auto need = [&](int bytes) {
            if (size < bytes) Damaged(path_, QString("record %1 is damaged").arg(read_));
        };
        switch (col->col_type) {
            case jet::kByte:
                return QString::number(p[0]);
            case jet::kInt:
                need(2);
                return QString::number(qFromLittleEndian<qint16>(p));
            case jet::kLong:
                need(4);
                return QString::number(qFromLittleEndian<qint32>(p));
            case jet::kFloat: {
                need(4);
                // The bits are copied into the float, not read through a cast pointer; floats
                // print with 7 significant digits and doubles with 15, e.g. 2.5 gives "2.5".
                const quint32 bits = qFromLittleEndian<quint32>(p);
                float v;
                memcpy(&v, &bits, sizeof v);
                return QString::number(double(v), 'g', 7);
            }
            case jet::kDouble:
                need(8);
                return QString::number(Double(p), 'g', 15);
            case jet::kMoney:
                need(8);
                return MoneyText(qFromLittleEndian<qint64>(p));
            case jet::kDateTime:
                need(8);
                return jet::DateText(Double(p));
            case jet::kText:
                return Decode(QByteArray(reinterpret_cast<const char*>(p), size));
            case jet::kMemo:
                return Decode(LongValue(col));
            case jet::kBinary:
                // Each byte becomes the Latin-1 character of the same code, so binary values pass
                // through byte for byte.
                return QString::fromLatin1(reinterpret_cast<const char*>(p), size);
            case jet::kOle:
                return QString::fromLatin1(LongValue(col));
            default:
                // Types bound as text come from the column's buffer, which the library filled for
                // this row.
                return QString::fromUtf8(binds_[i].data());
        }
    }
    static double Double(const uchar* p) {
        const quint64 bits = qFromLittleEndian<quint64>(p);
        double v;
        memcpy(&v, &bits, sizeof v);
        return v;
    }
    QString Decode(const QByteArray& bytes) {
        QString text = jet3_ ? decoder_.decode(bytes) : jet::DecodeText(bytes);
        // Decoding no bytes can yield a null string, which Next would take for NULL.
        if (text.isNull()) text = QString("");  // present, though empty
        return text;
    }

    // A memo or OLE value whole, checked against the length its row gives.
    QByteArray LongValue(MdbColumn* col) {
        // The header sits at the start of the row's value; masked with kLongValueLengthMask, its
        // first four bytes give the whole value's length.
        if (col->cur_value_len < jet::kLongValueHeader)
            Damaged(path_, QString("a long value of record %1 is damaged").arg(read_));
        char header[jet::kLongValueHeader];
        memcpy(header, mdb_->pg_buf + col->cur_value_start, sizeof header);
        const qint64 length = qFromLittleEndian<quint32>(header) & jet::kLongValueLengthMask;
        QByteArray value;
        // The library writes each part into chunk_ through bind_ptr, which is cleared again once
        // the reads are done.
        col->bind_ptr = chunk_.data();
        size_t n = mdb_ole_read(mdb_.get(), col, header, chunk_.size());
        // Reading stops at an empty part, a part larger than the chunk, or one that would take the
        // value past its length. A 5000-byte value read as 4000 and 1000 bytes passes; parts
        // summing to 4000 fail the check below.
        while (n > 0 && n <= chunk_.size() && value.size() + qint64(n) <= length) {
            value.append(chunk_.data(), qsizetype(n));
            n = mdb_ole_read_next(mdb_.get(), col, header);
        }
        col->bind_ptr = nullptr;
        if (value.size() != length)
            Damaged(path_, QString("a long value of record %1 is damaged").arg(read_));
        return value;
    }

    QString path_;
    TMdb mdb_;
    std::unique_ptr<MdbTableDef, TFreeTable> table_;
    bool jet3_ = false;
    QStringDecoder decoder_;
    std::vector<std::vector<char>> binds_;  // values the library turns into text
    std::vector<char> chunk_;
    // One entry per possible column, filled by CrackRow for the current row.
    std::vector<MdbField> cracked_ = std::vector<MdbField>(MDB_MAX_COLS);
    QList<TTableField> fields_;
    // Rows fetched so far, used in error messages and in the final count check.
    qint64 read_ = 0;
    QList<bool> nulls_;
    QStringList texts_;
};

}  // namespace

QStringList ListAccessTables(const QString& path) {
    // The names come back as the records of a one-field table, each read as field 0.
    TIsolatedReader names([path] { return std::make_unique<TNameList>(path); },
                          QFileInfo(path).fileName());
    QStringList out;
    while (names.Next()) out << names.Text(0);
    return out;
}

std::unique_ptr<TTableReader> OpenAccessTable(const QString& path, const QString& table) {
    // The path and table name are captured by value, so the factory holds its own copies; the
    // label reads e.g. "data.mdb, table Orders".
    return std::make_unique<TIsolatedReader>(
        [path, table] { return std::make_unique<TAccessTable>(path, table); },
        QString("%1, table %2").arg(QFileInfo(path).fileName(), table));
}
