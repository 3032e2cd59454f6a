// The SLAs that can cover a call, and flagging one to the call.
//
// A call is covered by at most one internal (customer, "C") and one external
// (vendor, "V") SLA: qxcalls.covintsla / covextsla, with the way it covers
// (icovcalltp / ecovcalltp "T" through a call-type line, else "F") and the
// resource of a resource line (icovresour / ecovresour). On a closed call the
// applied SLA is charged the call (one incident and its action cost) and a
// removed one gets it back; open calls move no balance.
//
//   for (const TCallSlaRow& r : FindCallSlaRows(db, dialect, 1042)) ...
//   ApplyCallSla(db, 1042, 6, TCallSlaCover{true, "T", ""});
#pragma once

#include <QList>
#include <QString>

#include "platform/odbc/selectrows.h"

class THdbc;
class TSqlDialect;

struct TCallSlaRow {
    qint64 SlaNumber = 0;
    bool Applied = false;
    bool Internal = true;  // shown "Internal", else "External"
    double RespondHours = 0;
    double VisitHours = 0;
    double ResolveHours = 0;
    QString WhatCovered;  // "All Call Types", "Call Type", "All Resources", "Resource : <code>"
    QString Vendor;
};

// One row per covering line of every SLA that covers the call's open date,
// client (or is a vendor SLA) and balance, in SLA order; the applied SLAs
// always, even when they no longer qualify. Empty when there is no such call.
QList<TCallSlaRow> FindCallSlaRows(THdbc& db, const TSqlDialect& dialect, qint64 callNumber);

// How an SLA row covers the call.
struct TCallSlaCover {
    bool Internal = true;
    QString CoverFlag;     // "T" for a "Call Type" row, else "F"
    QString ResourceCode;  // of a "Resource : " row, else empty
};
TCallSlaCover CoverOf(const TCallSlaRow& row);

// The resources linked to the call (:call) as its resources page lists
// them: type, code, description, the link's comments, the holder's client
// and contact name, maker, purchase date and serial.
QString CallResourcesStatement(const TSqlDialect& dialect);
// Those rows of the call, in the statement's column order.
TRows ReadCallResources(THdbc& db, const TSqlDialect& dialect, qint64 callNumber);

// The SLA of that kind applied to the call (0 when none).
qint64 AppliedCallSla(THdbc& db, qint64 callNumber, bool internal);

// Flags the SLA to the call in place of the one of its kind already there
// (which, on a closed call, gets its charge back), charging the new one on a
// closed call: one transaction.
void ApplyCallSla(THdbc& db, qint64 callNumber, qint64 slaNumber, const TCallSlaCover& cover);

// Removes the SLA of that kind from the call, giving its charge back on a
// closed call: one transaction.
void RemoveCallSla(THdbc& db, qint64 callNumber, bool internal);
