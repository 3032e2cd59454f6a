// A throw-away PostgreSQL cluster for the tests of one process: created in a
// temporary folder, listening only on a local socket, run as the postgres
// user when the tests run as root, and stopped when the process ends (or
// dies: the server follows its parent). For tests it runs with fsync,
// synchronous_commit and full_page_writes off; a benchmark that times commits
// asks for the server's own durable settings before first use.
//
//   PgCluster& pg = PgCluster::Shared();
//   QString cs = pg.ConnectString(pg.CreateDatabase());
//
//   PgCluster::SetDurability(PgCluster::Durability::ServerDefault);   // benchmarks
//   std::puts(qPrintable(PgCluster::Shared().DurabilityText()));
#pragma once

#include <QString>

class PgCluster {
public:
    static PgCluster& Shared();  // started on first use
    // Another cluster of its own, for a test that needs a second server;
    // stopped when it goes.
    PgCluster();
    static bool Available();  // the server binaries are installed

    QString SocketDir() const { return dir_; }
    QString User() const { return QStringLiteral("qxtest"); }
    // A new empty database with a unique name; returns its name.
    QString CreateDatabase();
    QString ConnectString(const QString& database) const;
    // Runs SQL through psql as the cluster's superuser.
    void Psql(const QString& database, const QString& sql) const;

    enum class Durability { Fast, ServerDefault };
    // How clusters start from now on (Shared() only before its first use).
    static void SetDurability(Durability durability);
    // The running server's fsync, synchronous_commit and full_page_writes,
    // e.g. "fsync=on synchronous_commit=on full_page_writes=on".
    QString DurabilityText() const;
    ~PgCluster();

private:
    QString dir_;
    qint64 pid_ = 0;
    int next_ = 0;
};
