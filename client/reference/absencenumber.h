// The number of a support user's next absence (qxholidy.userholno): one more
// than the user's highest, 1 for the user's first.
#pragma once

#include <QString>

class THdbc;

double NextAbsenceNumber(THdbc& db, const QString& userCode);
