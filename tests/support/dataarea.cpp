#include "tests/support/dataarea.h"

#include "platform/odbc/hdbc.h"
#include "tools/quensetup/databasesetup.h"

QString SourceDataDir() { return QStringLiteral(QX_SOURCE_DIR "/data"); }

TestDataArea::TestDataArea(Backend b, const QString& adminPassword)
    : TestDatabase(b), adminPassword_(adminPassword) {
    auto db = Connect();
    TSetupOptions o;
    o.dataDir = SourceDataDir();
    o.adminPassword = adminPassword;
    PopulateDatabase(*db, Kind(), o);
}
