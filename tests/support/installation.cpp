/*
 * Gives a test a data area reached the way an installed program reaches it. The constructor
 * registers a user ODBC data source with a process-unique name, pointing at the SQLite file or at
 * the PostgreSQL database named in the test database's connect string. It then writes quendata.ini
 * listing that source as "Main", and the destructor removes the source. InstalledProgram builds
 * the area, installation, copied program and checking connection in member order, each from the
 * one before.
 */
#include "tests/support/installation.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "platform/odbc/administrator.h"
#include "platform/odbc/hdbc.h"
#include "tests/support/backends.h"
#include "tests/support/pgcluster.h"

namespace {

// Returns the text after "key=" in the first ";"-separated part that starts so, or an empty
// string; matching is case-sensitive.
QString ConnectValue(const QString& connectString, const QString& key) {
    for (const QString& part : connectString.split(QLatin1Char(';')))
        if (part.startsWith(key + QLatin1Char('='))) return part.mid(key.size() + 1);
    return QString();
}

}  // namespace

TestInstallation::TestInstallation(const TestDatabase& database, const QString& dsnPrefix) {
    static int serial = 0;
    // A process-wide counter together with the pid keeps names unique; for example, prefix
    // "QxLogin" in process 4242 gives QxLogin4242_1, then QxLogin4242_2.
    dsn_ = QStringLiteral("%1%2_%3").arg(dsnPrefix).arg(getpid()).arg(++serial);
    if (database.backend() == Backend::Sqlite) {
        TOEAdministrator::AddUserDataSource(
            dsn_, QStringLiteral("SQLite3"),
            {{QStringLiteral("Database"), database.Dir() + QStringLiteral("/quenrix.db")},
             {QStringLiteral("Timeout"), QStringLiteral("5000")}});
    } else {
        const QString cs = database.ConnectString();
        TOEAdministrator::AddUserDataSource(
            dsn_, QStringLiteral("PostgreSQL Unicode"),
            {{QStringLiteral("Servername"), ConnectValue(cs, QStringLiteral("Servername"))},
             {QStringLiteral("Port"), QStringLiteral("5432")},
             {QStringLiteral("Database"), ConnectValue(cs, QStringLiteral("Database"))},
             {QStringLiteral("Username"), PgCluster::Shared().User()}});
    }
    QFile ini(IniFile());
    if (!ini.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write quendata.ini");
    ini.write(QStringLiteral("%1;Main;%2\n").arg(dsn_, database.Kind()).toUtf8());
}

TestInstallation::~TestInstallation() { TOEAdministrator::RemoveUserDataSource(dsn_); }

QString TestInstallation::IniFile() const { return dir_.filePath(QStringLiteral("quendata.ini")); }

QString TestInstallation::Install(const QString& program) {
    QDir().mkpath(dir_.filePath(QStringLiteral("bin")));
    const QString path = dir_.filePath(QStringLiteral("bin/") + program);
    // QFile::copy fails when the target already exists, so installing the same program twice
    // throws.
    if (!QFile::copy(QStringLiteral(QX_BINARY_DIR "/bin/") + program, path))
        throw std::runtime_error(("cannot install " + program).toStdString());
    return path;
}

InstalledProgram::InstalledProgram(Backend b, const QString& program, const QString& dsnPrefix)
    : area_(b),
      install_(area_, dsnPrefix),
      program_(install_.Install(program)),
      db_(area_.Connect()),
      env_(QProcessEnvironment::systemEnvironment()) {}

InstalledProgram::~InstalledProgram() = default;

std::unique_ptr<QProcess> InstalledProgram::Start(const QStringList& args) {
    // Each run takes env_ as it stands at this call, so later changes through Environment() reach
    // only later runs.
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env_);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(program_, args);
    p->waitForStarted();
    return p;
}
