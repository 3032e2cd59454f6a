/*
 * Every event passes through notify. An exception that leaves a handler is reported with
 * ReportHandlerError and the event is answered false, so the program carries on; the constructor
 * sets up the desktop icons once.
 */
#include "framework/app/widgets/guardedapplication.h"

#include <exception>

#include "framework/app/widgets/desktopicons.h"
#include "framework/app/widgets/handlererror.h"

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
    UseDesktopIcons();
}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportHandlerError(e);
    } catch (...) {
        ReportHandlerError(QStringLiteral("Unknown error"));
    }
    return false;
}
