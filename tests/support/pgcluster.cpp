/*
 * Starts a private PostgreSQL 15 server. initdb makes a data folder inside a fresh /tmp folder,
 * the postgres binary is then spawned as a child with its Unix socket in that folder and no TCP
 * listener, and startup waits until pg_isready answers. Shared() builds one cluster on first use;
 * SetDurability must come before that, because the setting is read only when a server starts.
 * Databases are made, and SQL is run, by calling psql against the socket. The destructor sends
 * SIGINT, waits briefly and deletes the folder. Under root, every server program runs through
 * setpriv as the postgres user.
 */
#include "tests/support/pgcluster.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

QString BinDir() { return QStringLiteral("/usr/lib/postgresql/15/bin"); }

PgCluster::Durability& ChosenDurability() {
    static PgCluster::Durability durability = PgCluster::Durability::Fast;
    return durability;
}
// Set by the first Shared() call, even before its cluster finishes starting; SetDurability checks
// it.
bool sharedStarted = false;

// Runs a server program, as the postgres user when we are root.
QStringList AsServerUser(const QStringList& command, bool followParent) {
    if (geteuid() != 0) return command;
    QStringList out{QStringLiteral("setpriv"), QStringLiteral("--reuid=postgres"),
                    QStringLiteral("--regid=postgres"), QStringLiteral("--init-groups")};
    // Only the server asks for the parent-death signal, so it gets SIGINT, a fast shutdown, if
    // this process dies; initdb just runs to completion.
    if (followParent) out << QStringLiteral("--pdeathsig") << QStringLiteral("INT");
    return out + command;
}

void RunOrThrow(const QStringList& command) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(command.first(), command.mid(1));
    // Waits up to two minutes; a timeout, a crash or a non-zero exit throws with the command line
    // and its combined output.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(
            ("command failed: " + command.join(' ') + "\n" + QString::fromLocal8Bit(p.readAll()))
                .toStdString());
}

}  // namespace

bool PgCluster::Available() { return QFile::exists(BinDir() + QStringLiteral("/postgres")); }

PgCluster& PgCluster::Shared() {
    sharedStarted = true;
    static PgCluster cluster;
    return cluster;
}

void PgCluster::SetDurability(Durability durability) {
    // Choosing the current durability again after start is allowed; only a change throws.
    if (sharedStarted && durability != ChosenDurability())
        throw std::logic_error("the PostgreSQL cluster is already running");
    ChosenDurability() = durability;
}

PgCluster::PgCluster() {
    if (!Available()) throw std::runtime_error("PostgreSQL 15 server is not installed");
    char tmpl[] = "/tmp/qxpg.XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    dir_ = QString::fromLatin1(tmpl);
    // Mode 755 lets other users, and the postgres owner after the chown below, enter the folder
    // that holds the socket.
    QFile::setPermissions(dir_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    if (geteuid() == 0)
        RunOrThrow({QStringLiteral("chown"), QStringLiteral("postgres:postgres"), dir_});
    // The data folder is set up without syncing, in UTF8 with the C locale, with User() as
    // superuser and trust authentication, so connections need no password.
    RunOrThrow(AsServerUser(
        {BinDir() + QStringLiteral("/initdb"), QStringLiteral("--no-sync"), QStringLiteral("-E"),
         QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("-U"), User(),
         QStringLiteral("--auth=trust"), QStringLiteral("-D"), dir_ + QStringLiteral("/data")},
        false));
    // An empty listen_addresses turns TCP off, so 5432 only names the socket file in dir_.
    QStringList command = {BinDir() + QStringLiteral("/postgres"),
                           QStringLiteral("-D"),
                           dir_ + QStringLiteral("/data"),
                           QStringLiteral("-k"),
                           dir_,
                           QStringLiteral("-p"),
                           QStringLiteral("5432"),
                           QStringLiteral("-c"),
                           QStringLiteral("listen_addresses="),
                           QStringLiteral("-c"),
                           QStringLiteral("max_connections=200")};
    if (ChosenDurability() == Durability::Fast) {
        for (const char* setting : {"fsync=off", "synchronous_commit=off", "full_page_writes=off"})
            command << QStringLiteral("-c") << QString::fromLatin1(setting);
    }
    const QStringList server = AsServerUser(command, true);
    // A real child, so that --pdeathsig stops the server when we die.
    std::vector<QByteArray> args;
    for (const QString& a : server) args.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray log = (dir_ + QStringLiteral("/server.log")).toLocal8Bit();
    // The server's stdout is appended to server.log, and stderr is duplicated onto it.
    posix_spawn_file_actions_addopen(&actions, 1, log.constData(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start PostgreSQL");
    pid_ = pid;
    // Up to 200 tries, each a pg_isready call of at most 5 s followed by a 50 ms sleep; exit code
    // 0 means the server accepts connections.
    for (int i = 0; i < 200; ++i) {
        QProcess ready;
        ready.start(QStringLiteral("pg_isready"),
                    {QStringLiteral("-q"), QStringLiteral("-h"), dir_});
        ready.waitForFinished(5000);
        if (ready.exitCode() == 0) return;
        QThread::msleep(50);
    }
    throw std::runtime_error("PostgreSQL did not start");
}

PgCluster::~PgCluster() {
    if (pid_ > 0) {
        // SIGINT asks for a fast shutdown; the loop polls without blocking for up to 250 × 20 ms =
        // 5 s, and the folder is removed either way.
        kill(static_cast<pid_t>(pid_), SIGINT);
        int status = 0;
        for (int i = 0; i < 250; ++i) {
            if (waitpid(static_cast<pid_t>(pid_), &status, WNOHANG) != 0) break;
            QThread::msleep(20);
        }
    }
    QDir(dir_).removeRecursively();
}

QString PgCluster::CreateDatabase() {
    // Names are unique per process and per cluster: process 4321 gets t4321_1, then t4321_2.
    const QString name = QStringLiteral("t%1_%2").arg(getpid()).arg(++next_);
    Psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(name));
    return name;
}

QString PgCluster::ConnectString(const QString& database) const {
    // Servername is the socket folder, which the driver treats as a Unix socket directory; the
    // password is empty because authentication is trust.
    return QStringLiteral(
               "Driver={PostgreSQL Unicode};Servername=%1;Port=5432;Database=%2;UID=%3;PWD={}")
        .arg(dir_, database, User());
}

void PgCluster::Psql(const QString& database, const QString& sql) const {
    // ON_ERROR_STOP makes psql exit non-zero on an SQL error, which RunOrThrow turns into an
    // exception.
    RunOrThrow({QStringLiteral("psql"), QStringLiteral("-q"), QStringLiteral("-v"),
                QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), dir_, QStringLiteral("-U"),
                User(), QStringLiteral("-d"), database, QStringLiteral("-c"), sql});
}

QString PgCluster::DurabilityText() const {
    QProcess p;
    // -qAt prints bare, unaligned rows, so the single result row is the space-joined name=setting
    // list.
    p.start(QStringLiteral("psql"),
            {QStringLiteral("-qAt"), QStringLiteral("-h"), dir_, QStringLiteral("-U"), User(),
             QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-c"),
             QStringLiteral("select string_agg(name || '=' || setting, ' ' order by name) from "
                            "pg_settings where name in ('fsync', 'synchronous_commit', "
                            "'full_page_writes')")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        throw std::runtime_error("cannot read the PostgreSQL settings");
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}
