// The first column of the first row of a query, or an invalid QVariant when
// it returns no row. Values go in as named parameters.
//
//   QVariant last = SelectValue(db, "select max(actnumber) from qxaction where callnumber = :call",
//                               {{"call", 1000}});
#pragma once

#include <QVariant>
#include <QVariantMap>

class THdbc;

QVariant SelectValue(THdbc& db, const QString& sql, const QVariantMap& params = QVariantMap());
