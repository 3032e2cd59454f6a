// The statements of the call window's data sets. Display columns are read
// by key from their code tables (null when a code is empty or names no row),
// so a call (or action) whose codes are empty or name no row still shows;
// departments and contacts are matched on their whole key, the client and
// the code.
#pragma once

#include <QString>
#include <QVariant>

class THdbc;
class TSqlDialect;

// Every column of one call (parameter :cnumber) with its display columns
// openbyfullname, clname, depname, cliconfullname, descmajr, descminr,
// descript and assignedtofullname.
QString CallStatement(const TSqlDialect& dialect);
// The eight display columns of CallStatement, which are never written.
QStringList CallDisplayColumns();

// Every column of a call's actions (parameter :cnumber) with actdesc,
// fullname (entered by) and assignedname, in action-number order.
QString CallActionsStatement(const TSqlDialect& dialect);
QStringList CallActionDisplayColumns();

// Every column of a call's files and links (parameter :cnumber).
QString CallFilesStatement();

// The contact's date of birth (null when none is recorded); the contact is
// matched on the client and its code.
QVariant ContactBirthDate(THdbc& db, const QString& contact, const QString& client);

// The summed cost and duration of a call's actions (0 without actions).
struct TCallTotals {
    double Cost = 0;
    double Duration = 0;
};
TCallTotals ReadCallTotals(THdbc& db, qint64 callNumber);
