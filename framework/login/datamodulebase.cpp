#include "framework/login/datamodulebase.h"

#include <odbcinst.h>

#include "framework/sql/desktopjournal.h"
#include "framework/sql/fullname.h"
#include "framework/sql/sqldialect.h"

bool DataSourceNamesLogin(const QString& dataSource) {
    if (dataSource.isEmpty()) return false;
    const QByteArray dsn = dataSource.toUtf8();
    for (const char* key : {"Username", "UserName", "UID", "User"}) {
        char buf[256] = {0};
        SQLGetPrivateProfileString(dsn.constData(), key, "", buf, sizeof buf, "odbc.ini");
        if (buf[0] != '\0') return true;
    }
    return false;
}

TDataModuleBase::TDataModuleBase() : SQLCommand(Hdbc1), TUsers(&Hdbc1) {}
TDataModuleBase::~TDataModuleBase() = default;

void TDataModuleBase::Open(const QString& dataSource, const QString& databaseKind,
                           const QString& userName, const QString& password) {
    kind_ = databaseKind;
    if (!Hdbc1.Connected()) {
        Hdbc1.DataSource = dataSource;
        Hdbc1.ConnectString = ConnectStringOverride;
        // A server data source that names its own login connects with it;
        // otherwise with the typed user code and password. The user is
        // checked against qxusers either way.
        if (ConnectStringOverride.isEmpty() && DataSourceNamesLogin(dataSource)) {
            Hdbc1.UserName.clear();
            Hdbc1.Password.clear();
        } else {
            Hdbc1.UserName = userName;
            Hdbc1.Password = password;
        }
        Hdbc1.Connect();
        UseDesktopJournal(Hdbc1);
    }
    const TSqlDialect& d = TSqlDialect::ForKind(databaseKind);
    TUsers.SetSQL(
        QStringLiteral("SELECT qxusers.*, %1 fullname FROM qxusers order by code")
            .arg(FullNameExpression(d, QStringLiteral("qxusers"), QStringLiteral("sname"))));
    TUsers.SetUpdateTarget(QStringLiteral("qxusers"), {QStringLiteral("code")});
    TUsers.Open();
    AfterConnect();
}
