// Small Access (Jet 4) database files for the tests, since nothing on the
// machine writes them: the database page with its masked area, a page of
// usage maps, the catalogue (MSysObjects) with a row per table, and per
// table its definition page, data pages and, for memos too long to keep in
// their row, long-value pages (one row, or a chain of rows over several
// pages). Texts are stored compressed when every character fits in a byte,
// else as UCS-2. No indexes, no properties.
//
//   QByteArray mdb = JetDatabase({{"clients", {{"Code", jet::kText, 10}, {"Qty", jet::kLong}},
//                                  {{"ACME", 3}, {QVariant(), 4}}}});
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/dbf/jetformat.h"

struct TJetColumn {
    QString name;
    jet::ColumnType type;  // kText, kMemo, kLong, kInt, kDouble, kDateTime or kBool
    int length = 0;        // characters of a text column
};

// Row values in column order: QString, int, double, QDate or QDateTime,
// bool; a null QVariant is NULL.
struct TJetTable {
    QString name;
    QList<TJetColumn> columns;
    QList<QVariantList> rows;
};

// Where the parts of a written file are, for tests that damage them.
struct TJetLayout {
    int catalogueData = 0;                              // the catalogue's data page
    QList<int> definitions, dataPages, longValuePages;  // of the tables given
};

QByteArray JetDatabase(const QList<TJetTable>& tables, TJetLayout* layout = nullptr);
