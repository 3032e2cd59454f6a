// TOEAdministrator: the ODBC data sources the driver manager knows.
#pragma once

#include <QString>
#include <QStringList>

struct TDataSourceInfo {
    QString name;
    QString description;  // the driver's description
};

class TOEAdministrator {
public:
    // User and system data sources, in the driver manager's order.
    static QList<TDataSourceInfo> DataSources();
    static QStringList DataSourceNames();
    static QStringList Drivers();
    // Writes a user DSN (into the file ODBCINI names, else ~/.odbc.ini).
    // Attributes are key/value pairs such as {"Database", "/data/q.db"}.
    static void AddUserDataSource(const QString& name, const QString& driver,
                                  const QList<QPair<QString, QString>>& attributes);
    static void RemoveUserDataSource(const QString& name);
};
