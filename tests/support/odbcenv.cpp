/*
 * Finds the two ODBC drivers on disk, writes the unixODBC configuration into one temporary folder
 * per process, and points ODBCSYSINI and ODBCINI at that folder. PrepareOdbc does its work at most
 * once. The driver lookups throw when a file is missing, so a machine without both drivers fails
 * there.
 */
#include "tests/support/odbcenv.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>
#include <stdexcept>

namespace testenv {

namespace {

QString FindDriver(const QString& file) {
    // Multiarch folders such as /usr/lib/x86_64-linux-gnu/odbc are searched first, then
    // /usr/lib/odbc and /usr/local/lib.
    const QStringList dirs =
        QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs);
    for (const QString& d : dirs) {
        const QString p = QStringLiteral("/usr/lib/%1/odbc/%2").arg(d, file);
        if (QFile::exists(p)) return p;
    }
    for (const QString& p :
         {QStringLiteral("/usr/lib/odbc/") + file, QStringLiteral("/usr/local/lib/") + file})
        if (QFile::exists(p)) return p;
    throw std::runtime_error(("ODBC driver not found: " + file).toStdString());
}

QTemporaryDir& Dir() {
    // Being static, this folder is shared by every caller and is removed when the process ends.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qxodbc-XXXXXX"));
    return dir;
}

}  // namespace

QString SqliteDriver() { return FindDriver(QStringLiteral("libsqlite3odbc.so")); }
QString PostgresDriver() { return FindDriver(QStringLiteral("psqlodbcw.so")); }
QString OdbcDir() { return Dir().path(); }

void PrepareOdbc() {
    static bool done = false;
    if (done) return;
    done = true;
    QFile inst(Dir().filePath(QStringLiteral("odbcinst.ini")));
    if (!inst.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write odbcinst.ini");
    inst.write(
        QStringLiteral("[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%1\n\n"
                       "[PostgreSQL Unicode]\nDescription=PostgreSQL ODBC driver\nDriver=%2\n")
            .arg(SqliteDriver(), PostgresDriver())
            .toUtf8());
    inst.close();
    QFile ini(Dir().filePath(QStringLiteral("odbc.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.close();
    // These are set only after both files exist; the third argument, 1, overwrites any values
    // already in the environment.
    setenv("ODBCSYSINI", Dir().path().toUtf8().constData(), 1);
    setenv("ODBCINI", ini.fileName().toUtf8().constData(), 1);
}

QString SqliteConnectString(const QString& file) {
    return QStringLiteral("Driver=SQLite3;Database=%1;Timeout=5000").arg(file);
}

}  // namespace testenv
