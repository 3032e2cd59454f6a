/*
 * Creates a data area in one of two forms. A desktop area checks every input before it touches the
 * disk: the names, a folder that is absent or empty, a DSN that is free or already points at the
 * same file, and a quendata.ini that lists neither the name nor the DSN. It then makes the folder,
 * fills a new SQLite file through PopulateDatabase, installs the report files, registers a user
 * DSN and appends the ini line. A server area connects to an existing DSN and runs the same fill,
 * report and ini steps, but without the desktop's cleanup on failure.
 */
#include "tools/quensetup/dataareasetup.h"

#include <odbcinst.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <stdexcept>

#include "framework/login/dataareas.h"
#include "platform/odbc/administrator.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "tools/quensetup/reportfiles.h"

namespace {

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

void CheckName(const QString& what, const QString& value) {
    // AppendIniLine writes names into a semicolon-separated line, and this pattern admits no ';'.
    // For example, "Demo Area" passes, while "a;b" and any 33-character name fail.
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z0-9_. -]{1,32}$"));
    if (!ok.match(value).hasMatch())
        Fail(QStringLiteral("Invalid %1 '%2': use 1 to 32 letters, digits, blanks, '.', '_' or '-'")
                 .arg(what, value));
}

// The Database attribute of an existing user DSN, or a null string.
QString DsnDatabase(const QString& dsn) {
    // A null result means that no DSN of that name is listed. The caller tests isNull() to decide
    // whether the same-file check applies at all.
    if (!TOEAdministrator::DataSourceNames().contains(dsn, Qt::CaseInsensitive)) return QString();
    char buf[1024] = {0};
    // Looks in both user and system DSNs before reading the Database attribute from odbc.ini. A
    // missing attribute leaves buf holding the empty default.
    SQLSetConfigMode(ODBC_BOTH_DSN);
    SQLGetPrivateProfileString(dsn.toUtf8().constData(), "Database", "", buf, sizeof buf,
                               "odbc.ini");
    return QString::fromUtf8(buf);
}

// Refuses an area name or DSN that quendata.ini already lists.
void CheckIniFree(const QString& iniFile, const QString& dsn, const QString& name) {
    // A missing quendata.ini cannot clash with anything, and AppendIniLine creates it later.
    if (!QFile::exists(iniFile)) return;
    // Both the name and the DSN are compared without case, so "demo" clashes with an existing
    // "Demo".
    for (const TDataArea& a : ReadDataAreaFile(iniFile)) {
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            Fail(QStringLiteral("%1 already lists a data area named '%2'").arg(iniFile, name));
        if (a.dsn.compare(dsn, Qt::CaseInsensitive) == 0)
            Fail(QStringLiteral("%1 already lists the data source '%2'").arg(iniFile, dsn));
    }
}

void AppendIniLine(const QString& iniFile, const QString& dsn, const QString& name,
                   const QString& kind) {
    QFile f(iniFile);
    QByteArray prefix;
    if (f.exists() && f.size() > 0) {
        if (!f.open(QIODevice::ReadOnly)) Fail(QStringLiteral("Cannot read %1").arg(iniFile));
        // A non-empty file whose last byte is not a newline gets one first. For example, a file
        // ending "A;Old;F" becomes "A;Old;F\nX;New;F\n" instead of running the two entries
        // together.
        if (!f.readAll().endsWith('\n')) prefix = "\n";
        f.close();
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        Fail(QStringLiteral("Cannot write %1: %2").arg(iniFile, f.errorString()));
    f.write(prefix + QStringLiteral("%1;%2;%3\n").arg(dsn, name, kind).toUtf8());
}

}  // namespace

QString DesktopDatabaseFile() { return QStringLiteral("quenrix.db"); }

void CreateDesktopDataArea(const TDesktopArea& area, const TSetupOptions& options) {
    CheckName(QStringLiteral("data source name"), area.dsn);
    CheckName(QStringLiteral("data area name"), area.name);
    if (area.directory.isEmpty()) Fail(QStringLiteral("No data area folder given"));
    if (area.iniFile.isEmpty()) Fail(QStringLiteral("No quendata.ini given"));
    // The folder is made absolute, so the same-file comparison below and the DSN's Database
    // attribute both hold full paths whatever the working directory is.
    const QString dir = QFileInfo(area.directory).absoluteFilePath();
    const QString file = QDir(dir).filePath(DesktopDatabaseFile());
    QFileInfo info(dir);
    if (info.exists() && !info.isDir())
        Fail(QStringLiteral("%1 exists and is not a folder").arg(dir));
    if (info.exists() && !QDir(dir).isEmpty())
        Fail(QStringLiteral("The folder %1 is not empty").arg(dir));
    const QString existing = DsnDatabase(area.dsn);
    // An existing DSN is accepted only if its Database already resolves to this area's file, e.g.
    // Database=/srv/q/demo/quenrix.db for the folder /srv/q/demo. Any other target stops the run
    // before anything is written.
    if (!existing.isNull() && QFileInfo(existing).absoluteFilePath() != file)
        Fail(QStringLiteral("The data source '%1' already exists for %2").arg(area.dsn, existing));
    CheckIniFree(area.iniFile, area.dsn, area.name);

    // made records whether this call creates the folder. The cleanup below then deletes only a
    // folder it made, never a folder that existed empty beforehand.
    const bool made = !info.exists();
    if (made && !QDir().mkpath(dir)) Fail(QStringLiteral("Cannot create the folder %1").arg(dir));
    try {
        THdbc db;
        // Points the SQLite3 driver at the file that PopulateDatabase creates. The same Timeout of
        // 5000 is written into the DSN below.
        db.ConnectString = QStringLiteral("Driver=SQLite3;Database=%1;Timeout=5000").arg(file);
        PopulateDatabase(db, QStringLiteral("F"), options);
        InstallReportFiles(db, options.dataDir, area.iniFile);
        db.Disconnect();
        TOEAdministrator::AddUserDataSource(
            area.dsn, QStringLiteral("SQLite3"),
            {{QStringLiteral("Description"), QStringLiteral("Quenrix data area %1").arg(area.name)},
             {QStringLiteral("Database"), file},
             {QStringLiteral("Timeout"), QStringLiteral("5000")}});
        AppendIniLine(area.iniFile, area.dsn, area.name, QStringLiteral("F"));
    } catch (...) {
        QFile::remove(file);
        for (const char* end : {"-journal", "-wal", "-shm"})
            QFile::remove(file + QLatin1String(end));
        if (made) QDir(dir).removeRecursively();
        throw;
    }
}

void CreateServerDataArea(const TServerArea& area, const TSetupOptions& options) {
    CheckName(QStringLiteral("data source name"), area.dsn);
    CheckName(QStringLiteral("data area name"), area.name);
    // The kind must be exactly C2 or C1 in upper case; main upper-cases --kind before calling.
    if (area.kind != QLatin1String("C2") && area.kind != QLatin1String("C1"))
        Fail(QStringLiteral("Unknown server kind '%1' (use C2 or C1)").arg(area.kind));
    if (area.iniFile.isEmpty()) Fail(QStringLiteral("No quendata.ini given"));
    // The ini clash is checked before connecting, so a duplicate name or DSN fails without
    // touching the server.
    CheckIniFree(area.iniFile, area.dsn, area.name);
    THdbc db;
    db.DataSource = area.dsn;
    db.UserName = area.user;
    db.Password = area.password;
    // An EOdbcError from Connect becomes a runtime_error that names the DSN. Errors from the later
    // steps propagate exactly as they are thrown.
    try {
        db.Connect();
    } catch (const EOdbcError& e) {
        Fail(QStringLiteral("Cannot reach the data source '%1': %2").arg(area.dsn, e.Message()));
    }
    PopulateDatabase(db, area.kind, options);
    InstallReportFiles(db, options.dataDir, area.iniFile);
    AppendIniLine(area.iniFile, area.dsn, area.name, area.kind);
}
