// Reading and writing the comma-separated files that hold delivered rows.
//
// The first line names the columns. Fields follow RFC 4180: a field holding a
// comma, quote or line break is enclosed in double quotes with inner quotes
// doubled. An empty unquoted field is NULL; "" (quoted, empty) is an empty text.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

struct TCsvTable {
    QStringList header;        // column names, lower case
    QList<QVariantList> rows;  // QString values; invalid QVariant for NULL

    int Column(const QString& name) const;               // -1 when absent
    QString Text(int row, const QString& column) const;  // "" for NULL or absent
};

// Throws std::runtime_error with the file name and line on a malformed file.
TCsvTable ReadCsvFile(const QString& path);
TCsvTable ParseCsv(const QString& text, const QString& sourceName = QString());
QString FormatCsv(const TCsvTable& table);
