/*
 * Opens a program's data module: it connects Hdbc1 when needed, using either the login a data
 * source names in odbc.ini or the typed one. It adds the tried login to a refused connection's
 * error. Then it opens TUsers on qxusers and calls AfterConnect.
 */
#include "framework/login/datamodulebase.h"

#include <odbcinst.h>

#include "framework/sql/desktopjournal.h"
#include "framework/sql/fullname.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/errors.h"

QString DataSourceLogin(const QString& dataSource) {
    if (dataSource.isEmpty()) return QString();
    const QByteArray dsn = dataSource.toUtf8();
    // The first of these keys with a non-empty value wins, so "Username" beats "UID" when both are
    // set.
    for (const char* key : {"Username", "UserName", "UID", "User"}) {
        char buf[256] = {0};
        // With the empty default, a missing key leaves buf empty and the loop moves on.
        SQLGetPrivateProfileString(dsn.constData(), key, "", buf, sizeof buf, "odbc.ini");
        if (buf[0] != '\0') return QString::fromUtf8(buf);
    }
    return QString();
}

bool DataSourceNamesLogin(const QString& dataSource) {
    return !DataSourceLogin(dataSource).isEmpty();
}

// Hdbc1 is declared before SQLCommand and TUsers, so it is constructed before they bind to it.
TDataModuleBase::TDataModuleBase() : SQLCommand(Hdbc1), TUsers(&Hdbc1) {}
TDataModuleBase::~TDataModuleBase() = default;

void TDataModuleBase::Open(const QString& dataSource, const QString& databaseKind,
                           const QString& userName, const QString& password) {
    kind_ = databaseKind;
    openedUser_ = userName;
    // On an existing connection only the kind and user are recorded; TUsers' query is still set
    // and opened below.
    if (!Hdbc1.Connected()) {
        Hdbc1.DataSource = dataSource;
        Hdbc1.ConnectString = ConnectStringOverride;
        // A server data source that names its own login connects with it;
        // otherwise with the typed user code and password. The user is
        // checked against qxusers either way.
        const QString dsnLogin =
            ConnectStringOverride.isEmpty() ? DataSourceLogin(dataSource) : QString();
        if (!dsnLogin.isEmpty()) {
            Hdbc1.UserName.clear();
            Hdbc1.Password.clear();
        } else {
            Hdbc1.UserName = userName;
            Hdbc1.Password = password;
        }
        try {
            Hdbc1.Connect();
        } catch (const EOdbcError& e) {
            // A server refusing the login: say which database login was tried.
            if (databaseKind == QLatin1String("F")) throw;
            const QString login =
                dsnLogin.isEmpty()
                    ? QStringLiteral(
                          "Database login: \"%1\", the user code typed (the data "
                          "source %2 names no login)")
                          .arg(userName, dataSource)
                    : QStringLiteral("Database login: \"%1\", named by the data source %2")
                          .arg(dsnLogin, dataSource);
            // The state and native code are kept, so callers can still tell the error apart.
            throw EOdbcError(e.Message() + "\n" + login, e.SqlState(), e.NativeError());
        }
        UseDesktopJournal(Hdbc1);
    }
    const TSqlDialect& d = TSqlDialect::ForKind(databaseKind);
    TUsers.SetSQL(
        QStringLiteral("SELECT qxusers.*, %1 fullname FROM qxusers order by code")
            .arg(FullNameExpression(d, QStringLiteral("qxusers"), QStringLiteral("sname"))));
    TUsers.SetUpdateTarget(QStringLiteral("qxusers"), {QStringLiteral("code")});
    TUsers.Open();
    // Runs after TUsers is open, so subclasses can rely on it.
    AfterConnect();
}
