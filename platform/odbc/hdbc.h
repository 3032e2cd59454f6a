// THdbc: one ODBC connection.
//
// Connects to a data source name (a unixODBC DSN) or with a full connection
// string, with a user name and password. Transactions are started and ended
// through the connection; TTransaction rolls back unless committed.
//
//   THdbc db;
//   db.DataSource = "QuenrixDemo";
//   db.UserName = "ADMIN"; db.Password = pw;
//   db.Connect();
//   TTransaction t(db);  ... ; t.Commit();
#pragma once

#include <QString>
#include <memory>

class THdbc {
public:
    THdbc();
    ~THdbc();
    THdbc(const THdbc&) = delete;
    THdbc& operator=(const THdbc&) = delete;

    QString DataSource;     // DSN; used when ConnectString is empty
    QString ConnectString;  // full "Driver=...;..." string; wins over DataSource
    QString UserName;
    QString Password;
    // Login timeout in seconds (0: the driver's default).
    int LoginTimeout = 15;
    // Asks the driver to hand rows over as they are read instead of holding
    // a whole result in memory (SQLite: StepAPI; PostgreSQL: a server-side
    // cursor read in slices, UseDeclareFetch). Set before Connect.
    bool StreamResults = false;
    // While set, data sets read on this connection itself, never on its
    // streaming twin, so that what the connection was set to (a read-only
    // guard) holds for every read.
    bool ReadsStayHere = false;

    void Connect();
    // A new connection to the same data source with the same login that
    // streams its results; not yet connected.
    std::unique_ptr<THdbc> StreamingTwin() const;
    // A connected streaming twin for one reader: the one kept from an
    // earlier reader when it is still alive, else a new one. Given back with
    // KeepStreamingTwin, it is kept for the next reader (one at most) and
    // closed with this connection.
    std::unique_ptr<THdbc> TakeStreamingTwin();
    void KeepStreamingTwin(std::unique_ptr<THdbc> twin);
    void Disconnect();
    bool Connected() const;

    // ODBC information items as text (6: driver name, 16: database name).
    QString GetInfoString(unsigned short infoType) const;
    QString DriverName() const;    // e.g. "sqlite3odbc.so", "psqlodbcw.so"
    QString DatabaseName() const;  // file path (SQLite) or database name
    bool IsSqlite() const;         // the connection goes through the SQLite driver

    // Transactions. Nesting is not supported: a second StartTransact throws.
    // An exclusive transaction keeps every other connection from reading
    // the SQLite file until it ends (elsewhere it is an ordinary one).
    void StartTransact(bool exclusive = false);
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // Runs one statement without parameters and without a result.
    void ExecSQL(const QString& sql);

    void* EnvHandle() const;  // SQLHENV
    void* Handle() const;     // SQLHDBC, null while disconnected
    // Alive while the connection stays connected. Disconnecting frees every
    // statement handle made on it, so a statement that keeps one checks this
    // first and, once it has expired, frees nothing and makes a new handle.
    std::weak_ptr<const void> Session() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// While it lives, the rows of a SELECT run on the connection come from the
// driver as they are read instead of the driver holding the whole result
// first (PostgreSQL: a server-side cursor read in slices, on the connection
// itself, inside or outside a transaction; a small read costs the cursor's
// few extra messages). SQLite's driver streams only on a connection
// made so (THdbc::StreamResults): there it changes nothing.
class TStreamedReads {
public:
    explicit TStreamedReads(THdbc& db);
    ~TStreamedReads();
    TStreamedReads(const TStreamedReads&) = delete;
    TStreamedReads& operator=(const TStreamedReads&) = delete;

private:
    void* dbc_ = nullptr;
    long fetch_ = 0;
};

// Rolls back in its destructor unless Commit() was called. With kJoinOpen a
// transaction the caller already runs is joined instead: then Commit and the
// destructor leave it to the caller, and the work commits or rolls back with
// the caller's. kExclusive starts a new exclusive one.
//
//   TTransaction t(db, TTransaction::kJoinOpen);
//   ... ; t.Commit();
class TTransaction {
public:
    enum Mode { kStartNew, kJoinOpen, kExclusive };
    explicit TTransaction(THdbc& db, Mode mode = kStartNew);
    ~TTransaction();
    void Commit();
    void Rollback();  // gives up now; nothing when joined
    bool Own() const { return own_; }

private:
    THdbc& db_;
    bool own_ = true;
    bool done_ = false;
};
