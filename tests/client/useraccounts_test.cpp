// The rules of support users, groups and rights on real data areas of each
// kind: password digests and the password boxes, who may change an
// administrator, the delete guards, rights granted and revoked with their
// audit lines, memberships of new users, and deletes that take what hangs on
// a user or a group.
#include "client/users/useraccounts.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "client/users/rightseditor.h"
#include "client/users/userrows.h"
#include "framework/app/clock.h"
#include "framework/login/logincontext.h"
#include "framework/login/loginlock.h"
#include "framework/login/passworddigest.h"
#include "framework/login/rights.h"
#include "framework/navigator/recordruleerror.h"
#include "framework/navigator/recordrules.h"
#include "framework/sql/sqldialect.h"
#include "framework/sql/systemlog.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"
#include "tests/support/installation.h"
#include "tests/support/seeds.h"
#include "tests/support/waiting.h"

// Lets gtest show QString values as text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Runs each test once for every backend the suite is instantiated with, on a data area of its own.
class UserAccounts : public ::testing::TestWithParam<Backend> {
protected:
    // Each test starts from a fresh data area holding three seeded users and one group. JANE and
    // BOSS have stored passwords, while NOPW has none.
    void SetUp() override {
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        SeedUser(Db(), "JANE").Person("Jane", "Doe").Password("pw").Insert();
        SeedUser(Db(), "BOSS").Person("Bo", "Boss", "T").Password("boss").Insert();
        SeedUser(Db(), "NOPW").Person().Insert();  // stored before digests were kept
        SeedGroup(Db(), "DESK", "Help desk");
        // Marks these six events as audited so that grants, revokes and membership changes write
        // log lines. One test later turns SPSPRIAD back off to show that grants then go unlogged.
        Db().ExecSQL(
            "update qxsysact set recaudit = 'T' where id in "
            "('SPSPRIAD', 'SPSPRIDL', 'SPSGGRAD', 'SPSGGRDL', 'SPSPGMAD', 'SPSGGMAD')");
    }
    THdbc& Db() { return *db_; }
    QVariant One(const QString& sql) { return SelectValue(Db(), sql); }
    int Count(const QString& sql) { return One(sql).toInt(); }
    // Audit lines as the client writes them: only for audited events.
    TUserAccounts::TAudit Audit() {
        // Each line is logged as ADMIN with the current time, whatever user the accounts object
        // acts as.
        return [this](const QString& id, const QString& text) {
            if (EventAudited(Db(), id))
                WriteSystemLog(Db(), QDateTime::currentDateTime(), "ADMIN", text);
        };
    }
    // Reads back the event texts of the system log in time order, to compare with the expected
    // audit lines.
    QStringList LogLines() {
        QStringList out;
        TOEDataSet log(&Db());
        log.SetSQL("select lgevent from qxsyslog order by lgdatetime");
        log.Open();
        for (log.First(); !log.Eof(); log.Next()) out << log.Fields(0).AsString();
        return out;
    }
    // Reads the allow flag of the permission row whose column (usercode or grpcode) equals code
    // for one event. The values are pasted into the SQL text, so only fixed test codes are passed.
    QString Allow(const QString& column, const QString& code, const QString& event) {
        return One(QString("select allow from qxsysper where %1 = '%2' and actioncode = '%3'")
                       .arg(column, code, event))
            .toString();
    }

    // Members are destroyed in reverse order, so the connection in db_ closes before the data area
    // it points into.
    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
};

// The digest is the MD5 of the text as upper-case hex; an empty password also gets a digest.
TEST(PasswordDigest, IsTheUpperCaseMd5) {
    const struct {
        const char* clear;
        const char* digest;
    } cases[] = {{"", "D41D8CD98F00B204E9800998ECF8427E"},
                 {"abc", "900150983CD24FB0D6963F7D28E17F72"}};
    for (const auto& c : cases) EXPECT_EQ(PasswordDigest(c.clear), c.digest) << c.clear;
}

// Which saves pass and what they store, for an administrator and for a user
// with only the right to edit users.
TEST_P(UserAccounts, SaveChecksBoxesAndAdministration) {
    const QString mismatch = "Password does not match verification password";
    const QString adminRights = "Only an administrator can change \"Has Admin Rights\"";
    const QString adminPassword = "Only an administrator can change an administrator's password";
    const struct {
        bool actorAdmin;
        TUserSave save;
        QString refusal;  // empty: passes
        QString stored;   // the digest stored; empty: the stored one stays
    } cases[] = {
        {true, {true, "NEW", false, "", "", false}, "", PasswordDigest("")},
        {true, {true, "NEW", false, "a", "b", true}, mismatch, ""},
        {true, {false, "JANE", false, "", "", false}, "", ""},
        {true, {false, "NOPW", false, "", "", false}, "", PasswordDigest("")},
        {true, {false, "JANE", false, "x", "y", true}, mismatch, ""},
        {true, {false, "JANE", false, "abc", "abc", true}, "", PasswordDigest("abc")},
        {true, {false, "JANE", true, "", "", false}, "", ""},
        {true, {false, "ADMIN", true, "new", "new", true}, "", PasswordDigest("new")},
        {false, {false, "JANE", true, "", "", false}, adminRights, ""},
        {false, {true, "NEW", true, "", "", false}, adminRights, ""},
        {false, {false, "BOSS", false, "", "", false}, adminRights, ""},
        {false, {false, "ADMIN", true, "mine", "mine", true}, adminPassword, ""},
        {false, {false, "BOSS", true, "mine", "mine", true}, adminPassword, ""},
        {false, {false, "JANE", false, "abc", "abc", true}, "", PasswordDigest("abc")},
    };
    // With empty boxes, a new user and NOPW, which has nothing stored, both get the digest of an
    // empty password, while JANE keeps hers. A non-administrator may set an ordinary user's
    // password but is refused any admin-flag change and any password of ADMIN or BOSS; the refusal
    // comes as the exact text above.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save.code.toStdString() + " " + c.save.password.toStdString());
        TUserAccounts accounts(Db(), "CLERK", c.actorAdmin);
        try {
            // CheckSave either throws TRecordRuleError carrying the refusal text or returns the
            // digest to store. An empty optional means the stored digest stays.
            const std::optional<QString> digest = accounts.CheckSave(c.save);
            EXPECT_TRUE(c.refusal.isEmpty());
            EXPECT_EQ(digest.value_or(QString()), c.stored);
        } catch (const TRecordRuleError& e) {
            EXPECT_EQ(e.Message(), c.refusal);
        }
    }
}

// Deleting oneself or ADMIN is refused before the login lock is asked; a
// user whose lock is held is neither deleted nor edited, and the test never
// breaks the lock.
TEST_P(UserAccounts, DeleteAndEditGuards) {
    TLoginLock held;
    // TakeLock returns the spec of a lock this process now holds. Writing it to JANE's lckfile
    // makes her look logged in.
    const QString spec = held.TakeLock(Db(), area_->Kind());
    ExecWith(Db(), "update qxusers set lckfile = :l where code = 'JANE'", {{"l", spec}});
    TUserAccounts accounts(Db(), "BOSS", true);
    const struct {
        const char* code;
        QString lock;
        const char* refusal;
    } cases[] = {
        {"BOSS", "", "You cannot delete the user account you are currently logged in on"},
        {"ADMIN", "", "You cannot delete the administrator account"},
        {"JANE", spec, "Cannot delete - user currently logged in!"},
        {"JANE", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        try {
            // BOSS is the acting user here, so deleting BOSS means deleting oneself. JANE with an
            // empty lock has nothing held, so her delete passes.
            accounts.CheckDelete(c.code, c.lock);
            EXPECT_STREQ(c.refusal, "");
        } catch (const TRecordRuleError& e) {
            EXPECT_EQ(e.Message(), c.refusal);
        }
    }
    EXPECT_THROW(accounts.CheckEdit(spec), TRecordRuleError);
    EXPECT_NO_THROW(accounts.CheckEdit(""));
    // Both lock checks are made after all the guard calls, so none of those calls may have
    // released or taken over the lock.
    EXPECT_TRUE(held.IsHeld());
    EXPECT_FALSE(LoginLockIsFree(spec, false, Db()));
}

TEST_P(UserAccounts, GrantRevokeAddAllDeleteAllOfAUser) {
    TRightsEditor rights(Db(), TRightsEditor::User, "JANE", Audit());
    rights.Grant("CADTAD");
    EXPECT_EQ(Allow("usercode", "JANE", "CADTAD"), "T");
    // A user's rights row has a blank group code; trimmed() lets both padded and empty values
    // compare as empty.
    EXPECT_EQ(One("select grpcode from qxsysper where usercode = 'JANE'").toString().trimmed(), "");
    rights.Revoke("CADTAD");
    EXPECT_EQ(Allow("usercode", "JANE", "CADTAD"), "F");
    EXPECT_FALSE(rights.Granted("CADTAD"));
    // Revoking keeps the row and sets allow to 'F' instead of deleting it, so the next grant
    // reuses it and the count stays at 1.
    EXPECT_TRUE(rights.HasRow("CADTAD"));
    rights.Grant("CADTAD");  // the row is reused
    EXPECT_EQ(Count("select count(*) from qxsysper where usercode = 'JANE'"), 1);

    // AddAll with every event id must leave exactly one allowed row per event, with the existing
    // CADTAD row counted only once.
    const int events = Count("select count(*) from qxsysact");
    QStringList ids;
    TOEDataSet all(&Db());
    all.SetSQL("select id from qxsysact order by id");
    all.Open();
    for (all.First(); !all.Eof(); all.Next()) ids << all.Fields(0).AsString().trimmed();
    rights.AddAll(ids);
    EXPECT_EQ(Count("select count(*) from qxsysper where usercode = 'JANE' and allow = 'T'"),
              events);
    EXPECT_TRUE(HasRight(Db(), "JANE", false, "SPSPRIAD"));
    // DeleteAll keeps every row and sets each one to 'F', so the row count still equals the number
    // of events.
    rights.DeleteAll();
    EXPECT_EQ(Count("select count(*) from qxsysper where usercode = 'JANE'"), events);
    EXPECT_EQ(Count("select count(*) from qxsysper where usercode = 'JANE' and allow = 'T'"), 0);
    EXPECT_FALSE(HasRight(Db(), "JANE", false, "CADTAD"));

    // Single grants and revokes log one line each, while AddAll and DeleteAll log one line for the
    // whole set, not one per event.
    EXPECT_EQ(LogLines(), (QStringList{"User JANE granted rights for event CADTAD",
                                       "User JANE revoked rights for event CADTAD",
                                       "User JANE granted rights for event CADTAD",
                                       "User JANE added all system rights",
                                       "User JANE revoked all system rights"}));

    // Without the audit switch of grants, grants write no line.
    Db().ExecSQL("update qxsysact set recaudit = 'F' where id = 'SPSPRIAD'");
    rights.Grant("CADTED");
    rights.Revoke("CADTED");
    // mid(5) skips the five earlier lines. Once SPSPRIAD's audit flag is 'F', only the revoke of
    // CADTED is logged.
    EXPECT_EQ(LogLines().mid(5), QStringList{"User JANE revoked rights for event CADTED"});
}

// A group's grant reaches its members; a group deleted and made again
// under the same code starts without rights or members.
TEST_P(UserAccounts, GroupRightsReachMembersAndGoWithTheGroup) {
    TUserAccounts accounts(Db(), "ADMIN", true, Audit());
    // The membership is logged through the accounts object's own audit callback and gives the
    // first expected line.
    accounts.AddMembership("DESK", "JANE", false);
    TRightsEditor rights(Db(), TRightsEditor::Group, "DESK", Audit());
    EXPECT_FALSE(HasRight(Db(), "JANE", false, "RPRP"));
    rights.DeleteAll();  // nothing to revoke: still its line
    rights.Grant("RPRP");
    // The grant reaches JANE through the membership alone, and the group's own row carries a blank
    // user code.
    EXPECT_TRUE(HasRight(Db(), "JANE", false, "RPRP"));
    EXPECT_EQ(One("select usercode from qxsysper where grpcode = 'DESK'").toString().trimmed(), "");
    rights.DeleteAll();
    EXPECT_FALSE(HasRight(Db(), "JANE", false, "RPRP"));
    rights.Grant("RPRP");

    TOEDataSet groups(&Db());
    groups.SetSQL("select * from qx_grps order by code");
    groups.SetUpdateTarget("qx_grps", {"code"});
    groups.Open();
    ASSERT_TRUE(groups.Locate("code", "DESK"));
    TNavigatorRecordRules rules(&groups);
    rules.SetHost({&Db(), "ADMIN", area_->Kind(), {}});
    rules.DoRefCheckOnDelete = true;
    // DeleteGroup receives the record delete as a callback and removes the group's rights and
    // memberships along with it. The dataset was first positioned on DESK because DeleteRecord
    // acts on the current record.
    accounts.DeleteGroup("DESK", [&] { rules.DeleteRecord(); });
    EXPECT_EQ(Count("select count(*) from qx_grps where code = 'DESK'"), 0);
    EXPECT_EQ(Count("select count(*) from qxsysper where grpcode = 'DESK'"), 0);
    EXPECT_EQ(Count("select count(*) from qxgrpusr where grpcode = 'DESK'"), 0);

    SeedGroup(Db(), "DESK", "Help desk again");
    // The recreated DESK inherits neither the old RPRP row nor JANE's membership.
    EXPECT_FALSE(HasRight(Db(), "JANE", false, "RPRP"));
    EXPECT_FALSE(TRightsEditor(Db(), TRightsEditor::Group, "DESK", {}).HasRow("RPRP"));
    // The group delete itself writes no line.
    EXPECT_EQ(LogLines(),
              (QStringList{"User JANE added to group DESK", "Group DESK revoked all system rights",
                           "Group DESK granted rights for event RPRP",
                           "Group DESK revoked all system rights",
                           "Group DESK granted rights for event RPRP"}));
}

// A user goes with the memberships, rights and skills; a user named on a
// call stays, memberships and all.
TEST_P(UserAccounts, DeletingAUserTakesMembershipsOrNothing) {
    SeedUser(Db(), "OLD").Person().Insert().Member("DESK").Right("CADTAD");
    SeedUser(Db(), "BUSY").Person().Insert().Member("DESK");
    // An open call assigned to BUSY is what the reference check finds when BUSY is deleted.
    SeedRow(Db(), "qxcalls",
            {{"callnumber", 1},
             {"currasgn", "BUSY"},
             {"dateopen", QDateTime::currentDateTime()},
             {"stat", "O"}});
    TOEDataSet users(&Db());
    users.SetSQL("select * from qxusers order by code");
    users.SetUpdateTarget("qxusers", {"code"});
    users.Open();
    TNavigatorRecordRules rules(&users);
    rules.SetHost({&Db(), "ADMIN", area_->Kind(), {}});
    rules.DoRefCheckOnDelete = true;
    TUserAccounts accounts(Db(), "ADMIN", true);

    ASSERT_TRUE(users.Locate("code", "OLD"));
    // OLD goes together with its DESK membership and its CADTAD right.
    accounts.DeleteUser("OLD", [&] { rules.DeleteRecord(); });
    EXPECT_EQ(Count("select count(*) from qxusers where code = 'OLD'"), 0);
    EXPECT_EQ(Count("select count(*) from qxgrpusr where usrcode = 'OLD'"), 0);
    EXPECT_EQ(Count("select count(*) from qxsysper where usercode = 'OLD'"), 0);

    ASSERT_TRUE(users.Locate("code", "BUSY"));
    // The refusal comes as TRecordRuleError. BUSY's membership survives as well, so removing what
    // hangs on the user does not stand when the record delete fails.
    EXPECT_THROW(accounts.DeleteUser("BUSY", [&] { rules.DeleteRecord(); }), TRecordRuleError);
    EXPECT_EQ(Count("select count(*) from qxusers where code = 'BUSY'"), 1);
    EXPECT_EQ(Count("select count(*) from qxgrpusr where usrcode = 'BUSY'"), 1);
}

// New users join every group marked for them.
TEST_P(UserAccounts, NewUsersJoinTheDefaultGroups) {
    SeedGroup(Db(), "ALL", "Everyone", {{"newdefault", "T"}});
    SeedGroup(Db(), "NEWS", "Newcomers", {{"newdefault", "T"}});
    // KIM joins the two groups seeded with newdefault 'T' but not DESK, which was seeded without
    // that flag. KIM needs no row in qxusers for this.
    TUserAccounts::JoinDefaultGroups(Db(), "KIM");
    EXPECT_EQ(Count("select count(*) from qxgrpusr where usrcode = 'KIM'"), 2);
    EXPECT_EQ(Count("select count(*) from qxgrpusr where usrcode = 'KIM' and grpcode = 'DESK'"), 0);
}

// The users window's rows: a user written through them joins the groups
// marked for new users with the same commit; a group lists its members with
// their full names; call types are read with the major as a parameter.
TEST_P(UserAccounts, UserRowsOfTheUsersAndGroupsWindows) {
    SeedGroup(Db(), "ALL", "Everyone", {{"newdefault", "T"}});
    TClock clock;
    TLoginContext context(Db(), TSqlDialect::ForKind(area_->Kind()), clock);

    TOEDataSet users(&Db());
    // The apostrophes in O'NEIL and O'Neil make sure the prepared statements quote their values or
    // pass them as parameters.
    PrepareUsers(users, context);
    users.Open();
    users.Insert();
    users.FieldByName("code").SetAsString("O'NEIL");
    users.FieldByName("sname").SetAsString("O'Neil");
    users.FieldByName("firstname").SetAsString("Pat");
    users.Post();
    // The check query doubles the quote itself, as an SQL literal requires.
    EXPECT_EQ(Count("select count(*) from qxgrpusr where usrcode = 'O''NEIL' and grpcode = 'ALL'"),
              1);

    TOEDataSet members(&Db());
    PrepareGroupMembers(members, context);
    members.ParamByName("code") = QStringLiteral("ALL");
    members.Open();
    ASSERT_FALSE(members.IsEmpty());
    EXPECT_EQ(members.FieldByName("usrcode").AsString().trimmed(), "O'NEIL");
    // fullname is built from the user's names, so it contains the surname O'Neil.
    EXPECT_TRUE(members.FieldByName("fullname").AsString().contains("O'Neil"));

    SeedRow(Db(), "qxptmajr", {{"code", "H'W"}, {"descmajr", "Hardware"}});
    SeedRow(Db(), "qxptminr", {{"maj_code", "H'W"}, {"code", "PRN"}, {"descminr", "Printer"}});
    SeedRow(Db(), "qxptminr", {{"maj_code", "H'W"}, {"code", "DSK"}, {"descminr", "Disk"}});
    // DSK was seeded second but comes first, so the minors are returned sorted rather than in
    // insert order. The quote in the major H'W reaches the query intact.
    const QList<TCodeName> minors = MinorCallTypes(Db(), "H'W");
    ASSERT_EQ(minors.size(), 2);
    EXPECT_EQ(minors.at(0).code, "DSK");
    EXPECT_EQ(minors.at(1).name, "Printer");
    bool listed = false;
    for (const TCodeName& major : MajorCallTypes(Db())) listed |= major.code == "H'W";
    EXPECT_TRUE(listed);
}

// Has no fixture: each test starts its own installed program against a data area of the
// parameter's backend.
class LoggedInElsewhere : public ::testing::TestWithParam<Backend> {};

// A user logged in with another quenrix is neither edited nor deleted, and
// asking never breaks that program's lock.
TEST_P(LoggedInElsewhere, UserIsNeitherEditedNorDeleted) {
    InstalledProgram q(GetParam(), "quenrix", "QxUsers");
    // Runs the program with Qt's offscreen platform so it needs no display.
    q.Environment().insert("QT_QPA_PLATFORM", "offscreen");
    SeedUser(q.Db(), "JANE").Person("Jane", "Doe").Password("jane pw").Insert();
    // Starts the program logged in as JANE with her password.
    auto run = q.Start({"Main", "JANE", "jane pw"});
    QString lock;
    // Waits until the running program has written its lock spec to JANE's lckfile; if the wait
    // fails, the program's output is printed.
    ASSERT_TRUE(WaitUntil([&] {
        lock = SelectValue(q.Db(), "select lckfile from qxusers where code = 'JANE'")
                   .toString()
                   .trimmed();
        return !lock.isEmpty();
    })) << run->readAll().toStdString();
    TUserAccounts accounts(q.Db(), "ADMIN", true);
    // Two rounds show that a refused check leaves the lock as it was, so asking again is refused
    // in the same way.
    for (int round = 0; round < 2; ++round) {
        try {
            accounts.CheckDelete("JANE", lock);
            ADD_FAILURE() << "deleted";
        } catch (const TRecordRuleError& e) {
            EXPECT_EQ(e.Message(), "Cannot delete - user currently logged in!");
        }
        try {
            accounts.CheckEdit(lock);
            ADD_FAILURE() << "edited";
        } catch (const TRecordRuleError& e) {
            EXPECT_EQ(e.Message(), "Cannot edit - user currently logged in!");
        }
    }
    // After all four checks, the other program must still be running and its lock must still be
    // held.
    EXPECT_EQ(run->state(), QProcess::Running);
    EXPECT_FALSE(LoginLockIsFree(lock, false, q.Db()));
    // The test started the program, so it kills it and waits up to five seconds for it to end.
    run->kill();
    run->waitForFinished(5000);
}

// Each suite runs once for SQLite and once for Postgres, with each instance named after its
// backend.
INSTANTIATE_TEST_SUITE_P(Backends, LoggedInElsewhere,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

INSTANTIATE_TEST_SUITE_P(Backends, UserAccounts,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
