// TTableReader: reads the records of a table kept outside our databases
// (dBase, Paradox, Access, an ODBC source) one by one, every value as text.
// The export's table writers take the same field description.
#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

struct TTableField {
    QString name;
    char type = 'C';  // the file's own type letter
    int length = 0;
    int decimals = 0;
};

// A table file that cannot be read: damaged, cut short or locked.
class ETableRead : public std::runtime_error {
public:
    explicit ETableRead(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString Message() const { return message_; }

private:
    QString message_;
};

class TTableReader {
public:
    virtual ~TTableReader() = default;
    virtual QList<TTableField> Fields() const = 0;
    int FieldCount() const { return int(Fields().size()); }
    virtual qint64 RecordCount() const = 0;  // -1 when not known
    // Moves to the next record; false at the end. Raises ETableRead.
    virtual bool Next() = 0;
    virtual bool IsNull(int field) const = 0;
    // The value as text: numbers as written, dates yyyy-mm-dd, logicals
    // "True"/"False", memos whole.
    virtual QString Text(int field) const = 0;
};
