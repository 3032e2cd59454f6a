// Turns an ODBC return code into an EOdbcError with the driver's text.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <QString>
#include <QStringList>

namespace odbcdiag {

// Throws EOdbcError when rc is not SQL_SUCCESS/SQL_SUCCESS_WITH_INFO/SQL_NO_DATA.
void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what);
[[noreturn]] void Throw(SQLSMALLINT handleType, SQLHANDLE handle, const char* what);

// The message of every diagnostic record of the handle, in order (empty
// messages left out); as long as the driver writes them.
QStringList Messages(SQLSMALLINT handleType, SQLHANDLE handle);

}  // namespace odbcdiag
