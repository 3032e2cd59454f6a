// A reader run in a child process: records come through unchanged, and a
// child that crashes, is killed, exits, throws or goes silent gives
// ETableRead while this process carries on, leaving no child behind.
#include "platform/dbf/isolatedreader.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <functional>

#include "tests/platform/tablerows.h"

namespace {

// Records made up on the spot; `onRecord` runs before each one is given.
class TMadeUpReader : public TTableReader {
public:
    TMadeUpReader(qint64 count, std::function<void(qint64)> onRecord = {})
        : count_(count), onRecord_(std::move(onRecord)) {}
    QList<TTableField> Fields() const override {
        return {{"ID", 'I', 4}, {"NAME", 'C', 20}, {"AMOUNT", 'N', 10, 2}};
    }
    qint64 RecordCount() const override { return count_; }
    bool Next() override {
        if (++at_ >= count_) return false;
        if (onRecord_) onRecord_(at_);
        return true;
    }
    bool IsNull(int field) const override { return field == 2 && at_ % 2 == 1; }
    QString Text(int field) const override {
        if (field == 0) return QString::number(at_);
        if (field == 1) return at_ == 2 ? QString(300000, u'é') : u"Zoë №%1"_qs.arg(at_);
        return IsNull(field) ? QString() : "12.50";
    }

private:
    qint64 count_;
    std::function<void(qint64)> onRecord_;
    qint64 at_ = -1;
};

// A static object of this process: were its destructor run in a child (by
// a library calling exit()), it would leave a file behind.
struct TExitMark {
    pid_t owner = getpid();
    QString path = QDir::temp().filePath(QString("isolatedreader-mark-%1").arg(getpid()));
    ~TExitMark() {
        if (getpid() != owner) QFile(path).open(QIODevice::WriteOnly);
    }
};

bool NoChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

TEST(IsolatedReader, GivesTheRecordsOfTheReaderInTheChild) {
    TMadeUpReader direct(4);
    const QStringList want = Rows(direct);
    {
        TIsolatedReader r([] { return std::make_unique<TMadeUpReader>(4); }, "made up");
        EXPECT_EQ(r.RecordCount(), 4);
        ASSERT_EQ(r.FieldCount(), 3);
        EXPECT_EQ(r.Fields()[2].name, "AMOUNT");
        EXPECT_EQ(r.Fields()[2].type, 'N');
        EXPECT_EQ(r.Fields()[2].length, 10);
        EXPECT_EQ(r.Fields()[2].decimals, 2);
        EXPECT_EQ(Rows(r), want);  // a 300,000-character text among them
        EXPECT_FALSE(r.Next());
    }
    EXPECT_TRUE(NoChildLeft());

    // Left half way through a long table: the child is ended, not waited for.
    {
        TIsolatedReader r([] { return std::make_unique<TMadeUpReader>(1000000); }, "made up");
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(r.Next());
    }
    EXPECT_TRUE(NoChildLeft());
}

TEST(IsolatedReader, FailuresInTheChildBecomeTableReadErrors) {
    struct Case {
        const char* what;
        TIsolatedReader::Factory factory;
        int recordsFirst;
        QString message;
    } cases[] = {
        {"crash at once",
         [] {
             // Dies by the signal, as it does without the sanitizers (whose
             // own handler would report and exit).
             signal(SIGSEGV, SIG_DFL);
             raise(SIGSEGV);
             return std::make_unique<TMadeUpReader>(3);
         },
         0, "t.mdb: the reader stopped on signal 11 (Segmentation fault)"},
        {"abort on the third record",
         [] {
             return std::make_unique<TMadeUpReader>(5, [](qint64 n) {
                 if (n == 2) abort();
             });
         },
         2, "t.mdb: the reader stopped on signal 6 (Aborted)"},
        {"a library that exits",
         [] {
             return std::make_unique<TMadeUpReader>(5, [](qint64 n) {
                 if (n == 1) exit(1);
             });
         },
         1, "t.mdb: the reader stopped with exit code 1"},
        {"killed",
         [] {
             kill(getpid(), SIGKILL);
             return std::make_unique<TMadeUpReader>(3);
         },
         0, "t.mdb: the reader stopped on signal 9 (Killed)"},
        {"its own error",
         []() -> std::unique_ptr<TTableReader> {
             throw ETableRead("t.mdb: the catalogue is damaged");
         },
         0, "t.mdb: the catalogue is damaged"},
        {"another exception",
         [] {
             return std::make_unique<TMadeUpReader>(5, [](qint64 n) {
                 if (n == 3) throw std::runtime_error("out of luck");
             });
         },
         3, "t.mdb: out of luck"},
        {"silence",
         [] {
             return std::make_unique<TMadeUpReader>(5, [](qint64 n) {
                 if (n == 1) sleep(30);
             });
         },
         1, "t.mdb: the reader stopped answering"},
    };
    static TExitMark mark;
    for (const Case& c : cases) {
        int records = 0;
        QString message;
        try {
            TIsolatedReader r(c.factory, "t.mdb", 300);
            while (r.Next()) ++records;
        } catch (const ETableRead& e) {
            message = e.Message();
        }
        EXPECT_EQ(records, c.recordsFirst) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_TRUE(NoChildLeft()) << c.what;
        EXPECT_FALSE(QFile::exists(mark.path))
            << c.what << ": this process's exit ran in the child";
        QFile::remove(mark.path);
    }
}

}  // namespace
