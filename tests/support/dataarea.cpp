#include "tests/support/dataarea.h"

#include <QDir>
#include <QFile>

#include "platform/odbc/hdbc.h"
#include "tools/quensetup/databasesetup.h"

QString WriteMainDataAreaFile(const QString& dir, const QString& dsn,
                              const TestDatabase& database) {
    const QString path = QDir(dir).filePath(QStringLiteral("quendata.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("%1;Main;%2\n").arg(dsn, database.Kind()).toUtf8());
    return path;
}

QString SourceDataDir() { return QStringLiteral(QX_SOURCE_DIR "/data"); }

TestDataArea::TestDataArea(Backend b, const QString& adminPassword)
    : TestDatabase(b), adminPassword_(adminPassword) {
    auto db = Connect();
    TSetupOptions o;
    o.dataDir = SourceDataDir();
    o.adminPassword = adminPassword;
    PopulateDatabase(*db, Kind(), o);
    // Tests start from the bare main window: the administrator's tool bar,
    // task bar and tip of the day are switched on by the tests of them.
    db->ExecSQL(QStringLiteral(
        "update qxusers set toolbar = 'F', taskbar = 'F', tips = 'F' where code = 'ADMIN'"));
}
