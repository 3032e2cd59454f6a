// TParadoxWriter: a Paradox table (.db) with its memo file (.mb), written
// with pxlib. The table is built in memory and written out by Close: pxlib
// seeks back into the file for every record, which a disk file makes slow.
// The memo file is built in memory too. Text is written in code page 1252.
#pragma once

#include <memory>
#include <vector>

#include "platform/dbf/tablewriter.h"

class TParadoxWriter : public TTableWriter {
public:
    TParadoxWriter();
    ~TParadoxWriter() override;
    void Create(const QString& path, const std::vector<TWriterField>& fields) override;
    void Append(const std::vector<QVariant>& values) override;
    void Close() override;

    // The pxlib type and length of a field.
    static char TypeOf(const TWriterField& f);
    static int LengthOf(const TWriterField& f);

private:
    struct Doc;
    std::unique_ptr<Doc> d_;
};
