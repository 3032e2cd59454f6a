// The two real databases every database test runs against: an SQLite file
// through its ODBC driver, and a database of the throw-away PostgreSQL
// cluster. A test parameterised over Backend gets a fresh, empty database.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

class THdbc;

enum class Backend { Sqlite, Postgres };

// "F" or "C2": the database kind the backend stands for.
QString KindOf(Backend b);
const char* NameOf(Backend b);

// A fresh empty database; Connect() gives new connections to it.
class TestDatabase {
public:
    // SQLite databases made from now on are connected to as the programs
    // connect (the write-ahead log, synchronous FULL: a commit is on disk
    // when it returns), for the benchmarks; the tests' run at the driver's
    // default.
    static void ConnectSqliteAsThePrograms();
    explicit TestDatabase(Backend b);
    // A data area built on it is held and deleted as a TestDatabase.
    virtual ~TestDatabase() = default;
    Backend backend() const { return backend_; }
    QString Kind() const { return KindOf(backend_); }
    QString ConnectString() const { return connectString_; }
    std::unique_ptr<THdbc> Connect() const;
    QString Dir() const { return dir_.path(); }  // scratch folder (the SQLite file lives here)

private:
    Backend backend_;
    QTemporaryDir dir_;
    QString connectString_;
};
