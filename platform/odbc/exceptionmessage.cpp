/*
 * Gives the text of an exception: the driver's message for EOdbcError and the UTF-8 what() for any
 * other std::exception. An exception_ptr is rethrown to reach the same path, and a null one gives
 * empty text.
 */
#include "platform/odbc/exceptionmessage.h"

#include "platform/odbc/errors.h"

QString ExceptionMessage(const std::exception& e) {
    if (const auto* odbc = dynamic_cast<const EOdbcError*>(&e)) return odbc->Message();
    // Our own exceptions carry their message as UTF-8.
    return QString::fromUtf8(e.what());
}

QString ExceptionMessage(const std::exception_ptr& e) {
    if (!e) return QString();
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& caught) {
        return ExceptionMessage(caught);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
