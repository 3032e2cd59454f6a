/*
 * Tests that TCheckIndex compares the indexes the data dictionary defines with those in a SQLite
 * data area, and rebuilds only the missing ones. The fixture gives each test a fresh data area and
 * loads the dictionary from it. It points the checker at the area's connect string and records
 * every status text the checker shows, while a scripted answerer collects any message boxes. Tests
 * damage the file with plain SQL, run the check, then compare the indexes read back through the
 * schema reader with a snapshot taken before the damage. The last test covers failures before any
 * work starts: no connection, or no dictionary.
 */
#include "framework/login/widgets/checkindex.h"

#include <gtest/gtest.h>

#include <QMap>
#include <string>
#include <vector>

#include "framework/schema/dictionary.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/schema.h"
#include "platform/ui/messages.h"
#include "tests/support/dataarea.h"

namespace {

// Every index of the database file: lower-case name -> unique.
QMap<QString, bool> FileIndexes(THdbc& db) {
    // Keys are lower-cased so names from the dictionary and from the file compare regardless of
    // case; insert overwrites, so a name seen twice keeps the flag of the later table.
    QMap<QString, bool> out;
    TOESchema schema(db);
    for (const QString& table : schema.Tables())
        for (const TSchemaIndex& i : schema.Indexes(table)) out.insert(i.name.toLower(), i.unique);
    return out;
}

// Printable form for comparisons: "name" or "name unique", in name order.
std::vector<std::string> Listed(const QMap<QString, bool>& indexes) {
    std::vector<std::string> out;
    for (auto it = indexes.begin(); it != indexes.end(); ++it)
        out.push_back((it.key() + (it.value() ? " unique" : "")).toStdString());
    return out;
}

// The name of the index in a table's dictionary slot.
QString IndexName(const TDictionary& dict, const QString& table, int slot) {
    for (const TDictIndex& i : dict.Indexes(table))
        if (i.slot == slot) return i.name.toLower();
    // ADD_FAILURE rather than an ASSERT because the helper returns a value; the empty name it
    // hands back then fails the caller's lookups as well.
    ADD_FAILURE() << "no slot " << slot << " in " << table.toStdString();
    return QString();
}

class CheckIndexTest : public ::testing::Test {
protected:
    // The order matters: the dictionary is loaded through the test's own connection, while the
    // checker gets only the connect string and opens its own connection in Hdbc1.
    void SetUp() override {
        db_ = area_.Connect();
        dict_ = TDictionary::LoadFromDatabase(*db_);
        check_.ConnectString = area_.ConnectString();
        check_.ShowStatus = [this](const QString& text) { statuses_ << text; };
    }
    void Run() {
        // An empty data source with ConnectString set makes the check connect through the connect
        // string, the same path the "no dictionary" case below relies on.
        check_.CheckIndex(QString(), QStringLiteral("ADMIN"), area_.AdminPassword());
        // The checker must close its own connection after a run, whether or not it found work to
        // do.
        EXPECT_FALSE(check_.Hdbc1.Connected());
    }
    // Every index the dictionary defines is in the file, unique exactly where
    // the dictionary says so.
    void ExpectDictionaryIndexes(const QMap<QString, bool>& file) {
        for (const TDictTable& t : dict_.Tables())
            for (const TDictIndex& i : dict_.Indexes(t.code)) {
                const QString name = i.name.toLower();
                // An ASSERT inside a void helper returns from the helper only, so the test stops
                // comparing at the first missing index but still runs its own remaining checks.
                ASSERT_TRUE(file.contains(name)) << name.toStdString() << " is missing";
                EXPECT_EQ(file.value(name), i.unique) << name.toStdString();
            }
    }

    // Declared first so the data area exists before the connection and dictionary that SetUp
    // derives from it.
    TestDataArea area_{Backend::Sqlite};
    std::unique_ptr<THdbc> db_;
    TDictionary dict_;
    TCheckIndex check_;
    QStringList statuses_;
    ui::ScriptedAnswerer answers_;
};

TEST_F(CheckIndexTest, CompleteDataAreaIsLeftUntouched) {
    const QMap<QString, bool> before = FileIndexes(*db_);
    // Precondition: a fresh data area is already complete, so an untouched file after the run
    // really means the check found nothing to do.
    ExpectDictionaryIndexes(before);
    Run();
    EXPECT_EQ(statuses_, QStringList());
    EXPECT_EQ(answers_.Count(), 0) << answers_.Texts().join("\n").toStdString();
    EXPECT_EQ(Listed(FileIndexes(*db_)), Listed(before));
}

TEST_F(CheckIndexTest, MissingIndexesAreBuiltAgain) {
    const QMap<QString, bool> complete = FileIndexes(*db_);
    // A slot after a row of empty ones, the last of the sixteen.
    db_->ExecSQL(
        "update qxddtabl set indtag16 = 'SNAME', nametag16 = 'BYNAME' where code = 'QXUSERS'");
    // Reloaded so the index just put in slot 16 is part of what the check expects; the test later
    // expects it in the file as qxusersbyname.
    dict_ = TDictionary::LoadFromDatabase(*db_);
    const QStringList dropped = {
        IndexName(dict_, "QXCALLS", 1),   // the unique key
        IndexName(dict_, "QXCALLS", 7),   // the last of seven
        IndexName(dict_, "QXSYSLOG", 2),  // a table with no key, slots 2 and 3
        IndexName(dict_, "QXSYSLOG", 3), IndexName(dict_, "QXDDFLDS", 1),  // the dictionary's own
        IndexName(dict_, "QXDDFLDS", 2), IndexName(dict_, "QXSYSPER", 1),
    };
    for (const QString& name : dropped) db_->ExecSQL("drop index " + name);
    // A table that is missing altogether is not this check's business.
    db_->ExecSQL("drop table qxbkmark");
    // Confirms the drops took effect, so a pass cannot come from indexes that were never gone.
    for (const QString& name : dropped) ASSERT_FALSE(FileIndexes(*db_).contains(name));

    Run();
    // One status for the whole rebuild, even though four tables lost indexes.
    EXPECT_EQ(statuses_, QStringList{TCheckIndex::kReindexing}) << "shown once";
    EXPECT_EQ(answers_.Count(), 0) << answers_.Texts().join("\n").toStdString();

    // Expected result: the complete snapshot, less every index of the dropped table, plus the new
    // non-unique one from slot 16.
    QMap<QString, bool> expected = complete;
    for (const QString& name : complete.keys())
        if (name.startsWith("qxbkmark")) expected.remove(name);
    expected.insert("qxusersbyname", false);
    const QMap<QString, bool> after = FileIndexes(*db_);
    EXPECT_EQ(Listed(after), Listed(expected));
    for (const QString& name : dropped) EXPECT_TRUE(after.contains(name)) << name.toStdString();
    // The rebuilt indexes keep their kind: slot 1 of QXCALLS comes back unique, slot 7 does not.
    EXPECT_TRUE(after.value(IndexName(dict_, "QXCALLS", 1)));
    EXPECT_FALSE(after.value(IndexName(dict_, "QXCALLS", 7)));

    // A second run finds nothing to do.
    statuses_.clear();
    Run();
    EXPECT_EQ(statuses_, QStringList());
    EXPECT_EQ(Listed(FileIndexes(*db_)), Listed(after));
}

TEST_F(CheckIndexTest, TableThatCannotBeIndexedIsReportedAndTheOthersAreBuilt) {
    const QString usersKey = IndexName(dict_, "QXUSERS", 1);
    const QString callsStatus = IndexName(dict_, "QXCALLS", 2);
    const QString outmesKey = IndexName(dict_, "QXOUTMES", 1);
    for (const QString& name : {usersKey, callsStatus, outmesKey})
        db_->ExecSQL("drop index " + name);
    // Two users with the same code: the unique key cannot be built.
    db_->ExecSQL("insert into qxusers select * from qxusers where code = 'ADMIN'");

    Run();
    EXPECT_EQ(statuses_, QStringList{TCheckIndex::kReindexing});
    // Exactly one error is reported; its text starts with the table code and mentions uniqueness.
    ASSERT_EQ(answers_.Count(), 1) << answers_.Texts().join("\n").toStdString();
    EXPECT_EQ(answers_.Records()[0].kind, ui::Kind::Error);
    EXPECT_TRUE(answers_.Records()[0].text.startsWith("QXUSERS "))
        << answers_.Texts()[0].toStdString();
    EXPECT_TRUE(answers_.Records()[0].text.contains("unique", Qt::CaseInsensitive))
        << answers_.Texts()[0].toStdString();

    const QMap<QString, bool> after = FileIndexes(*db_);
    // The index that could not be built is absent, and the failure does not stop the rebuild of
    // the other two tables.
    EXPECT_FALSE(after.contains(usersKey));
    EXPECT_TRUE(after.contains(callsStatus));
    // The default of false makes a missing index fail here, as a non-unique one would.
    EXPECT_TRUE(after.value(outmesKey, false));
}

TEST(CheckIndex, NoConnectionOrNoDictionaryPassesTheErrorOn) {
    // A TestDatabase rather than a TestDataArea, so a connection succeeds but the dictionary
    // lookup fails.
    TestDatabase empty(Backend::Sqlite);  // connects, but holds no dictionary
    struct Case {
        const char* what;
        QString dataSource;
        QString connectString;
    };
    const Case cases[] = {
        {"unknown data source", "NoSuchDataSource", QString()},
        {"no dictionary", QString(), empty.ConnectString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::ScriptedAnswerer answers;
        TCheckIndex check;
        QStringList statuses;
        check.ShowStatus = [&](const QString& text) { statuses << text; };
        check.ConnectString = c.connectString;
        // In both cases the error reaches the caller as EOdbcError; the connection is still
        // closed, and no status or message is shown first.
        EXPECT_THROW(check.CheckIndex(c.dataSource, "ADMIN", "secret"), EOdbcError);
        EXPECT_FALSE(check.Hdbc1.Connected());
        EXPECT_EQ(statuses, QStringList());
        EXPECT_EQ(answers.Count(), 0);
    }
}

}  // namespace
