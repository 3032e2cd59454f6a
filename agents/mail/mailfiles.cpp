#include "agents/mail/mailfiles.h"

#include <fcntl.h>
#include <linux/aio_abi.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "agents/mail/mailerror.h"

namespace quenmail {

namespace {

constexpr int kNameBytes = 255;  // longest file name the file system takes
constexpr int kMaxTries = 10000;
constexpr int kPending = -1;  // a file's flush result before it is known

bool IsUnwanted(QChar c) {
    switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_NotAssigned:
            return true;
        default:
            return false;
    }
}

QString WithoutUnwanted(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            const char32_t ucs = QChar::surrogateToUcs4(c, s.at(i + 1));
            const QChar::Category cat = QChar::category(ucs);
            if (cat != QChar::Other_Format && cat != QChar::Other_NotAssigned &&
                cat != QChar::Other_PrivateUse) {
                out += c;
                out += s.at(i + 1);
            }
            ++i;
            continue;
        }
        if (c.isSurrogate() || IsUnwanted(c)) continue;
        out += c;
    }
    return out;
}

// Cuts a text to at most `chars` characters and `bytes` UTF-8 bytes without
// splitting a character.
QString CutTo(const QString& s, int chars, int bytes) {
    QString out;
    int used = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        QString one(s.at(i));
        if (s.at(i).isHighSurrogate() && i + 1 < s.size()) one += s.at(++i);
        const int b = int(one.toUtf8().size());
        if (out.size() + one.size() > chars || used + b > bytes) break;
        out += one;
        used += b;
    }
    return out;
}

// stem + suffix + extension, shortened in the stem to fit the limits.
QString Fitted(const QString& name, const QString& suffix, int maxChars) {
    QString stem = name;
    QString ext;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && name.size() - dot <= 17) {
        stem = name.left(dot);
        ext = name.mid(dot);
    }
    const int tailChars = int(suffix.size() + ext.size());
    const int tailBytes = int((suffix + ext).toUtf8().size());
    if (tailChars >= maxChars || tailBytes >= kNameBytes) {
        // Only the extension is in the way: give it up.
        ext.clear();
        return CutTo(stem, maxChars - int(suffix.size()),
                     kNameBytes - int(suffix.toUtf8().size())) +
               suffix;
    }
    return CutTo(stem, maxChars - tailChars, kNameBytes - tailBytes) + suffix + ext;
}

QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The program's context for the kernel's asynchronous requests, made at its
// first use and kept: tearing one down waits on the kernel for tens of
// milliseconds. Unusable after a failure it cannot account for.
class TFlushContext {
public:
    static constexpr long kSlots = 256;

    static TFlushContext& Program() {
        static TFlushContext context;
        return context;
    }
    // Flushes the open files whose result is kPending side by side; each
    // result becomes 0 or the file's errno. Files not taken stay pending.
    void Flush(const std::vector<int>& fds, std::vector<int>& results) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!usable_) return;
        std::vector<size_t> waiting;
        for (size_t i = 0; i < fds.size(); ++i)
            if (results[i] == kPending) waiting.push_back(i);
        for (size_t at = 0; usable_ && at < waiting.size(); at += size_t(kSlots))
            FlushSome(fds, results,
                      std::vector<size_t>(
                          waiting.begin() + long(at),
                          waiting.begin() + long(std::min(waiting.size(), at + size_t(kSlots)))));
    }

private:
    TFlushContext() { usable_ = ::syscall(SYS_io_setup, kSlots, &id_) == 0; }

    void FlushSome(const std::vector<int>& fds, std::vector<int>& results,
                   const std::vector<size_t>& which) {
        std::vector<iocb> requests(which.size());
        std::vector<iocb*> pointers;
        for (size_t k = 0; k < which.size(); ++k) {
            iocb& r = requests[k];
            r = iocb{};
            r.aio_data = which[k];
            r.aio_lio_opcode = IOCB_CMD_FSYNC;
            r.aio_fildes = std::uint32_t(fds[which[k]]);
            pointers.push_back(&r);
        }
        const long taken = ::syscall(SYS_io_submit, id_, long(pointers.size()), pointers.data());
        if (taken < 0) return;  // none taken: flushed one by one
        std::vector<io_event> events(size_t(std::max(taken, 1L)));
        long done = 0;
        while (done < taken) {
            const long n =
                ::syscall(SYS_io_getevents, id_, 1L, taken - done, events.data(), nullptr);
            if (n < 0) {
                if (errno == EINTR) continue;
                // Requests may still run: this context is not used again.
                usable_ = false;
                return;
            }
            for (long k = 0; k < n; ++k) {
                const io_event& e = events[size_t(k)];
                results[size_t(e.data)] = e.res < 0 ? int(-e.res) : 0;
            }
            done += n;
        }
    }

    std::mutex mutex_;
    aio_context_t id_ = 0;
    bool usable_ = false;
};

}  // namespace

QString SafeFileName(const QString& given, const QString& mimeType) {
    QString name = given;
    const qsizetype cut =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0) name = name.mid(cut + 1);
    name = WithoutUnwanted(name).trimmed();
    // A name made only of dots means "this folder" or "the one above".
    static const QRegularExpression dots(QStringLiteral("^\\.+$"));
    if (name.isEmpty() || dots.match(name).hasMatch()) {
        name = QStringLiteral("attachment");
        const QString suffix = QMimeDatabase().mimeTypeForName(mimeType).preferredSuffix();
        if (!suffix.isEmpty()) name += QLatin1Char('.') + suffix;
    }
    return name;
}

bool LooksLikeCallText(const QString& name) {
    static const QRegularExpression form(QStringLiteral("^[0-9]+\\.htm$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form.match(name).hasMatch();
}

TWrittenFile WriteNewFile(const QString& dir, const QString& wanted, const QByteArray& data,
                          bool avoidCallTextNames, int firstSuffix, TFlush flush) {
    QString base = dir;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/'))) base.chop(1);
    if (base.isEmpty()) throw EMailError(QStringLiteral("no attachment directory is set"));
    const QString prefix = base + QLatin1Char('/');
    const int maxChars = kMaxStoredPath - int(prefix.size());
    if (maxChars < 16)
        throw EMailError(QStringLiteral("the attachment directory path is too long"));
    for (int n = std::max(firstSuffix, 0); n < kMaxTries; ++n) {
        const QString name =
            Fitted(wanted, n == 0 ? QString() : QStringLiteral("_%1").arg(n), maxChars);
        if (avoidCallTextNames && LooksLikeCallText(name)) continue;
        const QString path = prefix + name;
        const QByteArray native = QFile::encodeName(path);
        const int fd =
            ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw EMailError(QStringLiteral("cannot create %1: %2").arg(path, ErrnoText()));
        }
        qsizetype done = 0;
        bool ok = true;
        while (done < data.size()) {
            const ssize_t w = ::write(fd, data.constData() + done, size_t(data.size() - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            done += w;
        }
        if (ok && flush == TFlush::Now && ::fsync(fd) != 0) ok = false;
        const QString why = ok ? QString() : ErrnoText();
        if (::close(fd) != 0 && ok) ok = false;
        if (!ok) {
            ::unlink(native.constData());
            throw EMailError(
                QStringLiteral("cannot write %1: %2").arg(path, why.isEmpty() ? ErrnoText() : why));
        }
        return {path, name, n};
    }
    throw EMailError(QStringLiteral("no free file name for %1 in %2").arg(wanted, base));
}

void SyncFiles(const QStringList& paths, const QString& dir) {
    // All writes are started first, so that the disk takes them together.
    std::vector<int> fds;
    fds.reserve(size_t(paths.size()) + 1);
    // kPending, else 0 or an errno.
    std::vector<int> results;
    results.reserve(size_t(paths.size()) + 1);
    auto closeAll = [&] {
        for (const int fd : fds)
            if (fd >= 0) ::close(fd);
    };
    for (const QString& path : paths) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        results.push_back(fd >= 0 ? kPending : errno);
        if (fd >= 0) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        fds.push_back(fd);
    }
    if (!dir.isEmpty()) {
        fds.push_back(
            ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        results.push_back(fds.back() >= 0 ? kPending : errno);
    }
    // Then every flush at once, so that the disk empties its cache once for
    // the lot; one by one where that cannot be.
    TFlushContext::Program().Flush(fds, results);
    for (size_t i = 0; i < fds.size(); ++i) {
        int& result = results[i];
        if (result == kPending) result = ::fsync(fds[i]) == 0 ? 0 : errno;
        // The directory's entries are flushed where its file system can.
        if (result == 0 || qsizetype(i) >= paths.size()) continue;
        const QString why = QString::fromLocal8Bit(std::strerror(result));
        closeAll();
        throw EMailError(QStringLiteral("cannot write %1: %2").arg(paths[qsizetype(i)], why));
    }
    closeAll();
}

}  // namespace quenmail
