// Hand-written statements too long to wait for, as a saved query's window
// and the query builder's preview meet them: more rows than are shown,
// rows without end, and statements that only Stop ends.
//
//   for (const LongStatement& c : LongStatements()) { ... c.sql ... c.status ... }
#pragma once

#include <QString>
#include <QVector>

struct LongStatement {
    const char* name;
    QString sql;
    bool stop;  // runs until stopped
    bool postgresOnly;
    QString status;  // the window's status once it ended
    int rows;        // rows shown, the last one being that number
};

inline QVector<LongStatement> LongStatements() {
    const QString endless = "with recursive r(n) as (select 1 union all select n + 1 from r) ";
    return {
        {"Million",
         "with recursive r(n) as (select 1 union all select n + 1 from r where n < 1000000) "
         "select n from r",
         false, false, "First 10000 rows shown", 10000},
        {"Endless rows", endless + "select n from r", false, false, "First 10000 rows shown",
         10000},
        {"Sleep", "select pg_sleep(120)", true, true, "Stopped", 0},
        {"Endless count", endless + "select count(*) from r", true, false, "Stopped", 0},
    };
}
