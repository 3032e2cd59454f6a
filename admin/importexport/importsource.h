// TImportSource: where an import run takes its records from, one list of
// column values per record. Text files, desktop tables and ODBC tables
// each have one.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "admin/importexport/fieldsplitters.h"
#include "admin/importexport/textrecords.h"
#include "admin/importexport/textsource.h"
#include "platform/dbf/tablereader.h"

// A source that can no longer be read (the run logs "Error reading the file").
using EImportRead = ETableRead;

class TImportSource {
public:
    virtual ~TImportSource() = default;
    // The next record's values; false at the end. Raises EImportRead.
    virtual bool Next(QStringList& values) = 0;
    // The progress bar's maximum: records expected, or -1 when unknown.
    virtual qint64 Estimate() = 0;
    virtual bool IsText() const { return false; }
    // The file's line where the last record read begins (from 1), counting
    // the line breaks inside values; 0 where the source has no lines.
    virtual qint64 Line() const { return 0; }
};

// A source that could not be opened: the run reports its error as it does
// any error of reading, in the log and to the user.
class TUnreadableSource : public TImportSource {
public:
    explicit TUnreadableSource(const QString& message) : message_(message) {}
    bool Next(QStringList&) override { throw EImportRead(message_); }
    qint64 Estimate() override { return 0; }

private:
    QString message_;
};

struct TTextLayout {
    int format = 0;  // 0 delimited, 1 fixed, 4 HTML
    TRecordFormat records;
    QString separators = QStringLiteral(",");
    QChar delimiter = u'"';
    QList<TFixedColumn> columns;  // fixed format
    bool dosText = false;
};

class TTextImportSource : public TImportSource {
public:
    TTextImportSource(const QString& path, const TTextLayout& layout);
    bool Next(QStringList& values) override;
    qint64 Estimate() override;
    bool IsText() const override { return true; }
    qint64 Line() const override { return line_; }

private:
    TTextSource file_;
    TTextLayout layout_;
    QString record_;
    qint64 line_ = 0, nextLine_ = 1;
};

// A desktop or ODBC table: every field's text in field order, line ends in
// memo texts turned into blanks. With `dosText` ("Dos to Windows") the texts
// were written by a DOS program in code page 850.
class TTableImportSource : public TImportSource {
public:
    explicit TTableImportSource(std::unique_ptr<TTableReader> reader, bool dosText = false);
    ~TTableImportSource() override;
    bool Next(QStringList& values) override;
    qint64 Estimate() override;

private:
    std::unique_ptr<TTableReader> reader_;
    bool dosText_;
};
