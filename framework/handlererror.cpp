#include "framework/handlererror.h"

#include <cstdio>

#include "platform/odbc/errors.h"
#include "platform/ui/messages.h"

namespace {

bool g_connectionLostReported = false;

void ToStandardError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

QString ErrorText(const std::exception& e) {
    if (auto* odbc = dynamic_cast<const EOdbcError*>(&e)) return odbc->Message();
    if (auto* usage = dynamic_cast<const EDatabaseUsage*>(&e)) return usage->Message();
    return QString::fromUtf8(e.what());
}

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
            ToStandardError(ErrorText(e));
            return;
        }
        g_connectionLostReported = true;
    }
    ReportHandlerError(ErrorText(e), parent);
}

void ReportHandlerError(const QString& text, QWidget* parent) {
    // The reporting itself must not fail: an unattended program's sink may
    // write to the very database that just failed.
    try {
        ui::ShowError(text, parent);
    } catch (const std::exception& e) {
        ToStandardError(text);
        ToStandardError(ErrorText(e));
    } catch (...) {
        ToStandardError(text);
    }
}
