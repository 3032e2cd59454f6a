/*
 * Runs a throw-away dovecot POP3 server under the object's temporary folder. The constructor lays
 * out run, state and home folders and an empty passwd-file user list; AddUser appends to that list
 * and makes a maildir owned by the mail uid and gid. Start picks a port once, rewrites the
 * configuration, spawns dovecot in a process group of its own and polls until it greets. Stop
 * kills the whole group. Deliver and MessageCount work on the maildir files directly, so they need
 * no running server.
 */
#include "tests/support/dovecot.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <stdexcept>
#include <vector>

namespace {

const char* kDovecot = "/usr/sbin/dovecot";

// Every set-up failure becomes a std::runtime_error carrying this text, which is what the caller
// sees.
void Fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

void WriteFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        Fail(QStringLiteral("cannot write %1").arg(path));
}

// Binding to port 0 on loopback lets the kernel choose a port, which getsockname reads back before
// the socket closes; nothing holds the port between this call and dovecot's bind.
int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        Fail(QStringLiteral("no free port"));
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// True once the server greets a new connection with "+OK".
bool Greets(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    bool ok = false;
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        pollfd p{s, POLLIN, 0};
        char buf[64] = {0};
        // Waits at most 2000 ms for the greeting; one byte of the buffer is held back so it stays
        // zero-terminated for the QByteArray.
        if (::poll(&p, 1, 2000) == 1 && ::recv(s, buf, sizeof buf - 1, 0) > 0)
            ok = QByteArray(buf).startsWith("+OK");
        // QUIT is sent whether or not the greeting matched; MSG_NOSIGNAL keeps a peer that has
        // already closed from raising SIGPIPE here.
        const char quit[] = "QUIT\r\n";
        ::send(s, quit, sizeof quit - 1, MSG_NOSIGNAL);
    }
    ::close(s);
    return ok;
}

// A failed chown is only fatal under root; otherwise the target uid and gid are this process's
// own.
void Chown(const QString& path, unsigned uid, unsigned gid) {
    if (::chown(QFile::encodeName(path).constData(), uid, gid) != 0 && geteuid() == 0)
        Fail(QStringLiteral("cannot chown %1").arg(path));
}

}  // namespace

bool DovecotServer::Available() { return QFile::exists(QString::fromLatin1(kDovecot)); }

DovecotServer::DovecotServer() {
    if (!Available()) Fail(QStringLiteral("dovecot is not installed"));
    root_ = dir_.path();
    // Other users (dovecot's own processes) must reach the files.
    ::chmod(QFile::encodeName(root_).constData(), 0755);
    // Under root the mail files belong to uid and gid 65534; otherwise they belong to the running
    // user.
    if (geteuid() == 0) {
        mailUid_ = 65534;
        mailGid_ = 65534;
    } else {
        mailUid_ = getuid();
        mailGid_ = getgid();
    }
    QDir().mkpath(root_ + QStringLiteral("/run"));
    QDir().mkpath(root_ + QStringLiteral("/state"));
    QDir().mkpath(root_ + QStringLiteral("/home"));
    WriteFile(root_ + QStringLiteral("/users"), QByteArray());
    ::chmod(QFile::encodeName(root_ + QStringLiteral("/users")).constData(), 0644);
}

DovecotServer::~DovecotServer() { Stop(); }

QString DovecotServer::HostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

QString DovecotServer::MailboxDir(const QString& user) const {
    return root_ + QStringLiteral("/home/") + user + QStringLiteral("/Maildir");
}

void DovecotServer::AddUser(const QString& user, const QString& password) {
    const QString home = root_ + QStringLiteral("/home/") + user;
    // The three maildir folders must exist before the chown loop below, which covers the home, the
    // Maildir and each of them.
    for (const char* sub : {"tmp", "new", "cur"})
        QDir().mkpath(MailboxDir(user) + QLatin1Char('/') + sub);
    for (const QString& p :
         {home, MailboxDir(user), MailboxDir(user) + QStringLiteral("/tmp"),
          MailboxDir(user) + QStringLiteral("/new"), MailboxDir(user) + QStringLiteral("/cur")})
        Chown(p, mailUid_, mailGid_);
    QFile f(root_ + QStringLiteral("/users"));
    if (!f.open(QIODevice::Append)) Fail(QStringLiteral("cannot write the user list"));
    // One passwd-file line per user, user:{PLAIN}password:uid:gid::home::; WriteConfig points both
    // passdb and userdb at this same file.
    f.write(QStringLiteral("%1:{PLAIN}%2:%3:%4::%5::\n")
                .arg(user, password)
                .arg(mailUid_)
                .arg(mailGid_)
                .arg(home)
                .toUtf8());
}

void DovecotServer::WriteConfig() {
    // Counts configurations written in this process; together with the pid it gives each server a
    // distinct instance name.
    static int instance = 0;
    QString c;
    c += QStringLiteral("base_dir = %1/run\n").arg(root_);
    c += QStringLiteral("state_dir = %1/state\n").arg(root_);
    c += QStringLiteral("instance_name = qxpop%1_%2\n").arg(getpid()).arg(++instance);
    c += QStringLiteral("protocols = pop3\nlisten = 127.0.0.1\nssl = no\n");
    c += QStringLiteral("log_path = %1/dovecot.log\n").arg(root_);
    c += QStringLiteral("mail_location = maildir:~/Maildir\n");
    c += QStringLiteral("disable_plaintext_auth = no\nauth_failure_delay = 0\n");
    c += QStringLiteral("passdb {\n  driver = passwd-file\n  args = scheme=PLAIN %1/users\n}\n")
             .arg(root_);
    c += QStringLiteral("userdb {\n  driver = passwd-file\n  args = %1/users\n}\n").arg(root_);
    QString chroot;
    // Without root, dovecot's internal and login users become the running user and group (or fixed
    // names when lookup fails), and chroot is cleared for the services below, since only root can
    // chroot.
    if (geteuid() != 0) {
        const passwd* pw = getpwuid(getuid());
        const group* gr = getgrgid(getgid());
        const QString user = QString::fromLocal8Bit(pw ? pw->pw_name : "nobody");
        const QString grp = QString::fromLocal8Bit(gr ? gr->gr_name : "nogroup");
        c += QStringLiteral(
                 "default_internal_user = %1\ndefault_internal_group = %2\ndefault_login_user = "
                 "%1\n")
                 .arg(user, grp);
        chroot = QStringLiteral("  chroot =\n");
    }
    c += QStringLiteral("service pop3-login {\n%1  inet_listener pop3 {\n    port = %2\n  }\n}\n")
             .arg(chroot)
             .arg(port_);
    c += QStringLiteral(
             "service anvil {\n%1  unix_listener anvil-auth-penalty {\n    mode = 0\n  }\n}\n")
             .arg(chroot);
    WriteFile(root_ + QStringLiteral("/dovecot.conf"), c.toUtf8());
}

void DovecotServer::Start() {
    if (pid_ > 0) return;
    // The port is chosen only on the first start, so a restart after Stop listens on the same
    // port.
    if (port_ == 0) port_ = FreePort();
    WriteConfig();
    QFile::remove(root_ + QStringLiteral("/run/master.pid"));
    const QByteArray conf = QFile::encodeName(root_ + QStringLiteral("/dovecot.conf"));
    // setpriv makes the server follow this process when it dies.
    std::vector<QByteArray> args = {"setpriv", "--pdeathsig", "KILL", kDovecot, "-F", "-c", conf};
    std::vector<char*> argv;
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Process group 0 makes the child lead a new group whose id is its pid, which Stop relies on
    // for kill(-pid).
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray out = QFile::encodeName(root_ + QStringLiteral("/stdout.log"));
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // stderr is a duplicate of stdout, so both end up in stdout.log, which Log reads.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) Fail(QStringLiteral("cannot start dovecot"));
    pid_ = pid;
    // Up to 500 tries 10 ms apart, plus each Greets wait. A dovecot that exits early is caught by
    // the non-blocking waitpid and reported together with its logs.
    for (int i = 0; i < 500; ++i) {
        if (Greets(port_)) return;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid_ = 0;
            Fail(QStringLiteral("dovecot ended at start:\n") + Log());
        }
        QThread::msleep(10);
    }
    // On timeout the group is killed before failing, so no server outlives the error.
    Stop();
    Fail(QStringLiteral("dovecot did not answer:\n") + Log());
}

void DovecotServer::Stop() {
    if (pid_ <= 0) return;
    ::kill(-pid_t(pid_), SIGKILL);
    int status = 0;
    waitpid(pid_t(pid_), &status, 0);
    pid_ = 0;
    // The killed session processes may still hold the port for a moment.
    QThread::msleep(20);
}

void DovecotServer::Deliver(const QString& user, const QByteArray& message) {
    // The unique name combines seconds, a per-server counter, the pid and the object's address, so
    // two deliveries in one second, or from two servers, do not collide.
    const QString name = QStringLiteral("%1.M%2P%3Q%4.qxtest")
                             .arg(QDateTime::currentSecsSinceEpoch())
                             .arg(++delivered_)
                             .arg(getpid())
                             .arg(quintptr(this));
    const QString tmp = MailboxDir(user) + QStringLiteral("/tmp/") + name;
    WriteFile(tmp, message);
    Chown(tmp, mailUid_, mailGid_);
    // The message is written in tmp and renamed into new, so the server only ever sees the
    // complete file.
    if (::rename(
            QFile::encodeName(tmp).constData(),
            QFile::encodeName(MailboxDir(user) + QStringLiteral("/new/") + name).constData()) != 0)
        Fail(QStringLiteral("cannot deliver to %1").arg(user));
}

int DovecotServer::MessageCount(const QString& user) const {
    int n = 0;
    // Both new and cur are counted, so messages the server has moved to cur still count.
    for (const char* sub : {"new", "cur"})
        n += int(QDir(MailboxDir(user) + QLatin1Char('/') + sub).entryList(QDir::Files).size());
    return n;
}

QString DovecotServer::Log() const {
    QString text;
    for (const char* f : {"/dovecot.log", "/stdout.log"}) {
        QFile file(root_ + QString::fromLatin1(f));
        if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll());
    }
    return text;
}
