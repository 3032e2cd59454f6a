#include "admin/importexport/importsource.h"

#include "platform/dbf/tablereader.h"
#include "platform/dbf/writercodepage.h"

TTextImportSource::TTextImportSource(const QString& path, const TTextLayout& layout)
    : layout_(layout) {
    if (!file_.Open(path, layout.dosText)) throw EImportRead(file_.ErrorString());
}

bool TTextImportSource::Next(QStringList& values) {
    if (!ReadRecord(file_, record_, layout_.records)) {
        if (!file_.ErrorString().isEmpty()) throw EImportRead(file_.ErrorString());
        return false;
    }
    // A line break inside a value is a line of the file too.
    line_ = nextLine_;
    const int mode = layout_.records.mode;
    if (mode == kRecCrLf || mode == kRecLf)
        nextLine_ += 1 + record_.count(u'\n');
    else if (mode == kRecCr)
        nextLine_ += 1 + record_.count(u'\r');
    else
        ++nextLine_;
    switch (layout_.format) {
        case 1:
            values = SplitFixed(record_, layout_.columns);
            break;
        case 4:
            values = SplitHtml(record_);
            break;
        default:
            values = SplitDelimited(record_, layout_.separators, layout_.delimiter);
            break;
    }
    return true;
}

qint64 TTextImportSource::Estimate() {
    // The file's size over the first record's length plus a line end.
    QString first;
    if (!file_.Rewind()) return -1;
    ReadRecord(file_, first, layout_.records);
    file_.Rewind();
    return file_.Size() / (first.size() + 2);
}

TTableImportSource::TTableImportSource(std::unique_ptr<TTableReader> reader, bool dosText)
    : reader_(std::move(reader)), dosText_(dosText) {}

TTableImportSource::~TTableImportSource() = default;

bool TTableImportSource::Next(QStringList& values) {
    if (!reader_->Next()) return false;
    values.clear();
    for (int i = 0; i < reader_->FieldCount() && i < kMaxImportColumns; ++i) {
        QString text = reader_->Text(i);
        text.replace(u'\r', u' ').replace(u'\n', u' ');
        // The readers decode as 1252 when a table names no code page.
        values << (dosText_ ? writercodepage::Cp1252AsCp850(text) : text);
    }
    return true;
}

qint64 TTableImportSource::Estimate() {
    // A source that cannot count its rows shows a bar of 100.
    const qint64 n = reader_->RecordCount();
    return n < 0 ? 100 : n;
}
