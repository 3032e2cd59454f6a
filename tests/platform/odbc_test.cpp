/*
 * Runs each test against both the SQLite and the Postgres backend, using the ODBC wrapper classes:
 * THdbc connections, THstmt statements with named parameters, TOEDataSet editable result sets,
 * TTransaction scopes, TOESchema and the counter helper. For every test the fixture builds a fresh
 * TestDatabase, connects to it and creates an empty items table whose column types come from that
 * backend's dialect. The Count and Insert helpers work through their own THstmt, so a test can
 * check what the server holds apart from any open data set. The tests cover value round trips,
 * parameter binding, Locate, key-based posting, driver errors, transactions, refusal to load
 * libraries, index use, schema reading and counters taken from several threads at once.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <atomic>
#include <set>
#include <thread>

#include "framework/sql/counters.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/schema.h"
#include "tests/support/backends.h"
#include "tests/support/libraryprobe.h"
#include "tests/support/odbcenv.h"

namespace {

class OdbcTest : public ::testing::TestWithParam<Backend> {
protected:
    // database_ must exist before Connect. The dialect turns each type code, with its length and
    // decimals, into the backend's column type, so the same items layout works on both backends.
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(GetParam());
        db_ = database_->Connect();
        const TSqlDialect& d = TSqlDialect::ForKind(database_->Kind());
        db_->ExecSQL(
            QStringLiteral("create table items (code %1 not null, descr %2, qty %3, price %4, "
                           "due %5, notes %6, flag %7, primary key (code))")
                .arg(d.ColumnType("C", 10, 0), d.ColumnType("C", 254, 0), d.ColumnType("N", 10, 0),
                     d.ColumnType("N", 12, 2), d.ColumnType("D", 0, 0), d.ColumnType("M", 0, 0),
                     d.ColumnType("L", 0, 0)));
    }
    // The where text is appended straight after "items", so it must begin with a space, as in "
    // where qty = 1". The default empty string counts the whole table. count(*) always returns one
    // row, so the result of Fetch is not checked.
    long Count(const QString& where = QString()) {
        THstmt s(*db_);
        s.SetSQL(QStringLiteral("select count(*) from items") + where);
        s.Execute();
        s.Fetch();
        return s.Column(0).toLongLong();
    }
    // descr and qty are QVariants so a test can bind null; qty is null unless given. A failing
    // insert throws, and some tests expect that, for example on a duplicate key.
    void Insert(const QString& code, const QVariant& descr, const QVariant& qty = QVariant()) {
        THstmt s(*db_);
        s.SetSQL(
            QStringLiteral("insert into items (code, descr, qty) values (:code, :descr, :qty)"));
        s.ParamByName("code") = code;
        s.ParamByName("descr") = descr;
        s.ParamByName("qty") = qty;
        s.Execute();
    }
    // database_ is declared before db_, so db_ is destroyed first and the connection closes before
    // the test database goes away.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<THdbc> db_;
};

// One row sets every column and a second row sets only code and flag. Reading both back ordered by
// code puts "007" before "A1", and the leading zeros show the key was stored as text. The memo is
// 100000 characters plus non-ASCII text.
TEST_P(OdbcTest, EveryTypeRoundTripsWithNull) {
    const QDateTime due(QDate(2004, 3, 5), QTime(9, 7, 59));
    const QString memo = QString(100000, QLatin1Char('m')) + QStringLiteral("Zoë 日本");
    TOEDataSet ds(db_.get());
    ds.SetSQL(QStringLiteral("select * from items"));
    ds.SetUpdateTarget(QStringLiteral("items"), {QStringLiteral("code")});
    ds.Open();
    ds.Insert();
    ds.FieldByName("code").SetAsString("A1");
    ds.FieldByName("descr").SetAsString(QStringLiteral("Zoë – 日本 'x'"));
    ds.FieldByName("qty").SetAsInteger(1234567);
    ds.FieldByName("price").SetAsFloat(999.99);
    ds.FieldByName("due").SetAsDateTime(due);
    ds.FieldByName("notes").SetAsString(memo);
    ds.FieldByName("flag").SetAsString("T");
    // Post writes the new row through the update target, which is keyed on code.
    ds.Post();
    ds.Insert();
    ds.FieldByName("code").SetAsString("007");
    ds.FieldByName("flag").SetAsString("F");
    ds.Post();
    ds.Close();

    // Closing and reopening reads the rows back from the server, so the checks below see stored
    // values and not the data set's own copies.
    ds.SetSQL(QStringLiteral("select * from items order by code"));
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.First();
    EXPECT_EQ(ds.FieldByName("code").AsString(), "007");  // text stays text
    for (const char* f : {"descr", "qty", "price", "due", "notes"})
        EXPECT_TRUE(ds.FieldByName(f).IsNull()) << f;
    ds.Next();
    EXPECT_EQ(ds.FieldByName("descr").AsString(), QStringLiteral("Zoë – 日本 'x'"));
    EXPECT_EQ(ds.FieldByName("qty").AsInteger(), 1234567);
    EXPECT_EQ(ds.FieldByName("qty").DataKind(), odbcvalue::Kind::Integer);
    EXPECT_DOUBLE_EQ(ds.FieldByName("price").AsFloat(), 999.99);
    EXPECT_EQ(ds.FieldByName("price").DataKind(), odbcvalue::Kind::Float);
    EXPECT_EQ(ds.FieldByName("due").AsDateTime(), due);
    EXPECT_EQ(ds.FieldByName("due").DataKind(), odbcvalue::Kind::DateTime);
    EXPECT_EQ(ds.FieldByName("notes").AsString(), memo);
    EXPECT_EQ(ds.FieldByName("flag").AsString(), "T");

    // A date-time written as a parameter compares equal to the literal form.
    THstmt s(*db_);
    // The row written by Post with a bound date-time must match a query that uses the ODBC
    // timestamp escape for the same moment.
    s.SetSQL(QStringLiteral("select code from items where due = {ts '2004-03-05 09::07::59'}"));
    s.Execute();
    ASSERT_TRUE(s.Fetch());
    EXPECT_EQ(s.Column(0).toString(), "A1");
}

// The values hold quotes, colons, LIKE wildcards, a string exactly the 254-character column width,
// SQL text, a question mark and a null. They are stored under keys K0 to K6.
TEST_P(OdbcTest, HostileValuesGoInAsParameters) {
    const QString values[] = {QStringLiteral("it's"),
                              QStringLiteral("a:b ::c :name"),
                              QStringLiteral("100% _x_"),
                              QString(254, QLatin1Char('x')),
                              QStringLiteral("'); drop table items; --"),
                              QStringLiteral("?"),
                              QString()};
    int n = 0;
    for (const QString& v : values)
        Insert(QStringLiteral("K%1").arg(n++), v.isNull() ? QVariant() : QVariant(v));
    TOEDataSet ds(db_.get());
    ds.SetSQL(QStringLiteral("select code, descr from items where descr = :v"));
    for (const QString& v : values) {
        // descr = null matches no row in SQL, so the null value cannot be found this way and is
        // skipped.
        if (v.isNull()) continue;
        // Close comes before the new value is set, so each Open runs the query again with that
        // value.
        ds.Close();
        ds.ParamByName("v") = v;
        ds.Open();
        ASSERT_EQ(ds.RecordCount(), 1) << v.toStdString();
        EXPECT_EQ(ds.FieldByName("descr").AsString(), v);
    }
    // All seven values, the null included, made it in as rows.
    EXPECT_EQ(Count(), 7);
    // A value longer than its column is refused by the server, not cut.
    if (GetParam() == Backend::Postgres) {
        // Only Postgres is checked here: 300 characters exceed the 254-character descr column, and
        // the insert must throw instead of storing a cut value.
        EXPECT_THROW(Insert("LONG", QString(300, QLatin1Char('y'))), EOdbcError);
    }
}

TEST_P(OdbcTest, LocateHonoursCaseAndPartialOptions) {
    Insert("ABC", "Printer toner", 5);
    Insert("abd", "printer cable", 7);
    Insert("XYZ", "Screen");
    TOEDataSet ds(db_.get());
    ds.SetSQL(QStringLiteral("select * from items order by descr"));
    ds.Open();
    // Each case names a field, a value and the Locate options, and gives the code of the row it
    // should land on.
    struct Case {
        const char* field;
        QVariant value;
        int options;
        const char* found;  // nullptr: not found
    } cases[] = {
        {"code", "abc", TOEDataSet::loNone, nullptr},
        {"code", "abc", TOEDataSet::loCaseInsensitive, "ABC"},
        {"descr", "printer", TOEDataSet::loPartialKey, "abd"},
        {"descr", "PRINTER T", TOEDataSet::loCaseInsensitive | TOEDataSet::loPartialKey, "ABC"},
        {"qty", 7, TOEDataSet::loNone, "abd"},
        {"qty", "5", TOEDataSet::loNone, "ABC"},
        {"qty", QVariant(), TOEDataSet::loNone, "XYZ"},
    };
    // Traces: "printer", partial and case-sensitive, matches only "printer cable" (abd). "PRINTER
    // T", partial and case-insensitive, matches "Printer toner" (ABC). The string "5" matches qty
    // 5. A null value matches XYZ, whose qty is null.
    for (const Case& c : cases) {
        // Every case starts from the first row, so the row a previous case landed on plays no
        // part.
        ds.First();
        const bool found = ds.Locate(c.field, c.value, c.options);
        EXPECT_EQ(found, c.found != nullptr) << c.field << " " << c.value.toString().toStdString();
        if (found && c.found) {
            EXPECT_EQ(ds.FieldByName("code").AsString(), c.found);
        }
    }
    // The field names are separated by a semicolon and the values follow in the same order. "ABD"
    // matches "abd" only because of loCaseInsensitive, and 7 matches its qty.
    EXPECT_TRUE(ds.Locate("code;qty", {QStringLiteral("ABD"), 7}, TOEDataSet::loCaseInsensitive));
    // An unknown field name throws EDatabaseUsage instead of returning false.
    EXPECT_THROW(ds.Locate("nosuch", 1), EDatabaseUsage);
}

// The second connection sets qty to 42 after ds read 1. The update sent by Post may only hold
// descr, because qty was set back to the value it was read with. If qty were written too, it would
// overwrite the 42.
TEST_P(OdbcTest, PostWritesOnlyChangedColumnsByKey) {
    Insert("A", "first", 1);
    TOEDataSet ds(db_.get());
    ds.SetSQL(QStringLiteral("select * from items"));
    ds.SetUpdateTarget(QStringLiteral("items"), {QStringLiteral("code")});
    ds.Open();
    // Another program changes qty after we read the row.
    auto other = database_->Connect();
    other->ExecSQL(QStringLiteral("update items set qty = 42 where code = 'A'"));
    ds.Edit();
    ds.FieldByName("descr").SetAsString("second");
    ds.FieldByName("qty").SetAsInteger(1);  // same as read: not a change
    ds.Post();
    THstmt s(*db_);
    s.SetSQL(QStringLiteral("select descr, qty from items where code = 'A'"));
    s.Execute();
    ASSERT_TRUE(s.Fetch());
    EXPECT_EQ(s.Column(0).toString(), "second");
    EXPECT_EQ(s.Column(1).toLongLong(), 42);

    // A row deleted underneath is reported, and the edit stays open.
    other->ExecSQL(QStringLiteral("delete from items where code = 'A'"));
    // Because the row is now gone, the keyed update cannot write it. Post throws, the data set
    // stays in dsEdit, and Cancel brings back the last posted descr.
    ds.Edit();
    ds.FieldByName("descr").SetAsString("third");
    EXPECT_THROW(ds.Post(), EOdbcError);
    EXPECT_EQ(ds.GetState(), TOEDataSet::dsEdit);
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("descr").AsString(), "second");
}

// A binary column (a picture) keeps every byte through insert, read, edit
// and null, also when the value is longer than one read piece.
TEST_P(OdbcTest, BinaryValuesKeepEveryByte) {
    // The binary column type is chosen per backend here, not through the dialect.
    db_->ExecSQL(QStringLiteral("create table pictures (code varchar(10) not null, "
                                "picture %1, primary key (code))")
                     .arg(GetParam() == Backend::Postgres ? "bytea" : "blob"));
    QByteArray small;
    // small holds each byte value 0 to 255 once.
    for (int i = 0; i < 256; ++i) small.append(char(i));
    QByteArray large;
    // For example, i = 300 gives (2100 + 1) & 0xff = 53. The 30000 bytes are longer than one read
    // piece, so reading them back must join several pieces.
    for (int i = 0; i < 30000; ++i) large.append(char((i * 7 + i / 256) & 0xff));
    TOEDataSet ds(db_.get());
    ds.SetSQL(QStringLiteral("select * from pictures order by code"));
    ds.SetUpdateTarget(QStringLiteral("pictures"), {QStringLiteral("code")});
    ds.Open();
    for (const auto& [code, bytes] : {std::pair{"A", small}, std::pair{"B", large}}) {
        ds.Insert();
        ds.FieldByName("code").SetAsString(code);
        ds.FieldByName("picture").SetValue(bytes);
        ds.Post();
    }
    ds.Insert();
    ds.FieldByName("code").SetAsString("C");
    ds.Post();
    // Row C never set its picture. The null value turns into an empty byte array, so nothing was
    // carried over from row B.
    EXPECT_EQ(ds.FieldByName("picture").Value().toByteArray(), QByteArray());

    // Refresh reads the three rows back from the server before they are checked.
    ds.Refresh();
    ASSERT_EQ(ds.RecordCount(), 3);
    ds.First();
    EXPECT_EQ(ds.FieldByName("picture").DataKind(), odbcvalue::Kind::Binary);
    EXPECT_EQ(ds.FieldByName("picture").Value().toByteArray(), small);
    ds.Next();
    EXPECT_EQ(ds.FieldByName("picture").Value().toByteArray(), large);
    ds.Next();
    EXPECT_TRUE(ds.FieldByName("picture").IsNull());

    // Edited: the new bytes replace the old; set to null it is null.
    ds.First();
    ds.Edit();
    ds.FieldByName("picture").SetValue(large);
    ds.Post();
    ds.Next();
    ds.Edit();
    ds.FieldByName("picture").SetValue(QVariant());
    ds.Post();
    // A separate data set reads what the server stored, not what ds kept in memory.
    TOEDataSet check(db_.get());
    check.SetSQL(QStringLiteral("select code, picture from pictures where code = :code"));
    check.ParamByName("code") = QStringLiteral("A");
    check.Open();
    EXPECT_EQ(check.FieldByName("picture").Value().toByteArray(), large);
    check.Close();
    check.ParamByName("code") = QStringLiteral("B");
    check.Open();
    EXPECT_TRUE(check.FieldByName("picture").IsNull());
}

// A failed Post must raise an EOdbcError that is both an integrity violation and a duplicate key,
// and it must carry the driver's message.
TEST_P(OdbcTest, DuplicateKeyIsAnIntegrityErrorAndLeavesTheInsertOpen) {
    Insert("A", "first");
    TOEDataSet ds(db_.get());
    ds.SetSQL(QStringLiteral("select * from items"));
    ds.SetUpdateTarget(QStringLiteral("items"), {QStringLiteral("code")});
    ds.Open();
    ds.Insert();
    ds.FieldByName("code").SetAsString("A");
    ds.FieldByName("descr").SetAsString("again");
    try {
        ds.Post();
        FAIL() << "duplicate key accepted";
    } catch (const EOdbcError& e) {
        EXPECT_TRUE(e.IsIntegrityViolation())
            << e.SqlState().toStdString() << " " << e.Message().toStdString();
        EXPECT_TRUE(e.IsDuplicateKey()) << e.SqlState().toStdString();
        EXPECT_FALSE(e.Message().isEmpty());
    }
    // A missing value is an integrity error too, but no duplicate.
    try {
        // Leaving out the not-null key is an integrity violation but not a duplicate key, which
        // shows the two checks differ.
        db_->ExecSQL(QStringLiteral("insert into items (descr) values ('no code')"));
        FAIL() << "missing key accepted";
    } catch (const EOdbcError& e) {
        EXPECT_TRUE(e.IsIntegrityViolation()) << e.SqlState().toStdString();
        EXPECT_FALSE(e.IsDuplicateKey()) << e.SqlState().toStdString();
    }
    // After the failed Post, ds is still inserting with its values kept, so changing only the code
    // lets the same insert succeed.
    EXPECT_EQ(ds.GetState(), TOEDataSet::dsInsert);
    EXPECT_EQ(ds.FieldByName("descr").AsString(), "again");
    ds.FieldByName("code").SetAsString("B");
    ds.Post();
    EXPECT_EQ(Count(), 2);
    // Delete removes row A both on the server and in the data set, so both counts drop to one.
    ds.Locate("code", "A");
    ds.Delete();
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(ds.RecordCount(), 1);
}

TEST_P(OdbcTest, TransactionsCommitAllOrNothing) {
    {
        // TTransaction is left without Commit, so its destructor rolls back both inserts.
        TTransaction t(*db_);
        Insert("A", "one");
        Insert("B", "two");
        // no commit: rolled back on leaving the scope
    }
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(db_->InTransaction());
    try {
        // The duplicate insert throws before Commit is reached. Leaving the try block destroys t,
        // which rolls back the first insert too, so the count stays 0.
        TTransaction t(*db_);
        Insert("A", "one");
        Insert("A", "duplicate");
        t.Commit();
    } catch (const EOdbcError&) {
    }
    EXPECT_EQ(Count(), 0);
    {
        TTransaction t(*db_);
        Insert("A", "one");
        t.Commit();
    }
    EXPECT_EQ(Count(), 1);
}

TEST_P(OdbcTest, DriverErrorsCarryTheDriversText) {
    try {
        // A syntax error must come with both a message and an SQLSTATE.
        db_->ExecSQL(QStringLiteral("selec * from items"));
        FAIL();
    } catch (const EOdbcError& e) {
        EXPECT_FALSE(e.Message().isEmpty());
        EXPECT_FALSE(e.SqlState().isEmpty());
    }
    try {
        db_->ExecSQL(QStringLiteral("select * from no_such_table"));
        FAIL();
    } catch (const EOdbcError& e) {
        EXPECT_TRUE(e.Message().contains("no_such_table", Qt::CaseInsensitive))
            << e.Message().toStdString();
    }
    // IM002 is the ODBC SQLSTATE for a data source that is not found. After the failed Connect,
    // the connection must not report itself as connected.
    THdbc missing;
    missing.DataSource = QStringLiteral("NoSuchDataSource");
    try {
        missing.Connect();
        FAIL();
    } catch (const EOdbcError& e) {
        EXPECT_EQ(e.SqlState(), "IM002") << e.Message().toStdString();
    }
    EXPECT_FALSE(missing.Connected());
    THstmt s(*db_);
    s.SetSQL(QStringLiteral("select * from items where code = :code"));
    // An unknown parameter name throws EDatabaseUsage at once, without running the statement.
    EXPECT_THROW(s.ParamByName("nope"), EDatabaseUsage);
}

// No statement loads a library into the program, on any connection: the
// plain one, its streaming twin, either form of the function.
TEST_P(OdbcTest, StatementsCannotLoadALibrary) {
    LibraryProbe probe;
    // The streaming twin is a second connection and needs its own Connect.
    std::unique_ptr<THdbc> twin = db_->StreamingTwin();
    twin->Connect();
    const QString load = probe.LoadStatement();
    for (THdbc* db : {db_.get(), twin.get()}) {
        // Three forms are tried on each connection: the probe's load statement, the same with an
        // explicit entry-point argument, and one with the function name quoted in upper case.
        for (const QString& sql : {load, QString(load).replace("')", "', 'sqlite3_probe_init')"),
                                   QString(load).replace("load_extension", "\"LOAD_EXTENSION\"")}) {
            SCOPED_TRACE(sql.toStdString());
            THstmt s(*db);
            s.SetRawSQL(sql);
            try {
                s.Execute();
                // The row is fetched and its column read, so a refusal that only shows while a row
                // is produced still throws here.
                if (s.Fetch()) (void)s.Column(0);
                ADD_FAILURE() << "ran";
            } catch (const EOdbcError& e) {
                // The refusal text is checked only on SQLite. On both backends the probe must stay
                // unloaded.
                if (GetParam() == Backend::Sqlite) {
                    EXPECT_TRUE(e.Message().contains(LoadRefusedText()))
                        << e.Message().toStdString();
                }
            }
            EXPECT_FALSE(probe.Loaded());
        }
    }
}

// A number bound for an exact numeric column is compared as an exact number:
// the key's index serves the look-up (the server is told to avoid a scan
// wherever it can), and the value reaches the server as written.
TEST_P(OdbcTest, NumbersForExactColumnsUseTheirIndex) {
    const TSqlDialect& d = TSqlDialect::ForKind(database_->Kind());
    db_->ExecSQL(
        QStringLiteral("create table keyed (num %1 not null, amount %2, primary key (num))")
            .arg(d.ColumnType("N", 10, 0), d.ColumnType("N", 12, 2)));
    // A non-unique index on amount serves the amount look-ups, and the primary key serves the num
    // look-ups.
    db_->ExecSQL(d.CreateIndex("keyedamount", "keyed", {"amount"}, false));
    for (int i = 1; i <= 300; ++i) {
        THstmt s(*db_);
        s.SetSQL(QStringLiteral("insert into keyed (num, amount) values (:num, :amount)"));
        s.ParamByName("num") = i;
        // amount is bound as text, for example "150.10" for i = 150.
        s.ParamByName("amount") = QStringLiteral("%1.10").arg(i);
        s.Execute();
    }
    const bool pg = GetParam() == Backend::Postgres;
    // With enable_seqscan off, Postgres avoids a sequential scan wherever an index can serve.
    if (pg) db_->ExecSQL(QStringLiteral("set enable_seqscan = off"));
    const struct {
        const char* where;
        QVariant value;
        int found;
    } cases[] = {
        {"num = :v", 150, 150},      {"num = :v", qlonglong(150), 150}, {"num = :v", 150.0, 150},
        {"amount = :v", 150.1, 150}, {"amount = :v", 150.25, 0},
    };
    // Whole-table reads of keyed by this connection so far.
    std::unique_ptr<THdbc> twin = db_->StreamingTwin();
    twin->Connect();
    if (pg) twin->ExecSQL(QStringLiteral("set enable_seqscan = off"));
    // Reads the seq_scan count for keyed within the current transaction. On SQLite it returns 0
    // before and after, so the scan check always passes; -1 means no statistics row was found.
    auto scans = [&](THdbc& db) {
        if (!pg) return 0;
        THstmt s(db);
        s.SetRawSQL(QStringLiteral(
            "select seq_scan from pg_stat_xact_user_tables where relname = 'keyed'"));
        s.Execute();
        return s.Fetch() ? s.Column(0).toInt() : -1;
    };
    // 150 as int, as long long or as double finds num 150. 150.1 finds amount 150.10. 150.25
    // matches no row, so 0 is expected.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + c.value.toString().toStdString());
        for (THdbc* db : {db_.get(), twin.get()})
            for (bool prepared : {false, true}) {
                const int before = scans(*db);
                THstmt s(*db);
                s.SetSQL(QStringLiteral("select num from keyed where ") + c.where);
                s.ParamByName("v") = c.value;
                if (prepared) s.Prepare();
                s.Execute();
                EXPECT_EQ(s.Fetch() ? s.Column(0).toInt() : 0, c.found);
                s.Close();
                // An unchanged count means the look-up made no whole-table read, on both
                // connections and whether or not the statement was prepared.
                EXPECT_EQ(scans(*db), before)
                    << "whole-table reads " << (db == twin.get()) << prepared;
            }
    }
    // Numbers keep their value on the way in, on both connections.
    for (THdbc* db : {db_.get(), twin.get()})
        for (double v : {0.1, -2.5, 123456789012.25, 1e20, -1e-7}) {
            SCOPED_TRACE(v);
            THstmt s(*db);
            // The bound value is echoed back, and exact equality checks that no digits were lost
            // on the way in.
            s.SetSQL(QStringLiteral("select :v"));
            s.ParamByName("v") = v;
            s.Execute();
            ASSERT_TRUE(s.Fetch());
            EXPECT_EQ(s.Column(0).toDouble(), v);
        }
}

// A keyed read is prepared once and opened again and again: each opening
// shows the rows of its own values, whatever type they come in, and after
// the connection was lost and made again.
TEST_P(OdbcTest, AKeyedReadShowsTheRowsOfEachOpening) {
    Insert(QStringLiteral("A"), QStringLiteral("first"), 1);
    Insert(QStringLiteral("B"), QStringLiteral("second"), 2);
    Insert(QStringLiteral("C"), QStringLiteral("third"), 2);
    TOEDataSet ds(db_.get());
    ds.SetSQL(QStringLiteral("select code, descr from items where qty = :qty order by code"));
    // KeyedRead is switched on before the first Open.
    ds.KeyedRead = true;
    const struct {
        QVariant qty;
        QStringList codes;
        bool reconnect;
    } cases[] = {
        {1, {"A"}, false},       {2.0, {"B", "C"}, false}, {qlonglong(3), {}, false},
        {QVariant(), {}, false}, {2, {"B", "C"}, true},    {1.0, {"A"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qty.toString().toStdString() + (c.reconnect ? " reconnected" : ""));
        // The connection is dropped and made again before reopening, and the data set must still
        // show the right rows.
        if (c.reconnect) {
            db_->Disconnect();
            db_->Connect();
        }
        ds.Close();
        ds.ParamByName(QStringLiteral("qty")) = c.qty;
        ds.Open();
        QStringList codes;
        for (ds.First(); !ds.Eof(); ds.Next()) codes << ds.FieldByName("code").AsString();
        EXPECT_EQ(codes, c.codes);
    }
    // A keyed read inside a transaction sees the transaction's own rows.
    TTransaction t(*db_);
    Insert(QStringLiteral("D"), QStringLiteral("fourth"), 1);
    ds.Close();
    ds.ParamByName(QStringLiteral("qty")) = 1;
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 2);
}

TEST_P(OdbcTest, SchemaReaderSeesTablesColumnsAndIndexes) {
    const TSqlDialect& d = TSqlDialect::ForKind(database_->Kind());
    db_->ExecSQL(d.CreateIndex("itemsdescr", "items", {"descr", "qty"}, false));
    TOESchema schema(*db_);
    // The table lookup is checked with a name in a different case from the one used to create the
    // table.
    EXPECT_TRUE(schema.TableExists("ITEMS"));
    EXPECT_FALSE(schema.TableExists("nothing"));
    QStringList names;
    // Names are lowercased because backends may report them in upper case. The order must follow
    // the create statement.
    for (const TSchemaColumn& c : schema.Columns("items")) names << c.name.toLower();
    EXPECT_EQ(names, QStringList({"code", "descr", "qty", "price", "due", "notes", "flag"}));
    bool found = false;
    for (const TSchemaIndex& i : schema.Indexes("items")) {
        // Other indexes, such as the one behind the primary key, may be listed too, so only
        // itemsdescr is checked.
        if (i.name.toLower() != "itemsdescr") continue;
        found = true;
        EXPECT_FALSE(i.unique);
        EXPECT_EQ(i.columns.size(), 2);
    }
    EXPECT_TRUE(found);
}

// Three threads, each on its own connection, take 100 counter values from a table that starts at
// 999. All 300 values must differ and run from 1000 to 1299, which means each take adds one to the
// stored value and no two takes see the same value.
TEST_P(OdbcTest, CountersNeverRepeatAcrossConnections) {
    const TSqlDialect& d = TSqlDialect::ForKind(database_->Kind());
    db_->ExecSQL(
        QStringLiteral("create table qxcontrl (l_callno %1)").arg(d.ColumnType("N", 10, 0)));
    db_->ExecSQL(QStringLiteral("insert into qxcontrl (l_callno) values (999)"));
    constexpr int kPerWorker = 100;
    std::vector<qint64> got[3];
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (auto& out : got) {
        // Each thread writes only to its own vector in got. Failures are counted in an atomic
        // because several threads add to it.
        workers.emplace_back([&, this] {
            try {
                auto db = database_->Connect();
                for (int i = 0; i < kPerWorker; ++i) out.push_back(TakeCounter(*db, d, "l_callno"));
            } catch (const std::exception& e) {
                ++failures;
                ADD_FAILURE() << e.what();
            }
        });
    }
    for (auto& w : workers) w.join();
    ASSERT_EQ(failures, 0);
    std::set<qint64> all;
    for (auto& v : got) all.insert(v.begin(), v.end());
    EXPECT_EQ(all.size(), size_t(3 * kPerWorker));
    EXPECT_EQ(*all.begin(), 1000);
    EXPECT_EQ(*all.rbegin(), 999 + 3 * kPerWorker);
}

// Each test runs once per backend, and NameOf gives the suffix that names the run.
INSTANTIATE_TEST_SUITE_P(Backends, OdbcTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
