// Runs one statement that returns no rows and gives the number of rows it
// changed. Values go in as named parameters.
//
//   long n = Exec(db, "update qxusers set lckfile = :lck where code = :code",
//                 {{"lck", "F123"}, {"code", user}});
#pragma once

#include <QVariantMap>

class QString;
class THdbc;

long Exec(THdbc& db, const QString& sql, const QVariantMap& params = QVariantMap());
