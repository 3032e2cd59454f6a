// The data-area file "quendata.ini": one data area a line, three fields
// separated by ";": data source name; data area name; database kind. The
// kind is everything after the second ";". Lines with fewer than two ";"
// are skipped.
//
//   for (const TDataArea& a : ParseDataAreas(text)) ...
#pragma once

#include <QList>
#include <QString>

struct TDataArea {
    QString dsn;
    QString name;
    QString kind;
};

QList<TDataArea> ParseDataAreas(const QString& text);
// Throws std::runtime_error naming the file when it cannot be read.
QList<TDataArea> ReadDataAreaFile(const QString& path);
// The data-area file of a program: "quendata.ini" in the folder above the
// program's folder.
QString DataAreaFileFor(const QString& programPath);
