// The navigator's record rules on a real database of each kind: dictionary
// checks, defaults, serial and line numbers, duplicate keys, audit lines,
// record locks of two users, and deletes with their cross-reference check
// and cascade.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "framework/login/loginlock.h"
#include "framework/navigator/recordlocks.h"
#include "framework/navigator/recordruleerror.h"
#include "framework/navigator/recordrules.h"
#include "framework/schema/dictionary.h"
#include "framework/sql/counters.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"
#include "tests/support/navigatorhost.h"
#include "tests/support/seeds.h"

// Lets gtest print QString values as text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

using TFieldCheck = TNavigatorRecordRules::TFieldCheck;

// The end of the refusal shown when a record is locked; the tests put "User " and the holder's
// code in front of it.
const QString kHeldBy =
    QStringLiteral(" is currently updating this record - you cannot edit it at this time");

// Each test runs once per backend against the data area TestDataArea provides; SetUp connects and
// adds the two users the lock and audit tests log lines and locks under.
class NavigatorRulesTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        db_ = area_.Connect();
        AddUser("JANE");
        AddUser("BOB");
    }

    void Exec(const QString& sql, const QVariantMap& params = {}) { Exec(*db_, sql, params); }
    // Static, so that a test can run statements on a second connection it opened; the member
    // overload uses the fixture's connection.
    static void Exec(THdbc& db, const QString& sql, const QVariantMap& params = {}) {
        ExecWith(db, sql, params);
    }
    QVariant One(const QString& sql, const QVariantMap& params = {}) {
        return SelectValue(*db_, sql, params);
    }
    int Count(const QString& sql, const QVariantMap& params = {}) {
        return One(sql, params).toInt();
    }

    void AddUser(const QString& code) { SeedUser(*db_, code).Person().Insert(); }
    TNavigatorHost HostFor(THdbc& db, const QString& user) {
        return NavigatorHostFor(db, user, area_);
    }
    // Parameters are bound before Open, and the update target lets rules post and delete through
    // the set; the caller owns the returned set.
    std::unique_ptr<TOEDataSet> OpenSet(THdbc& db, const QString& sql, const QString& table,
                                        const QStringList& keys, const QVariantMap& params = {}) {
        auto d = std::make_unique<TOEDataSet>(&db);
        d->SetSQL(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            d->ParamByName(it.key()) = it.value();
        d->SetUpdateTarget(table, keys);
        d->Open();
        return d;
    }
    // The message a call raises, "" when it passes.
    static QString Refusal(const std::function<void()>& f, QString* field = nullptr) {
        try {
            f();
        } catch (const TRecordRuleError& e) {
            if (field) *field = e.FieldName();
            return e.Message();
        }
        return QString();
    }
    // Rules that number their new records from a settings-row counter.
    void NumberBy(TNavigatorRecordRules& rules, const QString& field, const QString& counter) {
        rules.SetHost(HostFor(*db_, "JANE"));
        rules.ValidateForm = true;
        rules.SerialFieldName = field;
        rules.SerialControlTableName = "qxcontrl";
        rules.SerialControlFieldName = counter;
    }
    void AddClient(const QString& code) { SeedClient(*db_, code, code + " Ltd"); }
    void AddDepartment(const QString& client, const QString& dep) {
        SeedClient::Of(*db_, client).Department(dep, "Dept");
    }
    void AddContact(const QString& client, const QString& person) {
        SeedClient::Of(*db_, client).Contact(person, {{"surname", "Smith"}});
    }
    // Every call gets a number, an opening time and status "O"; the extra columns are appended to
    // both the column list and the parameters.
    void AddCall(int number, const QVariantMap& columns) {
        QStringList names{"callnumber", "dateopen", "stat"};
        QStringList marks{":callnumber", ":dateopen", ":stat"};
        QVariantMap params{{"callnumber", number},
                           {"dateopen", QDateTime(QDate(2024, 3, 1), QTime(9, 0))},
                           {"stat", "O"}};
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            names << it.key();
            marks << ":" + it.key();
            params.insert(it.key(), it.value());
        }
        Exec("insert into qxcalls (" + names.join(",") + ") values (" + marks.join(",") + ")",
             params);
    }
    // Sets the audit switch of one event id to "T" or "F".
    void Audit(const QString& id, bool on) {
        Exec("update qxsysact set recaudit = :r where id = :id",
             {{"r", on ? "T" : "F"}, {"id", id}});
    }
    QStringList LogLines() {
        QStringList out;
        THstmt s(*db_);
        s.SetSQL("select lgevent, lguser from qxsyslog order by lgevent");
        s.Execute();
        while (s.Fetch()) out << s.Column(0).toString() + " by " + s.Column(1).toString().trimmed();
        return out;
    }

    TestDataArea area_{GetParam()};
    std::unique_ptr<THdbc> db_;
};

// --- checks against the dictionary ---

TEST_P(NavigatorRulesTest, FieldChecksFollowTheDictionary) {
    // Two columns made N(6,2): one without and one with a range.
    Exec(
        "update qxddflds set field_len = 6, field_dec = 2, field_min = '', field_max = '' "
        "where code = 'QXSLADPTRESPND_HRS'");
    // The second column gets a range of 0.5 to 24, while the first has none.
    Exec(
        "update qxddflds set field_len = 6, field_dec = 2, field_min = '0.5', field_max = '24' "
        "where code = 'QXSLADPTONSITE_HRS'");
    // slanumber -1 matches no row, so the set opens empty and holds only the record inserted
    // below.
    auto lines = OpenSet(*db_, "select * from qxsladpt where slanumber = -1", "qxsladpt",
                         {"slanumber", "slalineno"});
    TNavigatorRecordRules rules(lines.get());
    rules.SetHost(HostFor(*db_, "JANE"));
    lines->Insert();

    struct Case {
        const char* field;
        QVariant value;
        const char* refusal;
    };
    // With length 6 and 2 decimals, four digits fit before the point, and a minus sign does not
    // count: 9999.99 and -9999.99 pass, 12345.6 and 10000 are refused, and 9999.999 is refused
    // because it rounds to 10000.00. The onsite_hrs range includes its ends: 0.5 and 24 pass, 0.25
    // and 24.5 do not.
    const Case cases[] = {
        {"slanumber", QVariant(), "Cannot be left blank"},
        {"slanumber", QVariant(7), ""},
        {"slalineno", QVariant(QString("  ")), "Cannot be left blank"},
        {"majcode", QVariant(), ""},  // may be blank
        {"respnd_hrs", "12.5", ""},
        {"respnd_hrs", "999.99", ""},
        {"respnd_hrs", "9999.99", ""},
        {"respnd_hrs", "-9999.99", ""},
        {"respnd_hrs", "12345.6", "Value too large for field"},
        {"respnd_hrs", "10000", "Value too large for field"},
        {"respnd_hrs", "9999.999", "Value too large for field"},  // stored rounded: 10000.00
        {"respnd_hrs", "abc", "'abc' is not a valid number"},
        {"onsite_hrs", "12.75", ""},
        {"onsite_hrs", "0.5", ""},
        {"onsite_hrs", "24", ""},
        {"onsite_hrs", "0.25", "Value must be between 0.5 and 24"},
        {"onsite_hrs", "24.5", "Value must be between 0.5 and 24"},
    };
    for (const Case& c : cases) {
        lines->FieldByName(c.field).SetValue(c.value);
        QString field;
        // A refusal must also name the field being checked.
        const QString refusal = Refusal([&] { rules.ValidateField({c.field}); }, &field);
        EXPECT_EQ(refusal, QString(c.refusal))
            << c.field << " = " << c.value.toString().toStdString();
        if (!refusal.isEmpty()) {
            EXPECT_EQ(field, QString(c.field));
        }
    }

    // A whole record stops at the first field that fails, and names it.
    lines->FieldByName("slanumber").SetValue(7);
    lines->FieldByName("slalineno").SetValue(1);
    lines->FieldByName("respnd_hrs").SetValue("12345");
    QString field;
    EXPECT_EQ(Refusal(
                  [&] {
                      // Fields are checked in the order given; slanumber and slalineno pass, so
                      // respnd_hrs is the field named.
                      rules.ValidateRecord({{"slanumber"}, {"slalineno"}, {"respnd_hrs"}});
                  },
                  &field),
              "Value too large for field");
    EXPECT_EQ(field, "respnd_hrs");
    // Display columns are not checked.
    rules.DisplayColumns = {"respnd_hrs"};
    // Because respnd_hrs is now a display column, the same value that was too large passes.
    EXPECT_EQ(Refusal([&] { rules.ValidateRecord({{"slanumber"}, {"respnd_hrs"}}); }), "");
}

TEST_P(NavigatorRulesTest, ReferencesMustExist) {
    auto lines = OpenSet(*db_, "select * from qxsladpt where slanumber = -1", "qxsladpt",
                         {"slanumber", "slalineno"});
    TNavigatorRecordRules rules(lines.get());
    rules.SetHost(HostFor(*db_, "JANE"));
    lines->Insert();
    const struct {
        QVariant code;
        const char* refusal;
    } cases[] = {{"HARDWARE", ""}, {"NOSUCH", "Invalid Reference"}, {QVariant(), ""}};
    for (const auto& c : cases) {
        lines->FieldByName("majcode").SetValue(c.code);
        EXPECT_EQ(Refusal([&] {
                      // The second member of the check asks for the reference test.
                      rules.ValidateField({"majcode", true});
                  }),
                  QString(c.refusal))
            << c.code.toString().toStdString();
    }
    // An editor's own test decides when it has one.
    lines->FieldByName("majcode").SetValue("HARDWARE");
    EXPECT_EQ(Refusal([&] {
                  // The third member is the editor's own test: when it returns false, even a code
                  // that exists is refused.
                  rules.ValidateField({"majcode", true, [] { return false; }});
              }),
              "Invalid Reference");
    // Not asked for: no reference check.
    lines->FieldByName("majcode").SetValue("NOSUCH");
    // Without the reference flag, an unknown code passes.
    EXPECT_EQ(Refusal([&] { rules.ValidateField({"majcode"}); }), "");
}

TEST_P(NavigatorRulesTest, DefaultsFillANewRecord) {
    // usedef 'T' switches on the dictionary default for actdesc; each case then sets the default
    // text.
    Exec("update qxddflds set usedef = 'T' where code = 'QXACTTYPACTDESC'");
    auto types = OpenSet(*db_, "select * from qxacttyp", "qxacttyp", {"code"});
    TNavigatorRecordRules rules(types.get());
    rules.SetHost(HostFor(*db_, "JANE"));
    // Only the markers themselves stand for the user; any other text,
    // pieces of a marker included, is the value.
    const struct {
        const char* defvalue;
        const char* stored;
    } cases[] = {{"ABC", "ABC"},           {"r", "r"},         {"e", "e"},
                 {"%current", "%current"}, {"%now%", "%now%"}, {"%currentuser%", "JANE"},
                 {"%CurrentUser%", "JANE"}};
    for (const auto& c : cases) {
        Exec("update qxddflds set defvalue = :d where code = 'QXACTTYPACTDESC'",
             {{"d", c.defvalue}});
        // defvalue changed in the database after the rules were built, so the dictionary is read
        // again before each insert.
        rules.ReloadDictionary();
        types->Insert();
        rules.ApplyFieldDefaults();
        EXPECT_EQ(types->FieldByName("actdesc").AsString(), QString(c.stored)) << c.defvalue;
        // sysact comes out as "F" in every case, although only actdesc's dictionary row is
        // changed.
        EXPECT_EQ(types->FieldByName("sysact").AsString(), "F");
        types->Cancel();
    }

    // A call: the user, the time, the status and numbers.
    auto calls = OpenSet(*db_, "select * from qxcalls where callnumber = :cnumber", "qxcalls",
                         {"callnumber"}, {{"cnumber", -1}});
    TNavigatorRecordRules callRules(calls.get());
    callRules.SetHost(HostFor(*db_, "JANE"));
    calls->Insert();
    // dateopen must fall within one second, on either side, of the call to ApplyFieldDefaults.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    callRules.ApplyFieldDefaults();
    EXPECT_EQ(calls->FieldByName("open_by").AsString(), "JANE");
    EXPECT_EQ(calls->FieldByName("stat").AsString(), "O");
    // covintsla gets 0, not null.
    EXPECT_EQ(calls->FieldByName("covintsla").AsFloat(), 0.0);
    EXPECT_FALSE(calls->FieldByName("covintsla").IsNull());
    const QDateTime opened = calls->FieldByName("dateopen").AsDateTime();
    EXPECT_GE(opened, before);
    EXPECT_LE(opened, QDateTime::currentDateTime().addSecs(1));
    calls->Cancel();

    // A window that does not show a defaulted column is not refused.
    auto codes = OpenSet(*db_, "select code from qxacttyp", "qxacttyp", {"code"});
    TNavigatorRecordRules codeRules(codes.get());
    codeRules.SetHost(HostFor(*db_, "JANE"));
    codes->Insert();
    EXPECT_NO_THROW(codeRules.ApplyFieldDefaults());

    // A detail line receives its master's key.
    auto minors = OpenSet(*db_, "select * from qxptminr where maj_code = :code", "qxptminr",
                          {"code"}, {{"code", "HARDWARE"}});
    TNavigatorRecordRules minorRules(minors.get());
    minorRules.SetHost(HostFor(*db_, "JANE"));
    minorRules.MasterField = "maj_code";
    // MasterKeyValue supplies the master's key, and ApplyFieldDefaults writes it into MasterField.
    minorRules.MasterKeyValue = [] { return QVariant("HARDWARE"); };
    minors->Insert();
    minorRules.ApplyFieldDefaults();
    EXPECT_EQ(minors->FieldByName("maj_code").AsString(), "HARDWARE");
}

// --- numbering and writing ---

TEST_P(NavigatorRulesTest, NewCallsTakeTheNextCallNumber) {
    auto calls = OpenSet(*db_, "select * from qxcalls where callnumber = :cnumber", "qxcalls",
                         {"callnumber"}, {{"cnumber", -1}});
    TNavigatorRecordRules rules(calls.get());
    // Numbers for callnumber come from the l_callno counter.
    NumberBy(rules, "callnumber", "l_callno");
    // Each call is inserted, given defaults and a description, then written by PostAndAudit with
    // PrepareWrite run inside it; the result is the number the written record received.
    auto insertCall = [&](const QString& problem) {
        calls->Insert();
        rules.ApplyFieldDefaults();
        calls->FieldByName("probdesc").SetAsString(problem);
        rules.PostAndAudit([&] { rules.PrepareWrite({{"callnumber"}, {"probdesc"}}); });
        return calls->FieldByName("callnumber").AsInteger();
    };

    // The counter holds the last number used: 999 here, so the first call takes 1000 and the
    // counter moves to 1000.
    EXPECT_EQ(Count("select l_callno from qxcontrl"), 999);
    EXPECT_EQ(insertCall("printer on fire"), 1000);
    EXPECT_EQ(Count("select l_callno from qxcontrl"), 1000);
    EXPECT_EQ(rules.LastSerial, 1000.0);
    // After the write, the set's cnumber parameter holds the new number, so the set selects the
    // row just written.
    EXPECT_EQ(calls->ParamByName("cnumber").toInt(), 1000);
    EXPECT_EQ(insertCall("O'Brien: 100% '' ::done;"), 1001);
    EXPECT_EQ(One("select probdesc from qxcalls where callnumber = 1001").toString(),
              "O'Brien: 100% '' ::done;");
    // A long text goes in as it is.
    const QString longText = QString("x:'%").repeated(75);
    // 75 copies of a 4-character piece make 300 characters of quotes, colons and percent signs.
    EXPECT_EQ(insertCall(longText), 1002);
    EXPECT_EQ(One("select probdesc from qxcalls where callnumber = 1002").toString(), longText);

    // A cancelled insert takes no number.
    calls->Insert();
    rules.ApplyFieldDefaults();
    calls->Cancel();
    // ApplyFieldDefaults took no number: the counter still holds the last call written.
    EXPECT_EQ(Count("select l_callno from qxcontrl"), 1002);

    // Another program wrote calls past the counter: the write takes the
    // next free numbers rather than failing.
    AddCall(1003, {});
    AddCall(1004, {});
    EXPECT_EQ(insertCall("after a gap"), 1005);
    EXPECT_EQ(Count("select count(*) from qxcalls where callnumber = 1005"), 1);
    EXPECT_EQ(Count("select l_callno from qxcontrl"), 1005);
}

// A number is spent only by a record written under it: a write refused for
// a missing value, a bad reference or a duplicate of another key gives its
// number back and is not tried again; numbers other rows hold are passed.
TEST_P(NavigatorRulesTest, ASerialNumberIsSpentOnlyByAWrite) {
    Exec("create table qxnumref (code varchar(10) primary key)");
    Exec("insert into qxnumref (code) values ('GOOD')");
    Exec(
        "create table qxnumtest (num integer not null primary key, code varchar(10) not null, "
        "ref varchar(10) references qxnumref (code), tag varchar(10) unique)");
    if (GetParam() == Backend::Sqlite) Exec("PRAGMA foreign_keys = ON");
    // This row holds the tag "TAKEN" that the duplicate case collides with.
    Exec("insert into qxnumtest (num, code, tag) values (100, 'OLD', 'TAKEN')");
    auto rows =
        OpenSet(*db_, "select * from qxnumtest where num = :n", "qxnumtest", {"num"}, {{"n", -1}});
    TNavigatorRecordRules rules(rows.get());
    NumberBy(rules, "num", "l_slano");
    // Values are set as strings, and PrepareWrite runs with no field checks, so each failure comes
    // from the database; the result is the refusal text, or "" on success.
    auto write = [&](const QVariantMap& values) {
        rows->Insert();
        for (auto it = values.begin(); it != values.end(); ++it)
            rows->FieldByName(it.key()).SetAsString(it.value().toString());
        return Refusal([&] { rules.PostAndAudit([&] { rules.PrepareWrite({}); }); });
    };
    const int counter = Count("select l_slano from qxcontrl");
    struct Case {
        const char* what;
        QVariantMap values;
        // The cases break the not-null code, the foreign key on ref, and the unique tag; only the
        // unique-key duplicate is shown as "Code already in use!".
        bool duplicate;
    } cases[] = {
        {"a missing value", {{"ref", "GOOD"}}, false},
        {"a bad reference", {{"code", "X"}, {"ref", "NONE"}}, false},
        {"a duplicate of another key", {{"code", "X"}, {"tag", "TAKEN"}}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QString shown = write(k.values);
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown == "Code already in use!", k.duplicate) << shown.toStdString();
        // After a refused write the row stays in insert state, the counter is unchanged, and the
        // table still holds only the seeded row.
        EXPECT_EQ(rows->GetState(), TOEDataSet::dsInsert);
        EXPECT_EQ(Count("select l_slano from qxcontrl"), counter);
        EXPECT_EQ(Count("select count(*) from qxnumtest"), 1);
        rows->Cancel();
    }
    // The next two numbers are held by rows written past the counter.
    Exec("insert into qxnumtest (num, code) values (:n, 'USED')", {{"n", counter + 1}});
    Exec("insert into qxnumtest (num, code) values (:n, 'USED')", {{"n", counter + 2}});
    EXPECT_EQ(write({{"code", "NEW"}, {"ref", "GOOD"}}), "");
    EXPECT_EQ(rows->FieldByName("num").AsInteger(), counter + 3);
    EXPECT_EQ(Count("select l_slano from qxcontrl"), counter + 3);
    EXPECT_EQ(rules.LastSerial, double(counter + 3));
}

// MAX + 1 numbers: tried again only when another writer took the number.
TEST_P(NavigatorRulesTest, ALineNumberIsTriedAgainOnlyWhenTaken) {
    Exec(
        "create table qxnumline (doc integer not null, line integer not null, code varchar(10) "
        "not null, primary key (doc, line))");
    // A second connection acts as another writer.
    auto other = area_.Connect();
    const QString max = "select max(line) from qxnumline where doc = :doc";
    int tries = 0;
    auto insert = [&](const QVariant& code, bool raceOnce) {
        tries = 0;
        InsertWithNextNumber(*db_, max, {{"doc", 1}}, [&](qint64 line) {
            ++tries;
            if (raceOnce && tries == 1)
                Exec(*other, "insert into qxnumline (doc, line, code) values (1, :l, 'OTHER')",
                     {{"l", line}});
            Exec("insert into qxnumline (doc, line, code) values (1, :l, :c)",
                 {{"l", line}, {"c", code}});
        });
    };
    insert("FIRST", true);
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(One("select line from qxnumline where code = 'FIRST'").toInt(), 2);
    // A null code breaks not null; that failure has nothing to do with the number, so it is thrown
    // as EOdbcError after one try.
    EXPECT_THROW(insert(QVariant(), false), EOdbcError);  // a missing value
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(Count("select count(*) from qxnumline"), 2);
}

TEST_P(NavigatorRulesTest, DetailLinesFollowTheirMastersLastLine) {
    for (int line : {1, 2, 5})
        Exec("insert into qxsladpt (slanumber, slalineno) values (7, :l)", {{"l", line}});
    auto lines = OpenSet(*db_, "select * from qxsladpt where slanumber = :n", "qxsladpt",
                         {"slanumber", "slalineno"}, {{"n", 7}});
    TNavigatorRecordRules rules(lines.get());
    rules.SetHost(HostFor(*db_, "JANE"));
    // The sequence field gets the highest line of the current master plus one: 5 + 1 = 6 for
    // master 7, and 1 for master 8, which has no lines.
    rules.SequenceField = "slalineno";
    rules.MasterField = "slanumber";
    QVariant master = 7;
    rules.MasterKeyValue = [&] { return master; };
    // meanwhile runs inside the write, after PrepareWrite has chosen the number, so another
    // connection can take that number first.
    auto addLine = [&](const std::function<void()>& meanwhile) {
        lines->Insert();
        rules.ApplyFieldDefaults();
        rules.PostAndAudit([&] {
            rules.PrepareWrite({});
            if (meanwhile) meanwhile();
        });
        return lines->FieldByName("slalineno").AsInteger();
    };
    EXPECT_EQ(addLine(nullptr), 6);
    master = 8;
    EXPECT_EQ(addLine(nullptr), 1);

    // Another program adds the same line number first: the next is taken.
    auto other = area_.Connect();
    bool once = true;
    master = 7;
    const qlonglong line = addLine([&] {
        if (!once) return;
        once = false;
        Exec(*other, "insert into qxsladpt (slanumber, slalineno) values (7, :l)",
             {{"l", lines->FieldByName("slalineno").AsInteger()}});
    });
    EXPECT_EQ(line, 8);
    EXPECT_EQ(Count("select count(*) from qxsladpt where slanumber = 7"), 6);
}

TEST_P(NavigatorRulesTest, DuplicateKeysAndFailedWritesKeepTheRecord) {
    auto types = OpenSet(*db_, "select * from qxacttyp order by code", "qxacttyp", {"code"});
    TNavigatorRecordRules rules(types.get());
    rules.SetHost(HostFor(*db_, "JANE"));
    types->Insert();
    types->FieldByName("code").SetAsString("OPEN");
    types->FieldByName("actdesc").SetAsString("Again");
    // A key that exists is refused with "Code already in use!"; the record keeps its insert state
    // and values, and the table still holds one OPEN row.
    EXPECT_EQ(Refusal([&] { rules.PostAndAudit(nullptr); }), "Code already in use!");
    EXPECT_EQ(types->GetState(), TOEDataSet::dsInsert);
    EXPECT_EQ(types->FieldByName("actdesc").AsString(), "Again");
    EXPECT_EQ(Count("select count(*) from qxacttyp where code = 'OPEN'"), 1);
    // Only the key changes, and the same record then posts.
    types->FieldByName("code").SetAsString("CALLBACK");
    EXPECT_EQ(Refusal([&] { rules.PostAndAudit(nullptr); }), "");
    EXPECT_EQ(Count("select count(*) from qxacttyp where code = 'CALLBACK'"), 1);

    // Any other failure shows what the driver said; the edit stays.
    ASSERT_TRUE(types->Locate("code", "CALLBACK"));
    types->Edit();
    types->FieldByName("actdesc").SetAsString("Call the client back");
    // The row is deleted behind the set, so the update finds no row; the message says so and the
    // set stays in edit.
    Exec("delete from qxacttyp where code = 'CALLBACK'");
    EXPECT_EQ(Refusal([&] { rules.PostAndAudit(nullptr); }),
              "The record was changed or deleted by another user");
    EXPECT_EQ(types->GetState(), TOEDataSet::dsEdit);
    EXPECT_EQ(types->FieldByName("actdesc").AsString(), "Call the client back");
}

// A window that writes more with the record (a condition's links, a call's
// actions) in the record's transaction: when that fails after the post, the
// write is rolled back and the record is edited again, not shown as saved.
TEST_P(NavigatorRulesTest, AFailureAfterThePostKeepsTheRecordInEdit) {
    auto types = OpenSet(*db_, "select * from qxacttyp order by code", "qxacttyp", {"code"});
    const int rows = types->RecordCount();
    TNavigatorRecordRules rules(types.get());
    rules.SetHost(HostFor(*db_, "JANE"));
    // The post runs in a transaction, and the insert into a table that does not exist then fails,
    // so Commit is never reached.
    rules.WriteRecord = [this](const std::function<void()>& post) {
        TTransaction transaction(*db_, TTransaction::kJoinOpen);
        post();
        Exec("insert into no_such_table (code) values ('X')");
        transaction.Commit();
    };

    types->Insert();
    types->FieldByName("code").SetAsString("CALLBACK");
    types->FieldByName("actdesc").SetAsString("Call back");
    EXPECT_NE(Refusal([&] { rules.PostAndAudit(nullptr); }), "");
    EXPECT_EQ(types->GetState(), TOEDataSet::dsInsert);
    EXPECT_EQ(types->FieldByName("code").AsString(), "CALLBACK");
    // The set's record count is back to its value before the insert, so the failed row is not kept
    // in the set.
    EXPECT_EQ(types->RecordCount(), rows);
    EXPECT_EQ(Count("select count(*) from qxacttyp where code = 'CALLBACK'"), 0);
    types->Cancel();

    ASSERT_TRUE(types->Locate("code", "OPEN"));
    const QString stored = types->FieldByName("actdesc").AsString();
    types->Edit();
    types->FieldByName("actdesc").SetAsString("Changed");
    EXPECT_NE(Refusal([&] { rules.PostAndAudit(nullptr); }), "");
    EXPECT_EQ(types->GetState(), TOEDataSet::dsEdit);
    EXPECT_EQ(types->FieldByName("actdesc").AsString(), "Changed");
    types->Cancel();
    // After Cancel, the field and the database both hold the value read before the edit.
    EXPECT_EQ(types->FieldByName("actdesc").AsString(), stored);
    EXPECT_EQ(One("select actdesc from qxacttyp where code = 'OPEN'").toString(), stored);
}

TEST_P(NavigatorRulesTest, AuditLinesFollowTheSwitches) {
    Audit("CAMSMAAD", true);
    Audit("CAMSMAED", false);
    Audit("CAMSMADL", true);
    auto majors = OpenSet(*db_, "select * from qxptmajr order by code", "qxptmajr", {"code"});
    TNavigatorRecordRules rules(majors.get());
    rules.SetHost(HostFor(*db_, "JANE"));
    rules.EventKey = "CAMSMA";
    rules.AuditEvents = true;
    // The switches are read from the ids made of EventKey followed by AD, ED and DL, for add, edit
    // and delete.
    rules.ReadAuditSwitches();
    EXPECT_TRUE(rules.AuditOnAdd());
    EXPECT_FALSE(rules.AuditOnEdit());
    EXPECT_TRUE(rules.AuditOnDelete());

    const QString code = "O'B:1%";
    majors->Insert();
    majors->FieldByName("code").SetAsString(code);
    rules.PostAndAudit(nullptr);
    majors->Edit();
    majors->FieldByName("descmajr").SetAsString("Odd one");
    rules.PostAndAudit(nullptr);
    rules.DeleteRecord();
    // The edit writes no line because its switch is off; each line names the table in upper case
    // and the key exactly as stored, quote and percent sign included.
    EXPECT_EQ(LogLines(), (QStringList{"Appended table QXPTMAJR key O'B:1% by JANE",
                                       "Deleted row table QXPTMAJR key O'B:1% by JANE"}));

    // The program's own log routine, when it gives one.
    QStringList logged;
    TNavigatorHost host = HostFor(*db_, "JANE");
    // When the host gives LogEvent, the line goes to it, and the text carries no " by user" part.
    host.LogEvent = [&](const QString& text) { logged << text; };
    rules.SetHost(host);
    majors->Insert();
    majors->FieldByName("code").SetAsString("NETCARD");
    rules.PostAndAudit(nullptr);
    EXPECT_EQ(logged, QStringList{"Appended table QXPTMAJR key NETCARD"});

    // Without AuditEvents nothing is written.
    rules.AuditEvents = false;
    // With AuditEvents off, the delete writes no line even though its switch is on.
    rules.DeleteRecord();
    EXPECT_EQ(logged.size(), 1);
}

// --- record locks ---

TEST_P(NavigatorRulesTest, TwoUsersCannotEditTheSameRecord) {
    auto janeDb = area_.Connect();
    auto bobDb = area_.Connect();
    // Jane is logged in: her login lock is held.
    TLoginLock janeLogin;
    // Each user's login lock is taken on that user's own connection and its spec is stored, which
    // marks both users as logged in.
    StoreLockSpec(*db_, "JANE", janeLogin.TakeLock(*janeDb, area_.Kind()));
    TLoginLock bobLogin;
    StoreLockSpec(*db_, "BOB", bobLogin.TakeLock(*bobDb, area_.Kind()));

    const QString sql = "select * from qxptmajr order by code";
    auto janeSet = OpenSet(*janeDb, sql, "qxptmajr", {"code"});
    auto bobSet = OpenSet(*bobDb, sql, "qxptmajr", {"code"});
    TNavigatorRecordRules jane(janeSet.get());
    jane.SetHost(HostFor(*janeDb, "JANE"));
    TNavigatorRecordRules bob(bobSet.get());
    bob.SetHost(HostFor(*bobDb, "BOB"));
    ASSERT_TRUE(janeSet->Locate("code", "HARDWARE"));
    ASSERT_TRUE(bobSet->Locate("code", "HARDWARE"));

    jane.LockCurrentRecord();
    EXPECT_TRUE(jane.HoldsLock());
    // The lock is stored in the database with the table in upper case and the key, and
    // RecordLockHolder reads the holder from there.
    EXPECT_EQ(RecordLockHolder(*db_, "QXPTMAJR", "HARDWARE"), "JANE");
    EXPECT_EQ(Refusal([&] { bob.LockCurrentRecord(); }), "User JANE" + kHeldBy);
    // Jane herself, in a second window, is refused as well.
    auto janeSet2 = OpenSet(*janeDb, sql, "qxptmajr", {"code"});
    ASSERT_TRUE(janeSet2->Locate("code", "HARDWARE"));
    TNavigatorRecordRules jane2(janeSet2.get());
    jane2.SetHost(HostFor(*janeDb, "JANE"));
    // The same user is refused in a second window too: a lock belongs to the record, not to the
    // window.
    EXPECT_EQ(Refusal([&] { jane2.LockCurrentRecord(); }), "User JANE" + kHeldBy);
    // Another record is free for Bob.
    ASSERT_TRUE(bobSet->Locate("code", "SOFTWARE"));
    // The second user can lock a different record of the same table.
    EXPECT_EQ(Refusal([&] { bob.LockCurrentRecord(); }), "");

    // Released, the record is Bob's to take; one row per record stays.
    jane.UnlockCurrentRecord();
    EXPECT_FALSE(jane.HoldsLock());
    bob.UnlockCurrentRecord();
    ASSERT_TRUE(bobSet->Locate("code", "HARDWARE"));
    EXPECT_EQ(Refusal([&] { bob.LockCurrentRecord(); }), "");
    EXPECT_EQ(RecordLockHolder(*db_, "QXPTMAJR", "HARDWARE"), "BOB");
    // Taking a record that was released reuses its row: there is still one row for this table and
    // key.
    EXPECT_EQ(
        Count(
            "select count(*) from qxlocks where curobjid = 'QXPTMAJR' and curobjkey = 'HARDWARE'"),
        1);
    EXPECT_EQ(Refusal([&] { jane.LockCurrentRecord(); }), "User BOB" + kHeldBy);

    bob.UnlockCurrentRecord();
    EXPECT_EQ(RecordLockHolder(*db_, "QXPTMAJR", "HARDWARE"), "");
    // Unlocking leaves the row in place with lockactive 'F'.
    EXPECT_EQ(
        Count("select count(*) from qxlocks where curobjkey = 'HARDWARE' and lockactive = 'F'"), 1);
}

// Two programs asking for the same record at the same moment: never both.
TEST_P(NavigatorRulesTest, TakingALockIsAtomic) {
    const QStringList users{"JANE", "BOB"};
    std::vector<std::unique_ptr<THdbc>> dbs;
    std::vector<std::unique_ptr<TLoginLock>> logins;
    for (const QString& user : users) {
        dbs.push_back(area_.Connect());
        logins.push_back(std::make_unique<TLoginLock>());
        StoreLockSpec(*db_, user, logins.back()->TakeLock(*dbs.back(), area_.Kind()));
    }
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> taken{0};
    std::atomic<int> errors{0};
    // Each thread tries 40 times, and a TRecordRuleError means the other thread holds the lock.
    // While it holds the lock, a thread counts how many are inside and checks that the stored
    // holder is itself; any overlap or other exception fails the test.
    auto work = [&](int who) {
        THdbc& db = *dbs[who];
        for (int i = 0; i < 40; ++i) {
            try {
                LockRecord(db, users[who], "QXPTMAJR", "HARDWARE");
            } catch (const TRecordRuleError&) {
                continue;  // the other one has it
            } catch (const std::exception&) {
                ++errors;
                continue;
            }
            if (++inside > 1) ++overlaps;
            ++taken;
            if (RecordLockHolder(db, "QXPTMAJR", "HARDWARE") != users[who]) ++overlaps;
            --inside;
            UnlockRecord(db, users[who], "QXPTMAJR", "HARDWARE");
        }
    };
    std::thread a(work, 0);
    std::thread b(work, 1);
    a.join();
    b.join();
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(errors, 0);
    EXPECT_GT(taken, 0);
    // After all the rounds, one lock row remains for the record.
    EXPECT_EQ(Count("select count(*) from qxlocks where curobjkey = 'HARDWARE'"), 1);
}

TEST_P(NavigatorRulesTest, ALockOfAUserWhoIsGoneIsTakenOver) {
    auto bobDb = area_.Connect();
    TLoginLock bobLogin;
    StoreLockSpec(*db_, "BOB", bobLogin.TakeLock(*bobDb, area_.Kind()));
    // Jane left a lock behind; her login lock names nothing that is held.
    Exec(
        "insert into qxlocks (curuserid, curobjid, curobjkey, lockactive) "
        "values ('JANE', 'QXPTMAJR', 'HARDWARE', 'T')");
    // The first user's spec is tried empty and as a value that names no held lock; the value
    // differs per backend. In both cases the lock is taken over.
    for (const QString& spec :
         {QString(), QString(GetParam() == Backend::Sqlite ? "F4242" : "4242")}) {
        StoreLockSpec(*db_, "JANE", spec);
        // The row is handed back to the first user each round, since the previous round gave it to
        // the second user.
        Exec("update qxlocks set curuserid = 'JANE', lockactive = 'T'");
        auto bobSet = OpenSet(*bobDb, "select * from qxptmajr order by code", "qxptmajr", {"code"});
        ASSERT_TRUE(bobSet->Locate("code", "HARDWARE"));
        TNavigatorRecordRules bob(bobSet.get());
        bob.SetHost(HostFor(*bobDb, "BOB"));
        // LockHolderLockFree is true for the user whose login lock is not held and false for the
        // user who is logged in.
        EXPECT_TRUE(bob.LockHolderLockFree("JANE"));
        EXPECT_FALSE(bob.LockHolderLockFree("BOB"));
        EXPECT_EQ(Refusal([&] { bob.LockCurrentRecord(); }), "") << spec.toStdString();
        EXPECT_EQ(RecordLockHolder(*db_, "QXPTMAJR", "HARDWARE"), "BOB");
    }
    // Taking over reuses the row, so qxlocks still holds a single row.
    EXPECT_EQ(Count("select count(*) from qxlocks"), 1);
}

TEST_P(NavigatorRulesTest, AUserKeepsLocksOnSeveralRecordsOfATable) {
    const QString sql = "select * from qxclidep order by cl_code, depcode";
    AddClient("ACME");
    AddDepartment("ACME", "SALES");
    AddDepartment("ACME", "IT");
    auto first = OpenSet(*db_, sql, "qxclidep", {"cl_code", "depcode"});
    auto second = OpenSet(*db_, sql, "qxclidep", {"cl_code", "depcode"});
    TNavigatorRecordRules window1(first.get());
    window1.SetHost(HostFor(*db_, "JANE"));
    TNavigatorRecordRules window2(second.get());
    window2.SetHost(HostFor(*db_, "JANE"));
    ASSERT_TRUE(first->Locate("depcode", "SALES"));
    ASSERT_TRUE(second->Locate("depcode", "IT"));
    // RecordKeyString joins the key fields in key order with commas.
    EXPECT_EQ(window1.RecordKeyString(), "ACME,SALES");

    window1.LockCurrentRecord();
    // One user can hold locks on two records of one table from two windows.
    window2.LockCurrentRecord();
    EXPECT_EQ(RecordLockHolder(*db_, "QXCLIDEP", "ACME,SALES"), "JANE");
    EXPECT_EQ(RecordLockHolder(*db_, "QXCLIDEP", "ACME,IT"), "JANE");
    // Releasing one leaves the other.
    window2.UnlockCurrentRecord();
    EXPECT_EQ(RecordLockHolder(*db_, "QXCLIDEP", "ACME,SALES"), "JANE");
    EXPECT_EQ(RecordLockHolder(*db_, "QXCLIDEP", "ACME,IT"), "");
    // The lock taken is released even when the row moved meanwhile.
    ASSERT_TRUE(first->Locate("depcode", "IT"));
    window1.UnlockCurrentRecord();
    EXPECT_EQ(RecordLockHolder(*db_, "QXCLIDEP", "ACME,SALES"), "");
}

// --- deleting ---

TEST_P(NavigatorRulesTest, AReferencedRecordIsNotDeleted) {
    AddClient("ACME");
    AddContact("ACME", "JSMITH");
    // Only the call refers to ACME by client_co; the contact is a detail row of ACME.
    AddCall(1000, {{"client_co", "ACME"}});
    auto clients = OpenSet(*db_, "select * from qxclient", "qxclient", {"code"});
    TNavigatorRecordRules rules(clients.get());
    rules.SetHost(HostFor(*db_, "JANE"));
    rules.DoRefCheckOnDelete = true;
    ASSERT_TRUE(clients->Locate("code", "ACME"));
    // The message names the referring table by the title "Calls"; nothing is deleted, and the set
    // still shows ACME.
    EXPECT_EQ(Refusal([&] { rules.DeleteRecord(); }),
              "This record is cross referenced in table(s) Calls - cannot delete");
    EXPECT_EQ(Count("select count(*) from qxclient where code = 'ACME'"), 1);
    EXPECT_EQ(Count("select count(*) from qxclicon where cl_code = 'ACME'"), 1);
    EXPECT_EQ(clients->FieldByName("code").AsString(), "ACME");
}

TEST_P(NavigatorRulesTest, ADeleteTakesItsDetailRowsAllOrNothing) {
    // Calls refer to departments and contacts (two-column keys) as well.
    Exec(
        "update qxddflds set ref_table = 'QXCLIDEP', ref_key = 'depcode' where code = "
        "'QXCALLSCLDEP_CO'");
    Exec(
        "update qxddflds set ref_table = 'QXCLICON', ref_key = 'clpercode' where code = "
        "'QXCALLSCLPER_CO'");
    Audit("MSCLCODL", true);
    // Each client gets two departments and two contacts, the detail rows the delete cascades to.
    for (const QString client : {"ACME", "BETA"}) {
        AddClient(client);
        AddDepartment(client, client + "SALES");
        AddDepartment(client, client + "IT");
        AddContact(client, client + "JS");
        AddContact(client, client + "JD");
    }
    // A call of another client names one of ACME's departments: the
    // contacts (checked and deleted first) must come back.
    AddCall(1000, {{"client_co", "OTHER"}, {"cldep_co", "ACMEIT"}});
    auto clients = OpenSet(*db_, "select * from qxclient order by code", "qxclient", {"code"});
    TNavigatorRecordRules rules(clients.get());
    rules.SetHost(HostFor(*db_, "JANE"));
    rules.DoRefCheckOnDelete = true;
    rules.AuditEvents = true;
    rules.EventKey = "MSCLCO";
    rules.ReadAuditSwitches();

    ASSERT_TRUE(clients->Locate("code", "ACME"));
    // A call refers to an ACME department, so the client is refused; its departments and its
    // contacts, which the cascade handles first, are all still there, and no audit line is
    // written.
    EXPECT_EQ(Refusal([&] { rules.DeleteRecord(); }),
              "This record is cross referenced in table(s) Calls - cannot delete");
    EXPECT_EQ(Count("select count(*) from qxclient where code = 'ACME'"), 1);
    EXPECT_EQ(Count("select count(*) from qxclidep where cl_code = 'ACME'"), 2);
    EXPECT_EQ(Count("select count(*) from qxclicon where cl_code = 'ACME'"), 2);
    EXPECT_EQ(clients->FieldByName("code").AsString(), "ACME");
    EXPECT_TRUE(LogLines().isEmpty());

    // Nothing refers to BETA's rows: the client goes with all of them.
    ASSERT_TRUE(clients->Locate("code", "BETA"));
    // BETA goes with its departments and contacts, with a single audit line for the client row;
    // ACME's contacts are untouched, and the set no longer finds BETA.
    EXPECT_EQ(Refusal([&] { rules.DeleteRecord(); }), "");
    EXPECT_EQ(Count("select count(*) from qxclient where code = 'BETA'"), 0);
    EXPECT_EQ(Count("select count(*) from qxclidep where cl_code = 'BETA'"), 0);
    EXPECT_EQ(Count("select count(*) from qxclicon where cl_code = 'BETA'"), 0);
    EXPECT_EQ(Count("select count(*) from qxclicon where cl_code = 'ACME'"), 2);
    EXPECT_EQ(LogLines(), QStringList{"Deleted row table QXCLIENT key BETA by JANE"});
    EXPECT_FALSE(clients->Locate("code", "BETA"));

    // Once the call is gone, ACME goes too.
    Exec("delete from qxcalls");
    ASSERT_TRUE(clients->Locate("code", "ACME"));
    // With the calls gone, nothing refers to ACME, and it goes with all of its rows.
    EXPECT_EQ(Refusal([&] { rules.DeleteRecord(); }), "");
    EXPECT_EQ(Count("select count(*) from qxclicon"), 0);
    EXPECT_EQ(Count("select count(*) from qxclidep"), 0);
}

TEST_P(NavigatorRulesTest, DetailRowsAreCheckedBeforeTheyGo) {
    // Major types own minor types; a minor type referenced by a call keeps
    // its major (the cascade looks below the first level).
    Exec("insert into qxptmajr (code, descmajr) values ('NET', 'Network')");
    Exec("insert into qxptminr (code, maj_code, descminr) values ('WIFI', 'NET', 'Wireless')");
    Exec("insert into qxptminr (code, maj_code, descminr) values ('CABLE', 'NET', 'Wired')");
    AddCall(1000, {{"typemajr", "HARDWARE"}, {"typeminr", "WIFI"}});
    auto majors = OpenSet(*db_, "select * from qxptmajr order by code", "qxptmajr", {"code"});
    TNavigatorRecordRules rules(majors.get());
    rules.SetHost(HostFor(*db_, "JANE"));
    rules.DoRefCheckOnDelete = true;
    ASSERT_TRUE(majors->Locate("code", "NET"));
    // NET is refused because a call refers to its minor WIFI, although the call's major type is
    // HARDWARE, not NET.
    EXPECT_EQ(Refusal([&] { rules.DeleteRecord(); }),
              "This record is cross referenced in table(s) Calls - cannot delete");
    EXPECT_EQ(Count("select count(*) from qxptminr where maj_code = 'NET'"), 2);
    // Moving the call to minor PC frees NET, which then goes with both of its minors.
    Exec("update qxcalls set typeminr = 'PC'");
    ASSERT_TRUE(majors->Locate("code", "NET"));
    EXPECT_EQ(Refusal([&] { rules.DeleteRecord(); }), "");
    EXPECT_EQ(Count("select count(*) from qxptminr where maj_code = 'NET'"), 0);
    EXPECT_EQ(Count("select count(*) from qxptmajr where code = 'NET'"), 0);
    // Without the check only the record itself goes.
    rules.DoRefCheckOnDelete = false;
    ASSERT_TRUE(majors->Locate("code", "SOFTWARE"));
    const int minors = Count("select count(*) from qxptminr where maj_code = 'SOFTWARE'");
    // Without the check, only the major row is deleted and its minors stay.
    rules.DeleteRecord();
    EXPECT_EQ(Count("select count(*) from qxptmajr where code = 'SOFTWARE'"), 0);
    EXPECT_EQ(Count("select count(*) from qxptminr where maj_code = 'SOFTWARE'"), minors);
}

// Each backend gets a named instance; NameOf supplies the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, NavigatorRulesTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
