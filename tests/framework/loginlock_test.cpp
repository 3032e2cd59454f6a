#include "framework/login/loginlock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "tests/support/backends.h"
#include "tests/support/odbcenv.h"
#include "tests/support/waiting.h"

namespace {

// Started with QX_LOCK_HOLDER set to a database kind, this program is a lock
// holder instead of a test run: it connects with QX_LOCK_HOLDER_DB, takes a
// login lock, writes the lock's entry on one line and waits to be
// killed. It dies with the test that started it.
[[maybe_unused]] const bool kLockHolder = [] {
    const QString kind = qEnvironmentVariable("QX_LOCK_HOLDER");
    if (kind.isEmpty()) return false;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    try {
        // Kept open until the end: a server lock ends with its connection.
        auto* db = new THdbc;
        db->ConnectString = qEnvironmentVariable("QX_LOCK_HOLDER_DB");
        db->Connect();
        std::printf("%s\n", qPrintable(TLoginLock::Take(*db, kind)));
    } catch (const std::exception& e) {
        std::printf("error: %s\n", e.what());
        std::fflush(stdout);
        _exit(1);
    }
    std::fflush(stdout);
    for (;;) pause();
}();

// Another program holding a login lock.
class LockHolder {
public:
    LockHolder(const QString& kind, const QString& connectString) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QX_LOCK_HOLDER"), kind);
        env.insert(QStringLiteral("QX_LOCK_HOLDER_DB"), connectString);
        process_.setProcessEnvironment(env);
        process_.setProgram(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
        process_.start();
        if (!process_.waitForStarted(30000)) return;
        while (!process_.canReadLine() && process_.waitForReadyRead(30000)) {
        }
        spec_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~LockHolder() { Kill(); }
    QString Spec() const { return spec_; }
    void Kill() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();  // SIGKILL: no chance to release anything
        process_.waitForFinished(30000);
    }

private:
    QProcess process_;
    QString spec_;
};

// Names handed out in this order; the last one repeats.
class PinnedNames {
public:
    explicit PinnedNames(std::vector<int> names) : names_(std::move(names)) {
        TLoginLock::SetNameSource([this] {
            const int n = names_[std::min(next_, names_.size() - 1)];
            ++next_;
            return n;
        });
    }
    ~PinnedNames() { TLoginLock::SetNameSource({}); }
    size_t Used() const { return next_; }

private:
    std::vector<int> names_;
    size_t next_ = 0;
};

bool Eventually(const std::function<bool()>& condition) { return WaitUntil(condition, 10000); }

// A lock file held by an open file of its own, as another program holds it.
class ForeignFileLock {
public:
    explicit ForeignFileLock(const QString& path) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        struct flock fl;
        std::memset(&fl, 0, sizeof fl);
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        locked_ = fd_ >= 0 && fcntl(fd_, F_OFD_SETLK, &fl) == 0;
    }
    ~ForeignFileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Locked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

int SelectInt(THdbc& db, const QString& sql) {
    THstmt s(db);
    s.SetSQL(sql);
    s.Execute();
    EXPECT_TRUE(s.Fetch());
    return s.Column(0).toInt();
}

// Takes the advisory lock of a login lock number on a connection of its own.
bool TakeAdvisory(THdbc& db, int number) {
    return SelectInt(db, QStringLiteral("select case when pg_try_advisory_lock(%1, %2) then 1 "
                                        "else 0 end")
                             .arg(TLoginLock::kAdvisoryClass)
                             .arg(number)) == 1;
}

QString Quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

TEST(LoginLockSpec, TellsWhatASpecificationStandsFor) {
    struct Case {
        const char* spec;
        bool postgres;
        TLockObject object;
    };
    const Case cases[] = {
        {"", false, TLockObject::None},
        {"   ", true, TLockObject::None},
        {"F", false, TLockObject::None},
        {"C", false, TLockObject::None},
        {"7", false, TLockObject::None},  // a letter alone
        {"F123", false, TLockObject::File},
        {" F123 ", false, TLockObject::File},
        {"F123", true, TLockObject::File},
        {"Fabc", false, TLockObject::Held},
        {"F../1", false, TLockObject::Held},
        {"F/etc/passwd", false, TLockObject::Held},
        {"F12 3", false, TLockObject::Held},
        {"f123", false, TLockObject::Held},
        {"C123", false, TLockObject::TempTable},
        {"C123", true, TLockObject::TempTable},
        {"C1;drop table qxusers", false, TLockObject::Held},
        {"Cabc", true, TLockObject::Held},
        {"X123", false, TLockObject::Held},
        {"123", false, TLockObject::Held},
        {"123", true, TLockObject::Advisory},
        {"0", true, TLockObject::Advisory},
        {"9999998", true, TLockObject::Advisory},
        {"2147483647", true, TLockObject::Advisory},
        {"2147483648", true, TLockObject::Held},  // no lock's key
        {"99999999999999999999", true, TLockObject::Held},
        {"12a", true, TLockObject::Held},
        {"-12", true, TLockObject::Held},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LockObjectOf(QString::fromLatin1(c.spec), c.postgres), c.object)
            << Quoted(c.spec).toStdString() << (c.postgres ? " on PostgreSQL" : "");
}

// A desktop data area in a folder of its own, so that names leading out of
// it stay inside the test's scratch folder.
class DesktopLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::PrepareOdbc();
        ASSERT_TRUE(QDir(scratch_.Dir()).mkpath(QStringLiteral("area")));
        area_ = scratch_.Dir() + QStringLiteral("/area");
        connectString_ = testenv::SqliteConnectString(area_ + QStringLiteral("/quenrix.db"));
        db_.ConnectString = connectString_;
        db_.Connect();
    }
    void TearDown() override { TLoginLock::Release(db_); }
    QString LockFile(const QString& name) const { return area_ + "/" + name + ".LCK"; }
    QStringList AreaFiles() const { return QDir(area_).entryList(QDir::Files, QDir::Name); }

    TestDatabase scratch_{Backend::Sqlite};
    QString area_;
    QString connectString_;
    THdbc db_;
};

TEST_F(DesktopLockTest, EntriesWithoutAHeldFile) {
    // Decoys where names that are not digits would lead.
    QFile decoy(scratch_.Dir() + QStringLiteral("/x.LCK"));
    ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
    decoy.close();
    QFile letters(LockFile(QStringLiteral("abc")));
    ASSERT_TRUE(letters.open(QIODevice::WriteOnly));
    letters.close();
    const QStringList before = AreaFiles();

    struct Case {
        const char* spec;
        bool free;
    };
    const Case cases[] = {
        {"", true},
        {"F", true},
        {"C", true},
        {"7", true},
        {"F4242", true},  // no such file
        {"  F4243  ", true},
        {"C123", true},  // the server's temporary table does not exist here
        {"Fabc", false},
        {"F../x", false},
        {"F12a", false},
        {"X123", false},
        {"123", false},  // a server kind's name: held unless the server can tell
        {"C1;drop table qxusers", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoginLockIsFree(QString::fromLatin1(c.spec), false, db_), c.free)
            << Quoted(c.spec).toStdString();
        EXPECT_EQ(LoginLockIsFree(QString::fromLatin1(c.spec), true, db_), c.free)
            << Quoted(c.spec).toStdString() << " closing the own lock first";
    }
    EXPECT_TRUE(QFile::exists(decoy.fileName()));
    EXPECT_EQ(AreaFiles(), before) << "no file was made or removed";
}

TEST_F(DesktopLockTest, LeftOverFileIsFreeAndRemovedButAHeldOneIsKept) {
    QFile stale(LockFile(QStringLiteral("555")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EXPECT_TRUE(LoginLockIsFree(QStringLiteral("F555"), false, db_));
    EXPECT_FALSE(QFile::exists(stale.fileName())) << "a file nobody holds is left over";

    ForeignFileLock other(LockFile(QStringLiteral("556")));
    ASSERT_TRUE(other.Locked());
    EXPECT_FALSE(LoginLockIsFree(QStringLiteral("F556"), false, db_));
    EXPECT_FALSE(LoginLockIsFree(QStringLiteral("F556"), true, db_)) << "not our own lock";
    EXPECT_TRUE(QFile::exists(LockFile(QStringLiteral("556"))));
}

TEST_F(DesktopLockTest, KindsWithoutALockObjectKeepTheNameOnly) {
    for (const QString kind : {"C2", "C3", "C5"}) {
        const QString spec = TLoginLock::Take(db_, kind);
        EXPECT_TRUE(QRegularExpression("^\\d{1,7}$").match(spec).hasMatch()) << spec.toStdString();
        EXPECT_TRUE(TLoginLock::Held());
        EXPECT_EQ(TLoginLock::OwnSpec(), spec);
        EXPECT_TRUE(AreaFiles().filter(".LCK").isEmpty());
        TLoginLock::Release(db_);
        EXPECT_FALSE(TLoginLock::Held());
    }
}

TEST_F(DesktopLockTest, NoLockFileCanBeMade) {
    // The database's folder is gone while the connection keeps its file open.
    const QString gone = scratch_.Dir() + QStringLiteral("/gone");
    ASSERT_TRUE(QDir().mkpath(gone));
    THdbc db;
    db.ConnectString = testenv::SqliteConnectString(gone + QStringLiteral("/quenrix.db"));
    db.Connect();
    db.ExecSQL(QStringLiteral("create table t (a int)"));
    ASSERT_TRUE(QDir(gone).removeRecursively());
    EXPECT_THROW(TLoginLock::Take(db, QStringLiteral("F")), std::runtime_error);
    EXPECT_FALSE(TLoginLock::Held());
    EXPECT_TRUE(LoginLockIsFree(QStringLiteral("F1"), false, db));
}

// The same behaviour on both kinds of lock: files on the desktop database,
// advisory locks on the server.
class LoginLockTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { db_ = database_.Connect(); }
    void TearDown() override { TLoginLock::Release(*db_); }
    bool Desktop() const { return GetParam() == Backend::Sqlite; }
    QString Kind() const { return KindOf(GetParam()); }
    // The file of a desktop lock; empty for the server.
    QString FileOf(const QString& spec) const {
        return Desktop() ? database_.Dir() + "/" + spec.mid(1) + ".LCK" : QString();
    }
    QString Named(int n) const { return (Desktop() ? "F" : "") + QString::number(n); }

    TestDatabase database_{GetParam()};
    std::unique_ptr<THdbc> db_;
};

TEST_P(LoginLockTest, TakeAndReleaseTheOwnLock) {
    EXPECT_FALSE(TLoginLock::Held());
    const QString spec = TLoginLock::Take(*db_, Kind());
    const QRegularExpression form(Desktop() ? "^F\\d{1,7}$" : "^\\d{1,7}$");
    EXPECT_TRUE(form.match(spec).hasMatch()) << spec.toStdString();
    EXPECT_TRUE(TLoginLock::Held());
    EXPECT_EQ(TLoginLock::OwnSpec(), spec);
    if (Desktop()) {
        EXPECT_TRUE(QFile::exists(FileOf(spec)));
    }

    auto other = database_.Connect();
    EXPECT_FALSE(LoginLockIsFree(spec, false, *db_));
    EXPECT_FALSE(LoginLockIsFree(spec, false, *other));
    EXPECT_FALSE(LoginLockIsFree(" " + spec + " ", false, *other));
    if (Desktop()) {
        EXPECT_TRUE(QFile::exists(FileOf(spec))) << "testing removed a held lock";
    } else {
        EXPECT_FALSE(TakeAdvisory(*other, spec.toInt()));
    }

    TLoginLock::Release(*db_);
    EXPECT_FALSE(TLoginLock::Held());
    EXPECT_EQ(TLoginLock::OwnSpec(), QString());
    if (Desktop()) {
        EXPECT_FALSE(QFile::exists(FileOf(spec)));
    }
    EXPECT_TRUE(LoginLockIsFree(spec, false, *other));
    EXPECT_TRUE(LoginLockIsFree(spec, false, *db_));
    TLoginLock::Release(*db_);  // nothing held: nothing happens

    // Taken again, and given up by the test that closes the own lock first,
    // as the program does when its user logs out.
    const QString again = TLoginLock::Take(*db_, Kind());
    EXPECT_FALSE(LoginLockIsFree(again, false, *db_));
    EXPECT_TRUE(LoginLockIsFree(again, true, *db_));
    EXPECT_FALSE(TLoginLock::Held());
    if (Desktop()) {
        EXPECT_FALSE(QFile::exists(FileOf(again)));
    } else {
        EXPECT_TRUE(TakeAdvisory(*other, again.toInt())) << "still locked";
    }
}

TEST_P(LoginLockTest, StoredWithTheUser) {
    db_->ExecSQL("create table qxusers (code varchar(10), lckfile varchar(20))");
    db_->ExecSQL("insert into qxusers (code, lckfile) values ('ADMIN', ''), ('O''NEIL', '')");
    const QString spec = TLoginLock::Take(*db_, Kind());
    StoreLockSpec(*db_, "O'NEIL", spec);
    THstmt s(*db_);
    s.SetSQL("select code, lckfile from qxusers order by code");
    s.Execute();
    QStringList rows;
    while (s.Fetch()) rows << s.Column(0).toString() + "=" + s.Column(1).toString().trimmed();
    EXPECT_EQ(rows, QStringList({"ADMIN=", "O'NEIL=" + spec}));
    StoreLockSpec(*db_, "O'NEIL", QString());
    EXPECT_EQ(SelectInt(*db_, "select count(*) from qxusers where lckfile <> ''"), 0);
}

TEST_P(LoginLockTest, NamesAlreadyHeldArePassedOver) {
    // Held by someone else: a file open elsewhere, or the advisory lock of
    // another session.
    auto other = database_.Connect();
    std::unique_ptr<ForeignFileLock> foreign;
    if (Desktop()) {
        foreign = std::make_unique<ForeignFileLock>(FileOf("F4800"));
        ASSERT_TRUE(foreign->Locked());
    } else {
        ASSERT_TRUE(TakeAdvisory(*other, 4800));
    }
    {
        PinnedNames names({4800, 4711});
        EXPECT_EQ(TLoginLock::Take(*db_, Kind()), Named(4711));
        EXPECT_EQ(names.Used(), 2u);
    }
    // A second lock of this program, on the same connection: the names this
    // program holds are passed over too.
    TLoginLock second;
    {
        PinnedNames names({4711, 4800, 4712});
        EXPECT_EQ(second.TakeLock(*db_, Kind()), Named(4712));
    }
    EXPECT_EQ(TLoginLock::OwnSpec(), Named(4711));
    for (const QString& spec : {Named(4711), Named(4712), Named(4800)})
        EXPECT_FALSE(LoginLockIsFree(spec, false, *db_)) << spec.toStdString();
    for (const QString& spec : {Named(4711), Named(4712)})
        EXPECT_FALSE(LoginLockIsFree(spec, false, *other)) << spec.toStdString();
    // Closing the own lock first leaves the program's other lock alone.
    EXPECT_FALSE(LoginLockIsFree(Named(4712), true, *db_));
    EXPECT_TRUE(second.IsHeld());
    EXPECT_TRUE(TLoginLock::Held());

    // Only held names: Take gives up instead of trying for ever.
    TLoginLock third;
    {
        PinnedNames names({4800});
        EXPECT_THROW(third.TakeLock(*db_, Kind()), std::runtime_error);
    }
    EXPECT_FALSE(third.IsHeld());
    second.ReleaseLock(*db_);
    EXPECT_TRUE(LoginLockIsFree(Named(4712), false, *other));
}

TEST_P(LoginLockTest, AnotherProgramHoldsTheLockUntilItDies) {
    LockHolder holder(Kind(), database_.ConnectString());
    const QString spec = holder.Spec();
    ASSERT_FALSE(spec.isEmpty());
    ASSERT_FALSE(spec.startsWith("error")) << spec.toStdString();
    EXPECT_NE(spec, TLoginLock::OwnSpec());

    EXPECT_FALSE(LoginLockIsFree(spec, false, *db_));
    EXPECT_FALSE(LoginLockIsFree(spec, true, *db_)) << "another program's lock is not ours";
    EXPECT_FALSE(LoginLockIsFree(spec, false, *db_)) << "the test broke the lock";
    if (Desktop()) {
        EXPECT_TRUE(QFile::exists(FileOf(spec))) << "testing removed a held lock";
    }

    holder.Kill();
    // The system frees the lock with the process (the server within moments).
    EXPECT_TRUE(Eventually([&] { return LoginLockIsFree(spec, false, *db_); }));
    if (Desktop()) {
        EXPECT_FALSE(QFile::exists(FileOf(spec))) << "the left-over file stays";
    }
}

// Testing a free lock leaves it free for its user, however the test's
// clean-up goes: the server's session here cannot unlock anything.
TEST_P(LoginLockTest, TestingAFreeLockLeavesItToItsUser) {
    const QString spec = Named(4900);
    if (Desktop()) {
        QFile stale(FileOf(spec));  // left over by a program that ended
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    } else {
        // Found before the system's function on this session's path.
        db_->ExecSQL("create schema refusing");
        db_->ExecSQL(
            "create function refusing.pg_advisory_unlock(integer, integer) returns boolean "
            "language plpgsql as $$ begin raise exception 'unlock refused'; end $$");
        db_->ExecSQL("set search_path = refusing, public, pg_catalog");
        EXPECT_THROW(db_->ExecSQL("select pg_advisory_unlock(1, 1)"), std::exception);
    }
    EXPECT_TRUE(LoginLockIsFree(spec, false, *db_));
    EXPECT_TRUE(LoginLockIsFree(spec, false, *db_)) << "the first test kept the lock";

    // The user logs in on another connection and takes that name.
    auto user = database_.Connect();
    if (Desktop()) {
        ForeignFileLock login(FileOf(spec));
        EXPECT_TRUE(login.Locked());
    } else {
        EXPECT_TRUE(TakeAdvisory(*user, 4900)) << "the tester kept the user's lock";
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LoginLockTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
