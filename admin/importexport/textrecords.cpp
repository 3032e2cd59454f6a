/*
 * Cuts the text of a TTextSource into records by line end, custom terminator or fixed length, and
 * keeps a CR or LF that falls inside a quoted value. ReadRecord does all the cutting.
 * ReadFileRecords calls it to skip to the start line and then to fill the preview.
 * GuessRecordSeparator calls it in fixed-length mode to take the first 3000 characters.
 */
#include "admin/importexport/textrecords.h"

#include "admin/importexport/fieldsplitters.h"
#include "admin/importexport/textsource.h"

namespace {
bool InsideQuotes(const QString& record, const TRecordFormat& format) {
    return !format.quote.isNull() && EndsInsideQuotes(record, format.separators, format.quote);
}
}  // namespace

bool ReadRecord(TTextSource& file, QString& record, const TRecordFormat& format) {
    record.resize(0);  // keeps the capacity for the next record
    int mode = format.mode;
    // An empty custom terminator falls back to CRLF, which also keeps format.other.back() from
    // being taken on an empty string.
    if (mode == kRecOther && format.other.isEmpty()) mode = kRecCrLf;
    const QChar last = mode == kRecOther ? format.other.back() : QChar();
    const QStringView head =
        mode == kRecOther ? QStringView(format.other).chopped(1) : QStringView();
    bool any = false;
    // Line ends of one character: whole runs up to the next one at a time.
    if (mode == kRecLf || mode == kRecCr) {
        const QChar end = mode == kRecLf ? u'\n' : u'\r';
        bool ended = false;
        // A line end found inside an open quote is put back, and reading goes on, so one record
        // can span several lines.
        while ((ended = file.AppendUntil(end, record, any)) && InsideQuotes(record, format))
            record.append(end);
        if (mode == kRecLf && record.endsWith(u'\r')) record.chop(1);
        return ended || any;
    }
    if (mode == kRecCrLf) {
        while (file.AppendUntil(u'\n', record, any)) {
            if (record.endsWith(u'\r') && !InsideQuotes(record, format)) {
                record.chop(1);
                return true;
            }
            record.append(u'\n');
        }
        return any;
    }
    QChar c;
    while (file.Next(c)) {
        any = true;
        switch (mode) {
            case kRecOther:
                // For a terminator such as "##", only its last character is tested, and the
                // characters before it are looked for at the end of the record and chopped off. A
                // last character without that head is kept as ordinary text.
                if (c == last) {
                    if (head.isEmpty()) return true;
                    if (record.endsWith(head)) {
                        record.chop(head.size());
                        return true;
                    }
                }
                break;
            case kRecLength:
                record.append(c);
                if (format.recordLength > 0 && record.size() >= format.recordLength) return true;
                // continue skips the append below, because the character is already in the record.
                continue;
        }
        record.append(c);
    }
    return any;
}

QStringList ReadFileRecords(TTextSource& file, int startLine, const TRecordFormat& format) {
    QStringList lines;
    if (!file.Rewind()) return lines;
    QString record;
    for (int i = 1; i < startLine; ++i)
        if (!ReadRecord(file, record, format)) return lines;
    while (lines.size() < kPreviewLines && ReadRecord(file, record, format)) lines.append(record);
    return lines;
}

int GuessRecordSeparator(TTextSource& file) {
    QString head;
    file.Rewind();
    ReadRecord(file, head, TRecordFormat{kRecLength, {}, 3000});
    file.Rewind();
    const auto cr = head.count(u'\r');
    const auto lf = head.count(u'\n');
    const auto crlf = head.count(QLatin1String("\r\n"));
    if (cr == lf || 2 * crlf > lf) return kRecCrLf;
    return lf > cr ? kRecLf : kRecCr;
}
