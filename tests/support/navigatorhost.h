// A record navigator's host for one user of a test database: the given
// connection, the user's code and the database's kind (two users on two
// connections get a host each).
//
//   nav->SetHost(NavigatorHostFor(*db, "JANE", area));
#pragma once

#include "framework/navigator/navigatorhost.h"
#include "tests/support/backends.h"

inline TNavigatorHost NavigatorHostFor(THdbc& db, const QString& user,
                                       const TestDatabase& database) {
    TNavigatorHost host;
    host.Connection = &db;
    host.UserCode = user;
    host.DatabaseKind = database.Kind();
    return host;
}
