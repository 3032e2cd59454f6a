// Closing a call: the one way a call's status becomes "C" in quenrix and its
// SLA balances are charged for the closure.
//
//   // the call window's "Close Call" button
//   if (ShowCloseCallDialog(true, user, resolution, number, now, db, kind, this)) ...
//   // change management closing a linked call (no window; throws on failure)
//   ShowCloseCallDialog(false, user, resolution, number, now, db, kind);
#pragma once

#include <QString>

class QDateTime;
class QWidget;
class THdbc;

// Opens the Close Call dialog (closecalldialog.h) for the call with the close
// date and time and the resolution filled in, and the knowledge-base options
// of the settings row.
//
// Interactive: shows it modally; returns true when the call was closed, false
// when the user chose not to close it. It must not be called inside a running
// transaction (a modal window never holds one open).
//
// Not interactive: closes the call as the dialog's "Close Call" would with
// nothing changed, without building a dialog (CloseCall, calls/callclosing.h),
// and returns true; a refused close throws ECloseCall, a database error
// EOdbcError, and nothing is written. A knowledge-base option "P" adds
// nothing here, as there is nobody to ask. Runs inside the caller's
// transaction when one is open.
//
// databaseKind is the connection's kind ("F", "C2", ...); the statements used
// are the same for every kind.
bool ShowCloseCallDialog(bool interactive, const QString& userCode, const QString& resolution,
                         double callNumber, const QDateTime& closeDateTime, THdbc& db,
                         const QString& databaseKind, QWidget* parent = nullptr);
