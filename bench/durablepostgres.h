// The PostgreSQL cluster of the benchmarks keeps the server's default
// durability (fsync, synchronous_commit and full_page_writes on), so that a
// figure that involves commits is what a real server gives; the tests' own
// cluster runs with them off. Their SQLite databases are connected to as the
// programs connect (write-ahead log, synchronous FULL). Called at the start
// of main, it starts the cluster and prints its settings when PostgreSQL
// cases are to run.
//
//   int main(int argc, char** argv) {
//       UseDurablePostgres(runPostgres);
//       ...
//   }
#pragma once

#include <cstdio>

#include "tests/support/backends.h"
#include "tests/support/pgcluster.h"

inline void UseDurablePostgres(bool postgresRuns = true) {
    TestDatabase::ConnectSqliteAsThePrograms();
    PgCluster::SetDurability(PgCluster::Durability::ServerDefault);
    if (!postgresRuns || !PgCluster::Available()) return;
    std::printf("PostgreSQL cases run on a cluster with the server's durability: %s\n",
                qPrintable(PgCluster::Shared().DurabilityText()));
    std::fflush(stdout);
}
