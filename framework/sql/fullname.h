// A user's, or a contact's, full name as a statement expression: the first
// name right-trimmed, a blank, and the surname column; a missing first name
// or surname counts as empty and the name has no leading blank.
//
//   FullNameExpression(dialect, "qxusers", "sname")
//     // ltrim(rtrim(COALESCE(qxusers.firstname, '')) || ' ' || ...) on kind "F"
#pragma once

#include <QString>

class TSqlDialect;

// From the table (or alias) given; an empty table leaves the columns bare.
QString FullNameExpression(const TSqlDialect& dialect, const QString& table,
                           const QString& surnameColumn);
