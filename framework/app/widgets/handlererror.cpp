#include "framework/app/widgets/handlererror.h"

#include <cstdio>

#include "platform/odbc/errors.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/ui/messages.h"

namespace {

bool g_connectionLostReported = false;

void ToStandardError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

bool IsConnectionLost(const std::exception& e) {
    auto* odbc = dynamic_cast<const EOdbcError*>(&e);
    if (!odbc) return false;
    const QString state = odbc->SqlState();
    // Class 08: connection exception; 57P01..57P03: the server ended the session.
    return state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P0"));
}

void ReportHandlerError(const std::exception& e, QWidget* parent) {
    if (IsConnectionLost(e)) {
        if (g_connectionLostReported) {
            ToStandardError(ExceptionMessage(e));
            return;
        }
        g_connectionLostReported = true;
    }
    ReportHandlerError(ExceptionMessage(e), parent);
}

void ReportHandlerError(const QString& text, QWidget* parent) {
    // The reporting itself must not fail: an unattended program's sink may
    // write to the very database that just failed.
    try {
        ui::ShowError(text, parent);
    } catch (const std::exception& e) {
        ToStandardError(text);
        ToStandardError(ExceptionMessage(e));
    } catch (...) {
        ToStandardError(text);
    }
}
