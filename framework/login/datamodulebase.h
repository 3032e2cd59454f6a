// TDataModuleBase: what every program's data module publishes to the shared
// login: the connection Hdbc1, the statement SQLCommand on it and the user
// data set TUsers. Opening the module connects (Open), with the kind's
// settings and the server-login rule, then opens TUsers.
//
//   class TData : public TDataModuleBase { ... };
//   data->Open(state.DataSourceName, state.DatabaseKind, user, password);
#pragma once

#include <QString>

#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

class TDataModuleBase {
public:
    TDataModuleBase();
    virtual ~TDataModuleBase();

    THdbc Hdbc1;
    THstmt SQLCommand;
    TOEDataSet TUsers;

    // Connects (when not yet connected) and opens TUsers, then calls
    // AfterConnect() for the program's own data sets. Errors carry the
    // driver's message; a server's refused connection also names the
    // database login that was tried (never its password).
    void Open(const QString& dataSource, const QString& databaseKind, const QString& userName,
              const QString& password);
    QString DatabaseKind() const { return kind_; }
    // The user code the module was opened with (before the login is
    // accepted, the only trace of who tried).
    QString OpenedUser() const { return openedUser_; }

    // The connection string to use instead of the data source (tests).
    QString ConnectStringOverride;

protected:
    virtual void AfterConnect() {}

private:
    QString kind_;
    QString openedUser_;
};

// Whether a data source names its own login (a user name in its entry), in
// which case the connection uses it rather than the typed user code.
bool DataSourceNamesLogin(const QString& dataSource);
// The login a data source names, "" when it names none.
QString DataSourceLogin(const QString& dataSource);
