// What a cube holds: its fields with their layout, and its data, the
// records of the record source dictionary-encoded. Each dimension keeps its
// members once, in their natural order (numbers as numbers, texts as
// texts, "" first); a record is one code per dimension plus the measure,
// and records with the same codes are kept once with their measures added.
//
//   const TCubeDimension& d = data.dims[1];
//   QString member = d.members[data.Code(row, 1)];
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// One field of the cube's field list and its place in the layout.
struct TCubeField {
    QString Name;
    int Orientation = 0;     // 1 row axis, 2 column axis, anything else: on no axis
    int Position = 0;        // order on its axis
    bool Collapsed = false;  // shows its own members only: the fields after it are totalled
    int RankType = 0;        // 0 none, 1 descending, 2 ascending (by the measure)
    int SecondRank = 0;      // kept with the layout
};

enum TCubeAxis { kNoAxis = 0, kRowAxis = 1, kColumnAxis = 2 };
enum TCubeRank { kRankNone = 0, kRankDescending = 1, kRankAscending = 2 };

struct TCubeDimension {
    QString name;
    bool numeric = false;  // members ordered as numbers
    QStringList members;   // a null and an empty value are the one member ""
};

struct TCubeData {
    QString dataArea;      // the data area the data was built from ("" where unknown)
    QString recordSource;  // the statement the data was built from
    QDateTime builtAt;     // UTC
    QList<TCubeDimension> dims;
    std::vector<quint32> codes;  // RowCount() x dims.size(), row by row
    std::vector<qint64> counts;  // the measure of each encoded row

    qsizetype RowCount() const { return qsizetype(counts.size()); }
    quint32 Code(qsizetype row, int dim) const { return codes[size_t(row * dims.size() + dim)]; }
    qint64 Total() const;
};
