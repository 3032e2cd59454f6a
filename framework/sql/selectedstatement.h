// A report's statement narrowed by its selection (TSelection::
// ColumnConditions), so that the database leaves out rows the selection
// would refuse: the checked SELECT as a derived table "q", each comparison
// a condition on it, each value a parameter. Every condition holds for
// every row the selection keeps, so the selection, applied to the rows
// read, still decides:
// - a number as it is;
// - a text as the selection compares it: without the blanks at the end
//   (rtrim by the same characters), case-sensitively and byte by byte in
//   UTF-8 (binary on SQLite, collation "C" on PostgreSQL);
// - a date-time widened by a day on each side, as a date-time may be
//   stored with a fraction or a zone the program does not read, and on
//   SQLite as text in any of its forms (a row SQLite cannot read as a date
//   is let through).
// Texts and date-times go in only for a column of that kind (kinds: the
// statement's columns by lower-case name, as the selection will see them),
// and only on SQLite and PostgreSQL; a column that is not a plain name
// stays out.
//
//   TSelectedStatement n = SelectedStatement(checked, selection.ColumnConditions(),
//                                            kinds, db.IsSqlite(), !db.IsSqlite());
//   if (!n.Sql.isEmpty()) { s.SetSQL(n.Sql); for (...) s.ParamByName(name) = value; }
#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include "platform/report/selection.h"

struct TSelectedStatement {
    QString Sql;  // empty: nothing to narrow by, or it cannot be done safely
    QVariantMap Params;
};

// A whole number read as a double, as an exact number: a server compares
// that with an exact key through its index. Other values as they are.
QVariant ExactNumber(const QVariant& value);

// Whether a condition of this kind goes into the statement only when the
// column's kind is known to match (texts and date-times).
bool NeedsColumnKind(const TColumnCondition& condition);

// sqlite, postgres: the connection's database (neither: only numbers go in).
TSelectedStatement SelectedStatement(const QString& checked,
                                     const QVector<TColumnCondition>& conditions,
                                     const QHash<QString, TSelectionColumn::Kind>& kinds,
                                     bool sqlite, bool postgres);
