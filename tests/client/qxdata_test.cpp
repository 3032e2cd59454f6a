/*
 * Exercises the client's data module TData against a real database of each backend. It compares
 * what the module does through its own connection with what a second connection reads back. Each
 * test gets a new data area, logs in as ADMIN and opens the module. The helpers then run SQL as
 * another program and read single values, counts and group memberships. The tests cover the
 * settings row saved beside a concurrent counter update, a new user joining default groups all or
 * nothing, audit lines, lock release, master and detail refresh, serial counters and the main
 * window's per-user reads and writes.
 */
#include "client/main/qxdata.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"

namespace {

// quenrix's data module opened on a fresh data area as ADMIN, and a second
// connection that plays another program on the same database.
class DataModule : public ::testing::TestWithParam<Backend> {
protected:
    // Order matters here: the area is created after the application object, its second connection
    // and kind feed the login state, and the module is built from that state and given the connect
    // string before Open is called with the admin password.
    void SetUp() override {
        TestApplication();
        area_ = std::make_unique<TestDataArea>(GetParam());
        other_ = area_->Connect();
        login_.UserCode = QStringLiteral("ADMIN");
        login_.DatabaseKind = area_->Kind();
        data_ = std::make_unique<TData>(login_);
        data_->ConnectStringOverride = area_->ConnectString();
        data_->Open(QString(), area_->Kind(), QStringLiteral("ADMIN"), area_->AdminPassword());
    }
    void Exec(const QString& sql) { other_->ExecSQL(sql); }
    // Reads go through the second connection, so each check sees what the module wrote to the
    // database rather than what its data sets hold in memory.
    QVariant One(const QString& sql) { return SelectValue(*other_, sql); }
    int Count(const QString& table, const QString& where) {
        return One(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }
    // Starts a new user row through the users window's data source.
    void StartUser(const QString& code) {
        data_->Users.Insert();
        TOEDataSet& users = data_->TUsers;
        users.FieldByName("code").SetAsString(code);
        users.FieldByName("sname").SetAsString("Doe");
        users.FieldByName("firstname").SetAsString("Jo");
    }
    QStringList Groups(const QString& user) {
        THstmt s(*other_);
        s.SetSQL("select grpcode from qxgrpusr where usrcode = :u order by grpcode");
        s.ParamByName("u") = user;
        s.Execute();
        QStringList out;
        while (s.Fetch()) out << s.Column(0).toString().trimmed();
        return out;
    }

    // Members are destroyed in reverse order, so the module goes first, then the second
    // connection, and the data area they both use goes last.
    TLoginState login_;
    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> other_;
    std::unique_ptr<TData> data_;
};

TEST_P(DataModule, SettingsRowIsEditedThroughItsDataSource) {
    EXPECT_EQ(data_->SystemParams.DataSet(), &data_->TSystemParams);
    EXPECT_EQ(data_->Users.DataSet(), &data_->TUsers);
    EXPECT_TRUE(data_->SystemParams.Active());
    EXPECT_TRUE(data_->Users.Active());

    // Another program takes a call number while the options are edited: the
    // save writes only what was changed and keeps the other's counter.
    int states = 0;
    // Counts stateChanged signals so the check below can require exactly one for the move into
    // edit state.
    QObject::connect(&data_->SystemParams, &TDataSource::stateChanged, [&] { ++states; });
    data_->SystemParams.Edit();
    EXPECT_TRUE(data_->SystemParams.Editing());
    EXPECT_EQ(states, 1) << "bound controls are told";
    data_->TSystemParams.FieldByName("sysavailms").SetAsString("Back at noon");
    data_->TSystemParams.FieldByName("sysavailmn").SetAsInteger(15);
    // A quote and a semicolon in the value must reach the column unchanged, not end or split the
    // statement.
    data_->TSystemParams.FieldByName("ostwickpwd").SetAsString("it's s;ecret");
    // The second connection bumps the call counter after the edit began; the 1000 expected below
    // is that bumped value, so a save that wrote back every column from its earlier copy would
    // show the old number.
    Exec("update qxcontrl set l_callno = l_callno + 1");
    data_->SystemParams.Post();
    EXPECT_FALSE(data_->SystemParams.Editing());
    EXPECT_EQ(One("select sysavailms from qxcontrl").toString().trimmed(), "Back at noon");
    EXPECT_EQ(One("select sysavailmn from qxcontrl").toInt(), 15);
    EXPECT_EQ(One("select ostwickpwd from qxcontrl").toString().trimmed(), "it's s;ecret");
    EXPECT_EQ(One("select l_callno from qxcontrl").toInt(), 1000);
    EXPECT_EQ(Count("qxcontrl", "1 = 1"), 1);

    // Re-reading shows the stored row and drops an edit not posted.
    data_->SystemParams.Edit();
    data_->TSystemParams.FieldByName("sysavail").SetAsString("F");
    // ReopenSystemParams re-reads the row: the pending 'F' is dropped, the state leaves editing
    // and the other connection's counter of 1000 now shows in the data set.
    data_->ReopenSystemParams();
    EXPECT_FALSE(data_->SystemParams.Editing());
    EXPECT_EQ(data_->TSystemParams.FieldByName("sysavail").AsString(), "T");
    EXPECT_EQ(data_->TSystemParams.FieldByName("l_callno").AsInteger(), 1000);
    EXPECT_EQ(One("select sysavail from qxcontrl").toString(), "T");

    // The one settings row is never deleted.
    EXPECT_THROW(data_->TSystemParams.Delete(), EDatabaseUsage);
    EXPECT_EQ(Count("qxcontrl", "1 = 1"), 1);
}

TEST_P(DataModule, NewUserJoinsEveryDefaultGroupTogetherWithItsRow) {
    SeedGroup(*other_, "DESK", "Help desk", {{"newdefault", "T"}});
    SeedGroup(*other_, "FIELD", "Field staff", {{"newdefault", "T"}});
    SeedGroup(*other_, "BOSS", "Managers", {{"newdefault", "F"}});

    StartUser("NEWBIE");
    // A new row starts with an empty full name, which is never written.
    EXPECT_FALSE(data_->TUsers.FieldByName("fullname").IsNull());
    EXPECT_EQ(data_->TUsers.FieldByName("fullname").AsString(), "");
    data_->Users.Post();
    EXPECT_EQ(Groups("NEWBIE"), QStringList({"DESK", "FIELD"}));
    EXPECT_EQ(Count("qxusers", "code = 'NEWBIE'"), 1);

    // Editing a user adds no membership.
    data_->Users.Edit();
    data_->TUsers.FieldByName("sname").SetAsString("Roe");
    data_->Users.Post();
    EXPECT_EQ(Groups("NEWBIE"), QStringList({"DESK", "FIELD"}));

    // A refused user (the code is taken) leaves no membership behind.
    StartUser("ADMIN");
    // ADMIN already exists, so the insert fails; the data set stays in insert state so the row
    // could be corrected, and Cancel is needed before the next StartUser.
    EXPECT_THROW(data_->Users.Post(), EOdbcError);
    EXPECT_EQ(data_->TUsers.GetState(), TOEDataSet::dsInsert);
    data_->Users.Cancel();
    EXPECT_TRUE(Groups("ADMIN").isEmpty());

    // A membership that cannot be written refuses the user as a whole.
    Exec("insert into qxgrpusr (grpcode, usrcode) values ('FIELD', 'LATER')");
    StartUser("LATER");
    EXPECT_THROW(data_->Users.Post(), EOdbcError);
    EXPECT_EQ(data_->TUsers.GetState(), TOEDataSet::dsInsert);
    // A count of zero shows the user row is not kept when one of its memberships cannot be
    // written.
    EXPECT_EQ(Count("qxusers", "code = 'LATER'"), 0) << "a user without their groups";
    EXPECT_EQ(Groups("LATER"), QStringList({"FIELD"}));
    // Put right, the same row goes in with its groups.
    Exec("delete from qxgrpusr where usrcode = 'LATER'");
    data_->Users.Post();
    EXPECT_EQ(Count("qxusers", "code = 'LATER'"), 1);
    EXPECT_EQ(Groups("LATER"), QStringList({"DESK", "FIELD"}));
    EXPECT_FALSE(data_->Hdbc1.InTransaction());
}

TEST_P(DataModule, AuditLinesOnlyForAuditedEvents) {
    // Only ADSY is switched to audited; each case then counts lines by its own text, and the texts
    // differ, so earlier cases never add to a later count.
    Exec("update qxsysact set recaudit = 'T' where id = 'ADSY'");
    struct Case {
        const char* id;
        const char* text;
        int lines;
    } cases[] = {
        {"ADSY", "saved options", 1}, {"ADSS", "shut down", 0},  // a row that is not audited
        {"ZZZZ", "no such event", 0},                            // no row at all
        {"AD'SY", "quoted id", 0},    {"", "empty id", 0},
    };
    for (const Case& c : cases) {
        data_->AuditEvent(c.id, c.text);
        EXPECT_EQ(
            Count("qxsyslog", QStringLiteral("lgevent = '%1' and lguser = 'ADMIN'").arg(c.text)),
            c.lines)
            << c.id;
    }
}

TEST_P(DataModule, UnlockingReleasesTheUsersLocksOnly) {
    const char* rows[][3] = {{"ADMIN", "QXCALLS", "1000"},
                             {"ADMIN", "QXCALLS", "1001"},
                             {"ADMIN", "QXCLIENT", "ACME"},
                             {"JANE", "QXCALLS", "1002"}};
    for (const auto& r : rows) {
        THstmt s(*other_);
        s.SetSQL(
            "insert into qxlocks (curuserid, curobjid, curobjkey, lockactive) values (:u, :o, :k, "
            "'T')");
        s.ParamByName("u") = r[0];
        s.ParamByName("o") = r[1];
        s.ParamByName("k") = r[2];
        s.Execute();
    }
    data_->UnLockObj("QXCALLS", "1001");
    EXPECT_EQ(Count("qxlocks", "lockactive = 'F'"), 1);
    EXPECT_EQ(Count("qxlocks", "lockactive = 'F' and curobjkey = '1001'"), 1);
    data_->UnLockObj("", "1000");  // every lock of the user, whatever the key
    EXPECT_EQ(Count("qxlocks", "curuserid = 'ADMIN' and lockactive = 'T'"), 0);
    // JANE's lock stays active: releasing is limited to the user the module logged in as.
    EXPECT_EQ(Count("qxlocks", "curuserid = 'JANE' and lockactive = 'T'"), 1);
}

TEST_P(DataModule, DetailFollowsItsMastersRow) {
    // ACME gets two contacts whose codes sort as ANN then BOB; call 1000 has ACME and one action,
    // call 1001 has no client and no actions.
    SeedClient(*other_, "ACME", "Acme")
        .Contact("BOB", {{"surname", "Smith"}})
        .Contact("ANN", {{"surname", "Jones"}});
    Exec(
        "insert into qxcalls (callnumber, dateopen, stat, client_co) values (1000, "
        "{ts '2026-03-05 10::00::00'}, 'O', 'ACME')");
    Exec(
        "insert into qxcalls (callnumber, dateopen, stat) values (1001, "
        "{ts '2026-03-05 11::00::00'}, 'O')");
    Exec("insert into qxaction (callnumber, actnumber, act_co) values (1000, 1, 'OPEN')");

    // The data sets run on the module's own connection; calls is opened, while the two details
    // only get statements with a named parameter for RefreshChildTable to fill.
    TOEDataSet calls(&data_->Hdbc1);
    calls.SetSQL("select callnumber, client_co from qxcalls order by callnumber");
    calls.Open();
    TOEDataSet contacts(&data_->Hdbc1);
    contacts.SetSQL("select clpercode from qxclicon where cl_code = :client order by clpercode");
    TOEDataSet actions(&data_->Hdbc1);
    actions.SetSQL("select actnumber from qxaction where callnumber = :call");

    // A text master value, then a number.
    data_->RefreshChildTable(calls, contacts, "client_co", "client");
    ASSERT_TRUE(contacts.Active());
    EXPECT_EQ(contacts.RecordCount(), 2);
    EXPECT_EQ(contacts.FieldByName("clpercode").AsString().trimmed(), "ANN");
    contacts.Last();
    data_->RefreshChildTable(calls, contacts, "client_co", "client");
    // Refreshing again with the same master value still re-runs the query, which puts the detail
    // back on its first row.
    EXPECT_EQ(contacts.RecNo(), 0) << "re-queried to its first row";
    data_->RefreshChildTable(calls, actions, "callnumber", "call");
    ASSERT_TRUE(actions.Active());
    EXPECT_EQ(actions.RecordCount(), 1);

    // A master without a client: the detail closes instead of asking for null.
    calls.Next();
    data_->RefreshChildTable(calls, contacts, "client_co", "client");
    // With a null client_co the detail is closed; the second call shows that refreshing an already
    // closed detail leaves it closed without error.
    EXPECT_FALSE(contacts.Active());
    data_->RefreshChildTable(calls, contacts, "client_co", "client");
    EXPECT_FALSE(contacts.Active());
    data_->RefreshChildTable(calls, actions, "callnumber", "call");
    ASSERT_TRUE(actions.Active());
    EXPECT_TRUE(actions.IsEmpty());
}

TEST_P(DataModule, CountersAndSingleValues) {
    Exec("update qxcontrl set l_cmno = 41");
    // NextSerialNo takes the counter's column name, adds one to the stored 41 and returns 42, and
    // the table holds 42 afterwards.
    EXPECT_EQ(data_->NextSerialNo("L_CMNO"), 42);
    EXPECT_EQ(One("select l_cmno from qxcontrl").toInt(), 42);

    QVariant result = QStringLiteral("untouched");
    // With the type boolean, the 'T' in sysavail leaves result at its old value; the string and
    // integer reads below do set it.
    data_->GetFieldVal("select sysavail from qxcontrl", "boolean", result);
    EXPECT_EQ(result.toString(), "untouched");
    data_->GetFieldVal("select sysavail from qxcontrl", "string", result);
    EXPECT_EQ(result.toString(), "T");
    data_->GetFieldVal("select l_cmno from qxcontrl", "integer", result);
    EXPECT_EQ(result.toInt(), 42);
}

// What the main window reads and writes for the user at work, without a window.
TEST_P(DataModule, UserAtWorkReadsAndWrites) {
    Exec(
        "update qxusers set acptcalls = 'F', taskbar = 'T', toolbar = 'F', tips = 'T' "
        "where code = 'ADMIN'");
    // The flags come from ADMIN's row as updated just above.
    const TData::TUserPreferences p = data_->UserPreferences("ADMIN");
    EXPECT_TRUE(p.taskbar);
    EXPECT_FALSE(p.toolbar);
    EXPECT_TRUE(p.tips);
    const TData::TUserPreferences none = data_->UserPreferences("NOBODY");
    EXPECT_FALSE(none.taskbar || none.toolbar || none.tips);

    EXPECT_FALSE(data_->AcceptsCalls("ADMIN"));
    data_->SetAcceptsCalls("ADMIN", true);
    EXPECT_TRUE(data_->AcceptsCalls("ADMIN"));
    EXPECT_EQ(One("select acptcalls from qxusers where code = 'ADMIN'").toString(), "T");

    EXPECT_EQ(data_->OpenCallsAssigned("ADMIN"), 0);
    const struct {
        int number;
        const char* stat;
        const char* user;
    } calls[] = {{1, "O", "ADMIN"}, {2, "C", "ADMIN"}, {3, "O", "O'NEIL"}};
    for (const auto& c : calls) {
        THstmt s(*other_);
        s.SetSQL(
            "insert into qxcalls (callnumber, stat, currasgn, dateopen) "
            "values (:n, :s, :u, :d)");
        s.ParamByName("n") = c.number;
        s.ParamByName("s") = QString::fromLatin1(c.stat);
        s.ParamByName("u") = QString::fromLatin1(c.user);
        s.ParamByName("d") = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
        s.Execute();
    }
    EXPECT_EQ(data_->OpenCallsAssigned("ADMIN"), 1);
    EXPECT_EQ(data_->OpenCallsAssigned("O'NEIL"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, DataModule,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
