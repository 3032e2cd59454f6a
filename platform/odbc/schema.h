// TOESchema: tables, columns and indexes of a connection, through the ODBC
// catalogue functions (never engine-specific system tables).
//
//   TOESchema schema(db);
//   for (const TSchemaColumn& c : schema.Columns("qxcalls")) ...
#pragma once

#include <QString>
#include <QStringList>

class THdbc;

struct TSchemaColumn {
    QString name;
    int sqlType = 0;
    QString typeName;
    int size = 0;
    int decimals = 0;
    bool nullable = true;
};

struct TSchemaIndex {
    QString name;
    bool unique = false;
    QStringList columns;  // in key order
};

class TOESchema {
public:
    explicit TOESchema(THdbc& db) : db_(db) {}
    QStringList Tables();  // user tables, names as the driver reports them
    bool TableExists(const QString& table);
    QList<TSchemaColumn> Columns(const QString& table);
    QList<TSchemaIndex> Indexes(const QString& table);

private:
    THdbc& db_;
};
