// TODBC: a connection of its own, straight on the ODBC driver manager, that
// runs statements and describes the real columns of tables from the result
// columns of "Select * from" each one. The structure check reads tables
// through it, apart from the data sets of the logged-in connection.
//
// Column types are given in the check's terms: a date-time is 11, a date 9,
// a VARCHAR(n) is a character column (1) of size n. Nullability comes from
// the catalogue; on SQLite type, size and scale come from the declared type.
// A table is described without reading any of its rows.
//
//   TODBC reader;
//   reader.DriverConnect(window, TODBC::LoginConnectString(dsn, user, password));
//   if (auto c = reader.FindColumn("qxcalls", "descr")) ... c->columnSize ...
//
// Every failure shows each diagnostic record in its own "ODBC Error" box and
// returns false; the completed connect string is kept for reconnecting and
// never shown.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

struct TOdbcColumn {
    QString name;
    int dataType = 0;    // 1 character, 2 numeric, 9 date, 11 date-time, others as ODBC's
    int columnSize = 0;  // length or precision
    QString nullable;    // "0" no nulls, "1" nullable, "2" unknown
    QString scale;       // decimals, as text
};

class TODBC {
public:
    TODBC();
    ~TODBC();
    TODBC(const TODBC&) = delete;
    TODBC& operator=(const TODBC&) = delete;

    // "DSN=…;UID=…;PWD=…" with every value braced where needed; a data
    // source that names its own login gets no UID and PWD. A full connect
    // string (tests) is used instead of the data source, with the login
    // added unless it holds one.
    static QString LoginConnectString(const QString& dataSource, const QString& user,
                                      const QString& password,
                                      const QString& fullConnectString = QString());

    // Row limit of the next statements; 0 for none.
    int MaxRows = 0;
    // The statement Execute runs.
    QString SQL;

    bool Connected() const { return connected_; }
    // True when the last statement produced no result columns.
    bool NoResultColumns() const { return noResultColumns_; }

    bool DriverConnect(QWidget* window, const QString& connectString);
    // Runs SQL; only a plain success counts (a success with information
    // fails and shows its messages).
    bool Execute();
    bool ExecSQL(const QString& statement, int rowLimit = 0);
    // Runs the statements in one transaction: all of them or, after the
    // first failure (its boxes shown), none.
    bool ExecInTransaction(const QStringList& statements);
    // Reconnects, runs the statement and describes the table again.
    bool ExecAndRefresh(const QString& statement, const QString& tableName);
    bool LoadTableColumns(const QString& tableName);
    // The column, described on first use of its table; none when the table
    // cannot be described or has no such column. Names match in any case.
    std::optional<TOdbcColumn> FindColumn(const QString& tableName, const QString& columnName);
    // Whether the table can be described; a table that cannot shows no box.
    bool HasTable(const QString& tableName);
    // -1 when the table cannot be described.
    int ColumnCount(const QString& tableName);
    // Zero-based; "" when the table cannot be described.
    QString ColumnName(const QString& tableName, int index);
    void CloseHandles();
    // Each diagnostic record of the three handles in its own box.
    void ShowErrorList();

private:
    struct TCachedTable {
        QString name;
        QList<TOdbcColumn> columns;
    };
    const TCachedTable* Cached(const QString& tableName);
    void FreeStatement();
    bool Describe(TCachedTable& table);
    void ReadCatalogue(TCachedTable& table);

    void* env_ = nullptr;
    void* dbc_ = nullptr;
    void* stmt_ = nullptr;
    bool connected_ = false;
    bool noResultColumns_ = true;
    bool sqlite_ = false;
    bool quiet_ = false;  // HasTable: failures show no box
    QString connectString_;
    QWidget* window_ = nullptr;
    QList<TCachedTable> cache_;
};
