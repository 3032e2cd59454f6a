// Closing many calls at once, as CloseCall closes each of them, in a few
// statements per few hundred calls instead of several per call: the calls'
// state, action numbers and costs are read together, the calls are closed
// with one UPDATE per resolution and close date, the closing actions go in
// with multi-row INSERTs and each SLA is charged once for all its calls.
// Every call is still closed once with its resolution, gets one closing
// action and charges its SLAs one incident and its action cost.
//
//   QList<TCloseCallRequest> requests;   // one per call, no mail or knowledge base
//   CloseCalls(db, requests);            // throws ECloseCall or EOdbcError
//
// Requests that queue a closure mail or add knowledge-base entries, and a
// call asked for twice, are closed one by one by CloseCall instead, with the
// same outcome.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "framework/calls/callclosing.h"

class THdbc;

// Which calls count as open for a close: every call not yet closed, a blank
// or NULL status included. As a condition on qxcalls (`alias` names the
// table, "" for none), and as a test of a status read.
QString OpenCallCondition(const QString& alias = QString());
bool CallStatusOpen(const QVariant& status);

// Closes the calls in the order given. The first request refused (its input,
// or a call not open by OpenCallCondition, or missing) throws what CloseCall throws for it, and
// nothing is written then; so does a database error. Runs inside the
// caller's transaction when one is open.
void CloseCalls(THdbc& db, const QList<TCloseCallRequest>& requests);
