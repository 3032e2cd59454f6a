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
}
