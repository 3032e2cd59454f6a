// What the programs do with an error that a handler (a timer, a command, a
// key) did not deal with itself: it is shown with the driver's message
// through platform/ui, so an unattended program's sink logs it instead of
// opening a box. A lost database connection is reported once only; later
// errors of the dead connection go to the standard error stream, so that
// the user can still close the windows and exit.
//
//   try { Data->LogEvent("User logged out"); }
//   catch (const std::exception& e) { ReportHandlerError(e, this); }
#pragma once

#include <QString>
#include <exception>

class QWidget;

// Whether the error says the connection to the database is gone.
bool IsConnectionLost(const std::exception& e);
void ReportHandlerError(const std::exception& e, QWidget* parent = nullptr);
void ReportHandlerError(const QString& text, QWidget* parent = nullptr);

// Runs a handler's work and reports what it raises as above, one error box
// over `parent` with:
// - a database error (EOdbcError): what the driver said; a lost connection
//   once only;
// - a refused write or delete (TRecordRuleError) and any other
//   std::exception: its message;
// - anything else: "Unknown error".
// (ConnectReporting in connectreporting.h connects a handler this way.)
//
//   ReportingErrors(this, [this] { FormShow(); });
template <class F>
void ReportingErrors(QWidget* parent, F&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        ReportHandlerError(e, parent);
    } catch (...) {
        ReportHandlerError(QStringLiteral("Unknown error"), parent);
    }
}
