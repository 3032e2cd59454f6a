/*
 * Implements a TTableReader for Paradox tables on top of pxlib. The constructor checks the file
 * with ReadLayout, then opens it again through stdio for pxlib. It requires pxlib's counts, field
 * types and lengths to match the layout, and opens the memo file only for memo or blob fields.
 * Next reads records in order into one buffer. IsNull and Text interpret that buffer per field,
 * turning pxlib's values into strings and raising ETableRead through BadValue when a value is out
 * of range.
 */
#include "platform/dbf/paradoxreader.h"

#include <stdio.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QTime>
#include <cmath>

#include "platform/dbf/paradoxheader.h"
#include "platform/dbf/paradoxmemo.h"

extern "C" {  // pxlib declares no C linkage
#include <paradox.h>
}

using namespace paradox;

namespace {

// Adding this to a Paradox day number gives the serial day number pxlib's calendar functions use.
constexpr long kSdnBeforeYearOne = 1721425;  // serial day number of 31 December 1 BC
constexpr qint64 kMsPerDay = 86400000;

// 1250 to 1258 map to windows-NNNN, any other number to IBMNNNN; for example, 866 gives "IBM866".
// The constructor falls back to windows-1252 when the decoder cannot be made.
QByteArray CodecName(int codePage) {
    const QByteArray number = QByteArray::number(codePage);
    return codePage >= 1250 && codePage <= 1258 ? "windows-" + number : "IBM" + number;
}

// pxlib's error callback; data points to pxError_, so each message replaces the last one.
void KeepError(pxdoc_t*, int, const char* message, void* data) {
    *static_cast<QString*>(data) = QString::fromLocal8Bit(message);
}

bool AllZero(const char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

class TParadoxReader : public TTableReader {
public:
    explicit TParadoxReader(const QString& path);
    QList<TTableField> Fields() const override { return fields_; }
    qint64 RecordCount() const override { return layout_.recordCount; }
    bool Next() override;
    bool IsNull(int field) const override;
    QString Text(int field) const override;

private:
    [[noreturn]] void Damaged(const QString& why) const;
    [[noreturn]] void BadValue(const char* what, int field) const;
    QString Number(double value, int field) const;
    QDate DateOf(long day, int field) const;

    QString path_;
    TParadoxLayout layout_;
    QList<TTableField> fields_;
    // Members are destroyed in reverse order, so px_, declared below, is deleted before this FILE
    // is closed.
    std::unique_ptr<FILE, int (*)(FILE*)> file_{nullptr, fclose};  // closed after pxlib's document
    std::unique_ptr<pxdoc_t, void (*)(pxdoc_t*)> px_{nullptr, PX_delete};
    QString pxError_;  // the last message pxlib gave
    // Text is const, but reading a memo moves the file's position and decoding uses the decoder's
    // state.
    mutable TParadoxMemoFile memo_;
    mutable QStringDecoder decoder_;
    mutable QByteArray record_;  // pxlib reads values through non-const pointers
    // 0-based index of the record Next reads next.
    qint64 next_ = 0;
};

void TParadoxReader::Damaged(const QString& why) const {
    throw ETableRead(QString("%1: %2").arg(QFileInfo(path_).fileName(), why));
}

TParadoxReader::TParadoxReader(const QString& path) : path_(path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw ETableRead(file.errorString());
    QString why;
    // The layout is checked on a QFile that is closed again, because pxlib gets its own FILE
    // below.
    if (!ReadLayout(file, layout_, &why)) Damaged(why);
    file.close();
    decoder_ = QStringDecoder(CodecName(layout_.codePage));
    if (!decoder_.isValid()) decoder_ = QStringDecoder("windows-1252");

    file_.reset(fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file_) throw ETableRead(QString("%1: cannot be opened").arg(QFileInfo(path).fileName()));
    px_.reset(PX_new3(KeepError, nullptr, nullptr, nullptr, &pxError_));
    if (!px_) throw ETableRead("Out of memory");
    if (PX_open_fp(px_.get(), file_.get()) < 0) Damaged(pxError_);
    // pxlib's view of the header must match the checked layout, so the offsets IsNull and Text use
    // agree with the records pxlib returns.
    if (PX_get_num_fields(px_.get()) != layout_.fields.size() ||
        PX_get_recordsize(px_.get()) != layout_.recordSize ||
        PX_get_num_records(px_.get()) != layout_.recordCount)
        Damaged("header read differently by pxlib");

    bool memos = false;
    for (int i = 0; i < layout_.fields.size(); ++i) {
        const TParadoxField& f = layout_.fields[i];
        const pxfield_t* pxf = PX_get_field(px_.get(), i);
        if (!pxf || pxf->px_ftype != f.type || pxf->px_flen != f.length)
            Damaged("header read differently by pxlib");
        fields_ << TTableField{decoder_.decode(f.name), TypeLetter(f.type), f.length, f.decimals};
        // Only these two types get text from the memo file, so only they make the .mb file
        // required.
        memos = memos || f.type == kMemo || f.type == kBlob;
    }
    if (memos) memo_.Open(path);
    // Sized once; each Next overwrites the whole buffer.
    record_.resize(layout_.recordSize);
}

bool TParadoxReader::Next() {
    if (next_ >= layout_.recordCount) return false;
    pxError_.clear();
    if (!PX_get_record(px_.get(), int(next_), record_.data()))
        Damaged(QString("record %1 cannot be read %2").arg(next_ + 1).arg(pxError_).trimmed());
    ++next_;
    return true;
}

// Alpha and BCD values are null when their first byte is zero; memo-like values when the pointer's
// size is zero; others when all bytes are zero.
bool TParadoxReader::IsNull(int field) const {
    const TParadoxField& f = layout_.fields[field];
    const char* p = record_.constData() + f.offset;
    switch (f.type) {
        case kAlpha:
        case kBcd:
            return p[0] == 0;
        case kMemo:
        case kBlob:
        case kFmtMemo:
        case kOle:
        case kGraphic:
            return TParadoxMemoFile::SizeOf(p, f.length) == 0;
        default:
            // pxlib reads a null number as 0, or as its lowest value.
            return AllZero(p, f.length);
    }
}

void TParadoxReader::BadValue(const char* what, int field) const {
    Damaged(QString("bad %1 in field %2").arg(QLatin1String(what), fields_[field].name));
}

// Fixed notation with the shortest digits that round-trip, so 0.1 gives "0.1"; infinities and NaN
// raise.
QString TParadoxReader::Number(double value, int field) const {
    if (!std::isfinite(value)) BadValue("number", field);
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QDate TParadoxReader::DateOf(long day, int field) const {
    int year = 0, month = 0, dayOfMonth = 0;
    // A day outside (0, 4000000) leaves year, month and day at 0, which makes the date invalid and
    // raises.
    if (day > 0 && day < 4000000)
        PX_SdnToGregorian(day + kSdnBeforeYearOne, &year, &month, &dayOfMonth);
    const QDate d(year, month, dayOfMonth);
    if (!d.isValid() || year < 1 || year > 9999) BadValue("date", field);
    return d;
}

QString TParadoxReader::Text(int field) const {
    if (IsNull(field)) return {};
    const TParadoxField& f = layout_.fields[field];
    char* p = record_.data() + f.offset;
    pxdoc_t* px = px_.get();
    switch (f.type) {
        case kAlpha:
            // The value runs to the first NUL or to the field's length, whichever comes first.
            return decoder_.decode(QByteArrayView(p, qstrnlen(p, uint(f.length))));
        case kShort: {
            short v = 0;
            PX_get_data_short(px, p, f.length, &v);
            return QString::number(v);
        }
        case kLong: {
            long v = 0;
            PX_get_data_long(px, p, f.length, &v);
            return QString::number(v);
        }
        case kCurrency:
        case kNumber: {
            double v = 0;
            PX_get_data_double(px, p, f.length, &v);
            return Number(v, field);
        }
        case kLogical: {
            char v = 0;
            PX_get_data_byte(px, p, f.length, &v);
            return v ? QStringLiteral("True") : QStringLiteral("False");
        }
        case kDate: {
            long v = 0;
            PX_get_data_long(px, p, f.length, &v);
            return DateOf(v, field).toString(QStringLiteral("yyyy-MM-dd"));
        }
        case kTime: {
            long v = 0;
            PX_get_data_long(px, p, f.length, &v);
            // Milliseconds since midnight must fall in [0, 86400000).
            if (v < 0 || v >= kMsPerDay) BadValue("time", field);
            return QTime::fromMSecsSinceStartOfDay(int(v)).toString(QStringLiteral("hh:mm:ss"));
        }
        case kTimestamp: {
            double v = 0;
            PX_get_data_double(px, p, f.length, &v);
            // Example: 2 * 86400000 + 3600000 ms gives day 2, 2 January of year 1, at 01:00:00.
            if (!std::isfinite(v) || v < 0 || v > 1e15) BadValue("timestamp", field);
            const qint64 ms = std::llround(v);
            const QDate d = DateOf(long(ms / kMsPerDay), field);
            const QTime t = QTime::fromMSecsSinceStartOfDay(int(ms % kMsPerDay));
            return d.toString(QStringLiteral("yyyy-MM-dd ")) +
                   t.toString(QStringLiteral("hh:mm:ss"));
        }
        case kBcd: {
            char* digits = nullptr;
            if (PX_get_data_bcd(px, reinterpret_cast<unsigned char*>(p), f.decimals, &digits) < 0 ||
                !digits)
                BadValue("number", field);
            QString text = QString::fromLatin1(digits);
            // The digits are released through the document's own free function.
            px->free(px, digits);
            // pxlib writes the locale's decimal point before the decimals.
            const qsizetype point = text.size() - f.decimals - 1;
            if (f.decimals == 0)
                text.truncate(point);
            else
                text[point] = u'.';
            return text;
        }
        case kMemo:
        case kBlob:
            // The memo is read whole and decoded with the table's code page.
            return decoder_.decode(memo_.Read(p, f.length));
        default:
            // Bytes, counters, graphics, OLE objects and formatted memos are
            // not imported.
            return {};
    }
}

}  // namespace

// All checks run in the constructor, so a damaged table raises here before any record is read.
std::unique_ptr<TTableReader> OpenParadoxTable(const QString& path) {
    return std::make_unique<TParadoxReader>(path);
}
