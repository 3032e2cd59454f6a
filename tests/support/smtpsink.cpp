/*
 * Starts the Python sink as a child process, learns its port from the first line the child writes
 * to its stdout, and reads received mail back from the temporary folder the child writes into.
 * Start and Stop are paired through pid_, which is 0 while no child runs, so calling either twice
 * does nothing the second time. Refuse and Messages act only on files in dir_, so they work
 * whether or not a child is running.
 */
#include "tests/support/smtpsink.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <stdexcept>
#include <vector>

namespace {

const char* kPython = "/usr/bin/python3";

QString Script() { return QStringLiteral(QX_SOURCE_DIR "/tests/support/smtp_sink.py"); }

void Fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

}  // namespace

bool SmtpSink::Available() {
    QProcess p;
    p.start(QString::fromLatin1(kPython),
            {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
    // A failed start, a wait longer than 20 seconds or a nonzero exit all count as unavailable.
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

SmtpSink::SmtpSink() {}

SmtpSink::~SmtpSink() { Stop(); }

QString SmtpSink::HostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

void SmtpSink::Start() {
    if (pid_ > 0) return;
    int out[2];
    // O_CLOEXEC keeps both pipe ends out of the child except the write end that the spawn action
    // copies onto its stdout, so once the parent closes its own write end, the read below ends
    // when the child's stdout closes.
    if (::pipe2(out, O_CLOEXEC) != 0) Fail(QStringLiteral("pipe failed"));
    const QByteArray script = QFile::encodeName(Script());
    const QByteArray folder = QFile::encodeName(dir_.path());
    // setpriv makes the sink follow this process when it dies.
    std::vector<QByteArray> args = {"setpriv", "--pdeathsig", "TERM", kPython, script, folder};
    std::vector<char*> argv;
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = 0;
    // posix_spawnp searches PATH for setpriv, which then runs python3 by its full path with the
    // script and the sink's folder as arguments.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        Fail(QStringLiteral("cannot start the SMTP sink"));
    }
    pid_ = pid;
    QByteArray line;
    pollfd p{out[0], POLLIN, 0};
    // Reads until a newline has arrived, waiting at most 20 seconds for each chunk; a timeout, end
    // of file or read error leaves the loop with whatever was read so far.
    while (!line.contains('\n') && ::poll(&p, 1, 20000) == 1) {
        char buf[64];
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, n);
    }
    ::close(out[0]);
    // A missing or non-numeric first line gives 0 here, so the child is stopped before the
    // exception is thrown and the object is left unstarted.
    port_ = line.trimmed().toInt();
    if (port_ <= 0) {
        Stop();
        Fail(QStringLiteral("the SMTP sink did not start"));
    }
}

void SmtpSink::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_t(pid_), SIGTERM);
    int status = 0;
    // Waiting for the child after SIGTERM reaps it, so no zombie stays behind once pid_ is
    // cleared.
    waitpid(pid_t(pid_), &status, 0);
    pid_ = 0;
}

void SmtpSink::Refuse(bool on) {
    // Only the existence of the file "refuse" in the sink's folder matters: creating it turns
    // refusal on and removing it turns it off.
    const QString flag = dir_.filePath(QStringLiteral("refuse"));
    if (on) {
        QFile f(flag);
        f.open(QIODevice::WriteOnly);
    } else {
        QFile::remove(flag);
    }
}

QList<SmtpSink::Received> SmtpSink::Messages() const {
    QList<Received> out;
    const QDir d(dir_.path());
    // Each message is a pair of files with the same base name: "a.env" holds the sender on its
    // first line and one recipient per further line, and "a.eml" holds the data. Files are listed
    // in name order, and a pair whose files cannot both be opened is skipped.
    for (const QString& env : d.entryList({QStringLiteral("*.env")}, QDir::Files, QDir::Name)) {
        QFile e(d.filePath(env));
        QFile m(d.filePath(env.chopped(4) + QStringLiteral(".eml")));
        if (!e.open(QIODevice::ReadOnly) || !m.open(QIODevice::ReadOnly)) continue;
        QStringList lines =
            QString::fromUtf8(e.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        Received r;
        if (!lines.isEmpty()) r.from = lines.takeFirst();
        r.to = lines;
        r.data = m.readAll();
        out << r;
    }
    return out;
}
