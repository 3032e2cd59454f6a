// All rows of a query, read at once: the column names as the driver gives
// them and one vector of values per row. Columns are found by name without
// regard to case. Values go in as named parameters.
//
//   TRows r = SelectRows(db, "select code, sname from qxusers where dept = :dept",
//                        {{"dept", "IT"}});
//   for (int i = 0; i < r.Count(); ++i) Show(r.Value(i, "SNAME").toString());
//
// ReadRows reads the rest of a statement already executed (e.g. one whose
// text was set with SetRawSQL).
#pragma once

#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

class THdbc;
class THstmt;

struct TRows {
    QStringList columns;
    QVector<QVector<QVariant>> rows;

    int Count() const { return static_cast<int>(rows.size()); }
    bool IsEmpty() const { return rows.isEmpty(); }
    // The position of a column, -1 when there is none by that name.
    int ColumnIndex(const QString& name) const;
    QVariant Value(int row, int column) const { return rows.at(row).at(column); }
    // Throws EDatabaseUsage for a name the result does not have.
    QVariant Value(int row, const QString& column) const;
};

TRows SelectRows(THdbc& db, const QString& sql, const QVariantMap& params = QVariantMap());
TRows ReadRows(THstmt& s);
