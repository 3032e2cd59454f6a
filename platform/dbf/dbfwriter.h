// TDbfWriter: a dBase III table (.dbf) with its memo file (.dbt) for memo
// fields. Names are cut to 10 characters, text is written in code page 1252,
// dates without their time (the format has no date-time type). The header
// follows the layout the reader reads (dbfformat.h).
#pragma once

#include <QFile>
#include <memory>

#include "platform/dbf/tablewriter.h"

class TDbfWriter : public TTableWriter {
public:
    ~TDbfWriter() override;
    void Create(const QString& path, const std::vector<TWriterField>& fields) override;
    void Append(const std::vector<QVariant>& values) override;
    void Close() override;

    // The dBase name, type letter and width a field is written with.
    static QByteArray FieldName(const QString& name);
    static char TypeLetter(const TWriterField& f);
    static int Width(const TWriterField& f);

private:
    QByteArray Header() const;
    QByteArray MemoRef(const QVariant& value);
    static void Check(bool ok, const QFile& file);

    std::vector<TWriterField> fields_;
    QFile dbf_;
    std::unique_ptr<QFile> dbt_;
    quint32 records_ = 0;
    quint32 nextBlock_ = 1;
    int recordSize_ = 1;
    QByteArray record_;
};
