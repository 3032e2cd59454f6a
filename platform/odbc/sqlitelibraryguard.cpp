#include "platform/odbc/sqlitelibraryguard.h"

#include <sqlite3.h>

#include <initializer_list>

const char kLoadExtensionRefused[] = "Loading a library through SQL is not allowed.";

namespace {

void RefuseLoad(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_error(context, kLoadExtensionRefused, -1);
}

// Runs inside every sqlite3_open of the process, the driver's included. A
// function a connection defines takes the place of the built-in one of the
// same name and number of arguments.
int GuardConnection(sqlite3* db, const char** error, const struct sqlite3_api_routines*) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    for (int args : {1, 2}) {
        int rc = sqlite3_create_function_v2(db, "load_extension", args, SQLITE_UTF8, nullptr,
                                            RefuseLoad, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // A connection that cannot be guarded is not opened.
            *error = sqlite3_mprintf("%s", kLoadExtensionRefused);
            return rc;
        }
    }
    return SQLITE_OK;
}

}  // namespace

void GuardSqliteConnections() {
    static const int installed = [] {
        return sqlite3_auto_extension(reinterpret_cast<void (*)()>(GuardConnection));
    }();
    (void)installed;
}
