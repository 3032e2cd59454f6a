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

    void Connect();
    void Disconnect();
    bool Connected() const;

    // ODBC information items as text (6: driver name, 16: database name).
    QString GetInfoString(unsigned short infoType) const;
    QString DriverName() const;    // e.g. "sqlite3odbc.so", "psqlodbcw.so"
    QString DatabaseName() const;  // file path (SQLite) or database name
    bool IsSqlite() const;         // the connection goes through the SQLite driver

    // Transactions. Nesting is not supported: a second StartTransact throws.
    void StartTransact();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // Runs one statement without parameters and without a result.
    void ExecSQL(const QString& sql);

    void* EnvHandle() const;  // SQLHENV
    void* Handle() const;     // SQLHDBC, null while disconnected

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Rolls back in its destructor unless Commit() was called.
class TTransaction {
public:
    explicit TTransaction(THdbc& db);
    ~TTransaction();
    void Commit();

private:
    THdbc& db_;
    bool done_ = false;
};
