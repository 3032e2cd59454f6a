// What the SLA window does to the database beyond editing one row: the
// total of an SLA's covered lines and the duplicate of an SLA with its lines.
//
//   double total = RecalcSlaTotal(db, 5);          // stored in qxslahed.cost
//   qint64 copy = DuplicateSla(db, dialect, 5);    // the new SLA's number
#pragma once

#include <QtGlobal>

class THdbc;
class TSqlDialect;

// The sum of the costs of the SLA's covered resources and call types (0
// without lines), written to the header's cost alone, by key.
double RecalcSlaTotal(THdbc& db, double slaNumber);

// Whether a call names the SLA as its internal (covintsla) or external
// (covextsla) SLA: such an SLA is not deleted.
bool SlaAppliedToCalls(THdbc& db, double slaNumber);

// Copies the header (balances included) and its covered resources and call
// types under the next l_slano, all in one transaction; links and calls are
// not copied. Returns the new number.
qint64 DuplicateSla(THdbc& db, const TSqlDialect& dialect, double slaNumber);
