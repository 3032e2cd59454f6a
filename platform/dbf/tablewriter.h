// TTableWriter: writes a new desktop-database table (dBase or Paradox) row by
// row, for the export. A field's type follows what the database column holds:
//
//   column                         dBase        Paradox
//   text                           C(size)      Alpha(size)
//   integer up to 9 digits         N(p,0)       Long
//   wider integer, decimal         N(p,s)       Number
//   date-time                      D            Timestamp
//   logical                        L            Logical
//   memo                           M            MemoBLOb
//
//   auto w = MakeDbfWriter();
//   w->Create("/tmp/calls.dbf", fields);
//   w->Append({QVariant(1000), QVariant("Printer jams")});
//   w->Close();
#pragma once

#include <QString>
#include <QVariant>
#include <vector>

struct TColumnInfo;

struct TWriterField {
    enum Type { Text, Long, Number, DateTime, Logical, Memo };
    QString name;
    Type type = Text;
    int size = 0;      // characters of a text, digits of a number
    int decimals = 0;  // of a number
    bool required = false;
};

// The field a table writer makes for a column read from the database.
TWriterField WriterFieldFor(const TColumnInfo& column);

class TTableWriter {
public:
    virtual ~TTableWriter() = default;
    // Creates the table (and its memo file), replacing one of that name;
    // throws std::runtime_error with the reason on failure.
    virtual void Create(const QString& path, const std::vector<TWriterField>& fields) = 0;
    // One record, a value per field in order (invalid: empty).
    virtual void Append(const std::vector<QVariant>& values) = 0;
    // Completes the files; throws std::runtime_error on failure.
    virtual void Close() = 0;
};
