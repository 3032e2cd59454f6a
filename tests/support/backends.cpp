/*
 * Builds each test's database: the constructor picks an SQLite file in the object's own temporary
 * folder, or a new database in the shared PostgreSQL cluster, and keeps only its connect string.
 * Connect() opens a new THdbc on that string on each call.
 */
#include "tests/support/backends.h"

#include "platform/odbc/hdbc.h"
#include "tests/support/odbcenv.h"
#include "tests/support/pgcluster.h"

QString KindOf(Backend b) {
    return b == Backend::Sqlite ? QStringLiteral("F") : QStringLiteral("C2");
}
const char* NameOf(Backend b) { return b == Backend::Sqlite ? "Sqlite" : "Postgres"; }

namespace {
bool& SqliteAsThePrograms() {
    static bool asThePrograms = false;
    return asThePrograms;
}
}  // namespace

void TestDatabase::ConnectSqliteAsThePrograms() { SqliteAsThePrograms() = true; }

TestDatabase::TestDatabase(Backend b) : backend_(b) {
    testenv::PrepareOdbc();
    if (b == Backend::Sqlite) {
        connectString_ = testenv::SqliteConnectString(dir_.filePath(QStringLiteral("quenrix.db")));
        // The flag is read when each object is built, so databases made before
        // ConnectSqliteAsThePrograms keep the driver's default string.
        if (SqliteAsThePrograms())
            connectString_ += QStringLiteral(";JournalMode=WAL;SyncPragma=FULL");
    } else {
        PgCluster& pg = PgCluster::Shared();
        connectString_ = pg.ConnectString(pg.CreateDatabase());
    }
}

std::unique_ptr<THdbc> TestDatabase::Connect() const {
    auto db = std::make_unique<THdbc>();
    db->ConnectString = connectString_;
    db->Connect();
    return db;
}
