// The command line of the benchmarks that run on each database kind:
// a size, and "sqlite" or "postgres" to run on that kind only. PostgreSQL
// runs durably (durablepostgres.h).
//
//   int main(int argc, char** argv) {
//       TestApplication();
//       return RunOnEachKind(argc, argv, 100000, Run);   // Run(Backend, size)
//   }
#pragma once

#include <cstdlib>
#include <cstring>

#include "bench/durablepostgres.h"
#include "tests/support/backends.h"

template <class Runner>
int RunOnEachKind(int argc, char** argv, int defaultSize, Runner run) {
    int size = defaultSize;
    bool sqlite = true, postgres = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "sqlite"))
            postgres = false;
        else if (!std::strcmp(argv[i], "postgres"))
            sqlite = false;
        else
            size = std::atoi(argv[i]);
    }
    UseDurablePostgres(postgres);
    if (sqlite) run(Backend::Sqlite, size);
    if (postgres) run(Backend::Postgres, size);
    return 0;
}
