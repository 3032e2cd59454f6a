#include "framework/sql/desktopjournal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/login/datamodulebase.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/reader.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"

namespace {

QString JournalMode(THdbc& db) {
    return SelectValue(db, QStringLiteral("PRAGMA journal_mode")).toString().toLower();
}

void AddLogLine(THdbc& db, const QString& text) {
    THstmt st(db);
    st.SetSQL(QStringLiteral(
        "insert into qxsyslog (lgdatetime, lguser, lgevent) values (:at, 'ADMIN', :text)"));
    st.ParamByName(QStringLiteral("at")) = QDateTime::currentDateTime();
    st.ParamByName(QStringLiteral("text")) = text;
    st.Execute();
}

int LinesWith(THdbc& db, const QString& text) {
    return SelectValue(db, QStringLiteral("select count(*) from qxsyslog where lgevent = :t"),
                       {{QStringLiteral("t"), text}})
        .toInt();
}

// A program's data module opens an area the way every program does.
class Module : public TDataModuleBase {};

}  // namespace

TEST(DesktopJournal, NewAndOlderAreasRunInTheWriteAheadLogWithFullSync) {
    TestDataArea area(Backend::Sqlite);
    {
        auto db = area.Connect();
        EXPECT_EQ(JournalMode(*db), "wal") << "a new area is made in the write-ahead log";
        // An area made before the change kept the rollback journal.
        db->ExecSQL(QStringLiteral("PRAGMA journal_mode=DELETE"));
        EXPECT_EQ(JournalMode(*db), "delete");
    }
    Module m;
    m.ConnectStringOverride = area.ConnectString();
    m.Open(QString(), QStringLiteral("F"), QStringLiteral("ADMIN"), area.AdminPassword());
    EXPECT_EQ(JournalMode(m.Hdbc1), "wal");
    EXPECT_EQ(SelectValue(m.Hdbc1, QStringLiteral("PRAGMA synchronous")).toInt(), 2)
        << "commits are synced (FULL)";
    auto other = area.Connect();
    EXPECT_EQ(JournalMode(*other), "wal") << "the mode is kept in the file";
}

TEST(DesktopJournal, AServerDatabaseIsLeftAsItIs) {
    TestDataArea area(Backend::Postgres);
    auto db = area.Connect();
    EXPECT_NO_THROW(UseDesktopJournal(*db));
}

TEST(DesktopJournal, ACommitSurvivesAKillOfTheWriter) {
    TestDataArea area(Backend::Sqlite);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        close(ready[0]);
        try {
            Module m;
            m.ConnectStringOverride = area.ConnectString();
            m.Open(QString(), QStringLiteral("F"), QStringLiteral("ADMIN"), area.AdminPassword());
            TTransaction t(m.Hdbc1);
            AddLogLine(m.Hdbc1, QStringLiteral("committed before the kill"));
            t.Commit();
            m.Hdbc1.StartTransact();
            AddLogLine(m.Hdbc1, QStringLiteral("never committed"));
            (void)!write(ready[1], "1", 1);
            pause();  // killed here, in the middle of its next transaction
        } catch (...) {
        }
        _exit(1);
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1) << "the writer did not get to its commit";
    close(ready[0]);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);

    auto db = area.Connect();
    EXPECT_EQ(LinesWith(*db, QStringLiteral("committed before the kill")), 1);
    EXPECT_EQ(LinesWith(*db, QStringLiteral("never committed")), 0);
    AddLogLine(*db, QStringLiteral("written after the kill"));  // the file is not left locked
    EXPECT_EQ(LinesWith(*db, QStringLiteral("written after the kill")), 1);
}

// A report or a move keeps a streaming read open for a long time; the help
// desk must go on saving calls meanwhile, and a second reader sees them.
TEST(DesktopJournal, TwoProgramsReadWhileAThirdWrites) {
    TestDataArea area(Backend::Sqlite);
    Module writer;
    writer.ConnectStringOverride = area.ConnectString();
    writer.Open(QString(), QStringLiteral("F"), QStringLiteral("ADMIN"), area.AdminPassword());
    for (int i = 0; i < 50; ++i) AddLogLine(writer.Hdbc1, QStringLiteral("line %1").arg(i));

    auto readerDb = area.Connect();
    TOEReader longRead(*readerDb);
    longRead.SetSQL(QStringLiteral("select lgevent from qxsyslog"));
    longRead.Open();
    ASSERT_TRUE(longRead.Streaming());
    ASSERT_TRUE(longRead.Next());  // holds its read open from here

    {
        TTransaction t(writer.Hdbc1);
        AddLogLine(writer.Hdbc1, QStringLiteral("saved during the read"));
        // In the rollback journal the commit waits for the reader to finish
        // and fails when the busy time-out runs out.
        EXPECT_NO_THROW(t.Commit());
    }

    auto second = area.Connect();
    EXPECT_EQ(LinesWith(*second, QStringLiteral("saved during the read")), 1);
    int rest = 1;
    while (longRead.Next()) ++rest;
    EXPECT_GE(rest, 50) << "the long read goes on to its end";
}
