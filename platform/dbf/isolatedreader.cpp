/*
 * A forked child runs the real reader and streams frames to the parent through a pipe. The
 * constructor reads the head frame, each Next() reads one record frame, and an end frame makes the
 * parent reap the child. An error frame, a short read, an oversized or undecodable frame, or a
 * silence timeout all go through Failed, which calls Stop to kill and reap the child and then
 * throws ETableRead. child_ and pipe_ become -1 once handled, so Stop can run again without harm.
 */
#include "platform/dbf/isolatedreader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// A frame is the payload's length (4 bytes, little-endian), a kind byte and
// the payload, written with QDataStream.
namespace {
// Four length bytes plus the kind byte.
constexpr int kFrameHead = 5;
constexpr char kHead = 'H';    // fields and record count
constexpr char kRecord = 'R';  // per field: null flag and text
constexpr char kEnd = 'E';
constexpr char kError = 'X';  // the message of an ETableRead

// Repeats partial writes until all bytes are out, retrying on EINTR. It returns false on an error
// or a zero-byte write.
bool WriteAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

void Send(int fd, char kind, const QByteArray& payload) {
    QByteArray frame(kFrameHead, '\0');
    qToLittleEndian<quint32>(quint32(payload.size()), frame.data());
    frame[4] = kind;
    frame += payload;
    if (!WriteAll(fd, frame.constData(), frame.size())) ::_exit(3);  // the parent left
}

// Runs `fill` on a QDataStream writing into a new byte array. The parent reads it back with a
// default QDataStream, so both sides use the same encoding.
template <typename Fill>
QByteArray Encode(Fill fill) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    fill(out);
    return bytes;
}

// The child's whole life: make the reader, send everything, leave without
// running the parent's exit handlers.
[[noreturn]] void Serve(int fd, const TIsolatedReader::Factory& factory, const QString& what) {
    const rlimit noCore{0, 0};  // a crash on a damaged file leaves no core file
    setrlimit(RLIMIT_CORE, &noCore);
    // A library that calls exit() must not run the parent's exit handlers
    // and static destructors here (they could stop servers the parent
    // started): this handler, registered last, runs first and leaves.
    on_exit([](int status, void*) { ::_exit(status); }, nullptr);
    // With the default action, a write after the parent closed its end ends the child by SIGPIPE.
    signal(SIGPIPE, SIG_DFL);
    try {
        std::unique_ptr<TTableReader> reader = factory();
        const QList<TTableField> fields = reader->Fields();
        // The constructor reads the head frame in this order: field count; then name, type, length
        // and decimals for each field; then the record count.
        Send(fd, kHead, Encode([&](QDataStream& out) {
                 out << qint32(fields.size());
                 for (const TTableField& f : fields)
                     out << f.name << qint8(f.type) << qint32(f.length) << qint32(f.decimals);
                 out << qint64(reader->RecordCount());
             }));
        while (reader->Next()) {
            const QByteArray record = Encode([&](QDataStream& out) {
                out << qint32(fields.size());
                for (int i = 0; i < fields.size(); ++i) {
                    const bool null = reader->IsNull(i);
                    out << null << (null ? QString() : reader->Text(i));
                }
            });
            // The parent refuses frames over kMaxFrame. The child sends a readable error frame
            // instead of a frame the parent would reject.
            if (record.size() > TIsolatedReader::kMaxFrame)
                throw ETableRead(
                    QString("a record is larger than %1 bytes").arg(TIsolatedReader::kMaxFrame));
            Send(fd, kRecord, record);
        }
        Send(fd, kEnd, {});
    } catch (const ETableRead& e) {
        Send(fd, kError, Encode([&](QDataStream& out) { out << e.Message(); }));
    } catch (const std::exception& e) {
        const QString message = QString("%1: %2").arg(what, QString::fromLocal8Bit(e.what()));
        Send(fd, kError, Encode([&](QDataStream& out) { out << message; }));
    }
    ::_exit(0);
}

// Explains a child that ended without an end frame: by signal number and name, by nonzero exit
// code, or by a clean exit before the table ended.
QString HowItEnded(int status) {
    if (WIFSIGNALED(status))
        return QString("the reader stopped on signal %1 (%2)")
            .arg(WTERMSIG(status))
            .arg(QString::fromLocal8Bit(strsignal(WTERMSIG(status))));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return QString("the reader stopped with exit code %1").arg(WEXITSTATUS(status));
    return "the reader stopped before the end of the table";
}
}  // namespace

TIsolatedReader::TIsolatedReader(Factory factory, const QString& what, int silenceLimitMs)
    : what_(what), silenceLimitMs_(silenceLimitMs) {
    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of any program started later by exec.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        Failed(QString("cannot start the reader: %1").arg(strerror(errno)));
    fflush(nullptr);  // or the child could write the parent's buffered output again
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        Failed(QString("cannot start the reader: %1").arg(strerror(error)));
    }
    // Serve never returns, so the child never runs the parent's code below.
    if (pid == 0) {
        ::close(fds[0]);
        Serve(fds[1], factory, what_);
    }
    ::close(fds[1]);
    // Both are set before the first read so that Failed can kill the child and close the pipe.
    child_ = pid;
    pipe_ = fds[0];

    char kind = 0;
    const QByteArray head = ReadFrame(kind);
    if (kind != kHead) Failed("the reader sent something unexpected");
    QDataStream in(head);
    qint32 n = 0;
    in >> n;
    // Stops at the first decode error. A negative count skips the loop, and the check below
    // catches it.
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        TTableField f;
        qint8 type = 0;
        qint32 length = 0, decimals = 0;
        in >> f.name >> type >> length >> decimals;
        f.type = char(type), f.length = length, f.decimals = decimals;
        fields_ << f;
    }
    in >> count_;
    // The payload must also be consumed exactly, so trailing bytes count as damage.
    if (in.status() != QDataStream::Ok || !in.atEnd() || n < 0)
        Failed("the reader sent a damaged description");
}

TIsolatedReader::~TIsolatedReader() { Stop(); }

// SIGKILL ends a running child, and waitpid reaps it so it does not stay a zombie. A child that
// already exited but was not yet reaped is reaped here as well.
void TIsolatedReader::Stop() {
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
    }
    if (pipe_ >= 0) ::close(pipe_);
    pipe_ = -1;
}

void TIsolatedReader::Failed(const QString& why) {
    Stop();
    throw ETableRead(QString("%1: %2").arg(what_, why));
}

// The silence limit applies to each wait for data, not to the whole read, so a slow but steady
// child never times out. A timeout throws through Failed. The function returns false at end of
// stream or on a read error.
bool TIsolatedReader::ReadAll(char* to, qint64 size) {
    while (size > 0) {
        pollfd p{pipe_, POLLIN, 0};
        const int ready = ::poll(&p, 1, silenceLimitMs_);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) Failed("the reader stopped answering");
        const ssize_t n = ::read(pipe_, to, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        to += n;
        size -= n;
    }
    return true;
}

QByteArray TIsolatedReader::ReadFrame(char& kind) {
    char head[kFrameHead];
    // When no head arrives, the child has ended or closed its end. It is reaped so HowItEnded can
    // say how it stopped.
    if (pipe_ < 0 || !ReadAll(head, kFrameHead)) {
        int status = 0;
        pid_t reaped = -1;
        while ((reaped = ::waitpid(child_, &status, 0)) < 0 && errno == EINTR) {
        }
        // child_ is cleared only when it was actually reaped. Otherwise Stop, called from Failed,
        // still kills it.
        if (reaped == child_) child_ = -1;
        Failed(HowItEnded(status));
    }
    const quint32 size = qFromLittleEndian<quint32>(head);
    // The length is checked before allocating, so a damaged length cannot request up to 4 GiB.
    if (size > quint32(kMaxFrame)) Failed("the reader sent a frame that is too large");
    kind = head[4];
    QByteArray payload(qsizetype(size), Qt::Uninitialized);
    if (!ReadAll(payload.data(), size)) Failed("the reader stopped in the middle of a record");
    if (kind == kError) {
        QString message;
        QDataStream in(payload);
        in >> message;
        Stop();
        // If the message itself does not decode, the source's name alone is reported.
        throw ETableRead(in.status() == QDataStream::Ok ? message : what_);
    }
    return payload;
}

bool TIsolatedReader::Next() {
    // After the end frame the pipe is closed, so later calls return false without reading.
    if (ended_) return false;
    char kind = 0;
    const QByteArray record = ReadFrame(kind);
    if (kind == kEnd) {
        ended_ = true;
        // The child has finished, so it is reaped here and child_ is cleared. Stop then only
        // closes the pipe and sends no kill.
        int status = 0;
        while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
        Stop();
        // After the end, IsNull reports true and Text returns empty for every field.
        nulls_.clear();
        texts_.clear();
        return false;
    }
    if (kind != kRecord) Failed("the reader sent something unexpected");
    QDataStream in(record);
    qint32 n = 0;
    in >> n;
    // Each record must have as many fields as the head announced.
    if (n != fields_.size()) Failed("the reader sent a damaged record");
    nulls_.clear();
    texts_.clear();
    for (qint32 i = 0; i < n; ++i) {
        bool null = false;
        QString text;
        in >> null >> text;
        nulls_ << null;
        texts_ << text;
    }
    if (in.status() != QDataStream::Ok || !in.atEnd()) Failed("the reader sent a damaged record");
    return true;
}
