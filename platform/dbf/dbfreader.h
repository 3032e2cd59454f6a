// TDbfReader: reads a dBase III, FoxPro or Visual FoxPro table with its memo
// file (.DBT or .FPT), texts decoded by the table's code page byte. The
// header is checked against the file's size before any record is read, and
// every memo block against the memo file's, so a damaged file raises
// ETableRead instead of reading past its end.
#pragma once

#include <QFile>
#include <QStringDecoder>

#include "platform/dbf/dbfformat.h"
#include "platform/dbf/tablereader.h"

class TDbfReader : public TTableReader {
public:
    explicit TDbfReader(const QString& path);  // raises ETableRead

    const dbf::TDbfHeader& Header() const { return header_; }
    QList<TTableField> Fields() const override { return fields_; }
    qint64 RecordCount() const override { return header_.recordCount; }
    bool Next() override;
    bool IsNull(int field) const override;
    QString Text(int field) const override;

private:
    QByteArray Raw(int field) const;
    QString Memo(int field) const;
    [[noreturn]] void Damaged(const QString& why) const;

    QString path_;
    QFile file_;
    QFile memo_;
    int memoBlock_ = dbf::kDbtBlockSize;
    dbf::TDbfHeader header_;
    QList<int> columns_;  // header field of each visible field
    QList<TTableField> fields_;
    int nullFlags_ = -1;  // header field holding the null bits, or -1
    QList<int> nullBit_;  // per header field, -1 when not nullable
    mutable QStringDecoder decoder_;
    QByteArray record_;
    quint32 read_ = 0;
};
