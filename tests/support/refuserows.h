// A trigger that makes the database refuse the rows of one call, for tests
// of what a refused write leaves behind: `event` says which writes, e.g.
// "insert on qxaction" or "update on qxcalls"; they fail with "refused by
// the test" for the call given.
//
//   RefuseRowsOfCall(db, Backend::Postgres, "insert on qxaction", 150);
#pragma once

#include <QString>

#include "tests/support/backends.h"
#include "tests/support/seeds.h"

inline void RefuseRowsOfCall(THdbc& db, Backend backend, const char* event, qint64 call) {
    if (backend == Backend::Sqlite) {
        ExecWith(db,
                 QStringLiteral("create trigger refuse_call before %1 when new.callnumber = %2 "
                                "begin select raise(abort, 'refused by the test'); end")
                     .arg(QLatin1String(event))
                     .arg(call),
                 {});
        return;
    }
    ExecWith(db,
             QStringLiteral("create function refuse_call() returns trigger language plpgsql as "
                            "$$ begin if new.callnumber = %1 then raise exception 'refused by "
                            "the test'; end if; return new; end $$")
                 .arg(call),
             {});
    ExecWith(db,
             QStringLiteral("create trigger refuse_call before %1 for each row execute "
                            "function refuse_call()")
                 .arg(QLatin1String(event)),
             {});
}
