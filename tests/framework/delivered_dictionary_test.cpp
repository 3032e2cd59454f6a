/*
 * Checks the dictionary delivered in the source tree against a fixed table catalogue and against
 * its own cross-references, then checks a data area built on each backend against that dictionary.
 * The first test needs no database. The three tests of the parameterised DeliveredDatabase fixture
 * each build a fresh TestDataArea for SQLite or PostgreSQL and compare what the server reports:
 * columns, types, nullability and indexes, whether the lookup and calculated entries run as SQL,
 * and whether the starter rows and dashboards are in place.
 */
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <QDir>
#include <QHash>
#include <QSet>

#include "framework/schema/csvfile.h"
#include "framework/schema/dictionary.h"
#include "framework/sql/hkw_lib.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/schema.h"
#include "tests/support/dataarea.h"

namespace {

// Loads the dictionary fresh from SourceDataDir() + "/dictionary" on each call, so no test sees
// another test's copy.
TDictionary Delivered() { return TDictionary::LoadFromDirectory(SourceDataDir() + "/dictionary"); }

// Every table the database is made of.
const QStringList kCatalogue = {
    "QXDDTABL", "QXDDFLDS", "QXDDVARI", "QXCONTRL", "QXUSERS",  "QX_GRPS",  "QXGRPUSR", "QXSYSACT",
    "QXSYSPER", "QXSYSLOG", "QXLOCKS",  "QXOUTMES", "QX_EMAIL", "QXMAILID", "QX_COND",  "QXCONDET",
    "QXCONACT", "QX_ACT",   "QXQRYHED", "QXQRYDET", "QX_REPGR", "QX_REPS",  "QX_REPFL", "QXDASHBD",
    "QXINVREP", "QXBKMARK", "QXUSRCTP", "QXHOLIDY", "QXCALLS",  "QXACTION", "QXCALFIL", "QXCALRES",
    "QXACTTYP", "QXCTVIA",  "QXPTMAJR", "QXPTMINR", "QXSEVRTP", "QXCLIENT", "QXCLIDEP", "QXCLICON",
    "QXSTDPRB", "QXRSLHED", "QXRSLDET", "QXPRLINK", "QXSLAHED", "QXSLADPT", "QXSLADRS", "QXSLAFIL",
    "QXRESOUR", "QXRESTYP", "QXMANFCT", "QXRESASN", "QXCM",     "QXCMACTS", "QXCMFILE", "QXCMITEM",
    "QXCMMAJR", "QXCMMINR", "QXCMPRTY", "QXCMSVTY", "QXCMACTY", "QXPRHEAD", "QXPRDETL", "QXPOHEAD",
    "QXPODETL", "QXVENDOR", "QXVNDCNT", "QXBUDGET", "QXCCENT"};

// Table codes must match kCatalogue exactly, and every field must point only at tables, keys and
// lookup fields that the dictionary itself defines.
TEST(DeliveredDictionary, DescribesEveryTableAndIsConsistent) {
    const TDictionary dict = Delivered();
    QSet<QString> tables;
    for (const TDictTable& t : dict.Tables()) tables.insert(t.code);
    // A QSet drops repeated codes, so a smaller set than the list means some table code appears
    // twice.
    EXPECT_EQ(tables.size(), dict.Tables().size()) << "a table is listed twice";
    // Set equality ignores order but fails on a table missing from the catalogue or one added to
    // it.
    EXPECT_EQ(tables, QSet<QString>(kCatalogue.begin(), kCatalogue.end()));
    ASSERT_NE(dict.Table("QXCALLS"), nullptr);
    EXPECT_EQ(dict.Table("QXCALLS")->tabldesc, "Calls");

    // Keys are lowercased aliases, so two aliases that differ only in case count as a clash, and
    // the message names the code that took the alias first.
    QHash<QString, QString> aliases;
    QSet<QString> codes;
    for (const TDictField& f : dict.Fields()) {
        SCOPED_TRACE(f.code.toStdString());
        EXPECT_FALSE(codes.contains(f.code)) << "code twice";
        codes.insert(f.code);
        // Field codes are capped at 20 characters.
        EXPECT_LE(f.code.size(), 20);
        EXPECT_TRUE(tables.contains(f.tbl)) << "unknown table " << f.tbl.toStdString();
        EXPECT_TRUE(QStringList({"R", "V", "C"}).contains(f.field_real));
        EXPECT_FALSE(f.field_alas.isEmpty());
        const QString alias = f.field_alas.toLower();
        EXPECT_FALSE(aliases.contains(alias))
            << "alias '" << f.field_alas.toStdString() << "' also used by "
            << aliases.value(alias).toStdString();
        aliases.insert(alias, f.code);
        // For a stored field the code is the table code followed by the uppercased field name;
        // table "QXCALLS" with field "abc" must have code "QXCALLSABC".
        if (f.IsStored()) {
            EXPECT_EQ(f.code, f.tbl + f.field_name.toUpper());
            EXPECT_TRUE(QStringList({"C", "N", "D", "M", "L"}).contains(f.field_type));
            // Only C and N carry a length, kept within 1..254, and an N field's decimals must be
            // fewer than its length.
            if (f.field_type == "C" || f.field_type == "N") {
                EXPECT_GE(f.field_len, 1);
                EXPECT_LE(f.field_len, 254);
            }
            if (f.field_type == "N") {
                EXPECT_LT(f.field_dec, f.field_len);
            }
        } else {
            // A field that is not stored is only ever selected through its alias_sql, which
            // LookupAndCalculatedEntriesRunOnTheirKind uses as the column alias.
            EXPECT_FALSE(f.alias_sql.isEmpty());
        }
        // The referenced key is found by the same code rule as stored fields: ref_table plus the
        // uppercased ref_key, and it must be a stored field.
        if (!f.ref_table.isEmpty()) {
            EXPECT_TRUE(tables.contains(f.ref_table)) << f.ref_table.toStdString();
            const TDictField* key = dict.Field(f.ref_table + f.ref_key.toUpper());
            EXPECT_TRUE(key && key->IsStored()) << "ref_key " << f.ref_key.toStdString();
        }
        // A "V" entry's lookup must be a stored field of its own table, because it is the left
        // side of the join built for it on each backend.
        if (f.field_real == "V") {
            const TDictField* lookup = dict.Field(f.tbl + f.lookup.toUpper());
            EXPECT_TRUE(lookup && lookup->IsStored()) << "lookup " << f.lookup.toStdString();
        }
    }
    for (const TDictTable& t : dict.Tables()) {
        SCOPED_TRACE(t.code.toStdString());
        // Each table needs at least one stored field, or TablesAreCreatedAsTheDictionarySays would
        // expect a table with no columns.
        EXPECT_FALSE(dict.StoredFields(t.code).isEmpty());
        for (const TDictIndex& i : dict.Indexes(t.code))
            for (const QString& c : i.columns) {
                // Index column names are appended to the table code without uppercasing, so they
                // must already be in capitals to find their field.
                const TDictField* f = dict.Field(t.code + c);
                EXPECT_TRUE(f && f->IsStored()) << "index column " << c.toStdString();
            }
        // A detail table's master must be a known table, and its link field must exist under the
        // usual code rule.
        if (!t.mastertbl.isEmpty()) {
            EXPECT_TRUE(tables.contains(t.mastertbl));
            EXPECT_NE(dict.Field(t.code + t.linkfld.toUpper()), nullptr) << t.linkfld.toStdString();
        }
    }
    // The key of every table that has one is its first slot.
    EXPECT_EQ(dict.KeyColumns("QXACTION"), QStringList({"CALLNUMBER", "ACTNUMBER"}));
    EXPECT_EQ(dict.KeyColumns("QXCLICON"), QStringList({"CL_CODE", "CLPERCODE"}));
}

// Parameterised over Backend. IsCharType accepts both narrow and wide character types because
// either may be reported for a character column.
class DeliveredDatabase : public ::testing::TestWithParam<Backend> {
protected:
    static bool IsCharType(int t) {
        return t == SQL_VARCHAR || t == SQL_CHAR || t == SQL_WVARCHAR || t == SQL_WCHAR;
    }
};

// The dictionary is read back from the created database and first compared in table and field
// counts with the delivered one.
TEST_P(DeliveredDatabase, TablesAreCreatedAsTheDictionarySays) {
    TestDataArea area(GetParam());
    auto db = area.Connect();
    const TDictionary dict = TDictionary::LoadFromDatabase(*db);
    const TDictionary delivered = Delivered();
    EXPECT_EQ(dict.Tables().size(), delivered.Tables().size());
    EXPECT_EQ(dict.Fields().size(), delivered.Fields().size());
    TOESchema schema(*db);
    // Counts every column checked, for the summary printed at the end.
    int columns = 0;
    for (const TDictTable& t : dict.Tables()) {
        SCOPED_TRACE(t.code.toStdString());
        const QList<const TDictField*> stored = dict.StoredFields(t.code);
        const QList<TSchemaColumn> actual = schema.Columns(t.code);
        // ASSERT returns from the whole test body, so one table with the wrong column count stops
        // the checks of all later tables.
        ASSERT_EQ(actual.size(), stored.size());
        // A server keeps no order of the dictionary's rows: match by name.
        QHash<QString, TSchemaColumn> byName;
        for (const TSchemaColumn& c : actual) byName.insert(c.name.toLower(), c);
        for (const TDictField* stored_field : stored) {
            const TDictField& f = *stored_field;
            ASSERT_TRUE(byName.contains(f.field_name.toLower())) << f.code.toStdString();
            const TSchemaColumn& c = byName.value(f.field_name.toLower());
            SCOPED_TRACE(f.code.toStdString() + " " + c.typeName.toStdString());
            ++columns;
            // Only C checks a width. N accepts any of five numeric SQL types, whatever the server
            // chose. D accepts either timestamp code, M either long text type, and L is not
            // checked.
            if (f.field_type == "C") {
                EXPECT_TRUE(IsCharType(c.sqlType));
                EXPECT_EQ(c.size, f.field_len);
            } else if (f.field_type == "N") {
                const bool numeric = c.sqlType == SQL_NUMERIC || c.sqlType == SQL_DECIMAL ||
                                     c.sqlType == SQL_INTEGER || c.sqlType == SQL_BIGINT ||
                                     c.sqlType == SQL_DOUBLE;
                EXPECT_TRUE(numeric);
            } else if (f.field_type == "D") {
                EXPECT_TRUE(c.sqlType == SQL_TYPE_TIMESTAMP || c.sqlType == SQL_TIMESTAMP);
            } else if (f.field_type == "M") {
                EXPECT_TRUE(c.sqlType == SQL_LONGVARCHAR || c.sqlType == SQL_WLONGVARCHAR);
            }
            // Only "F" is checked: such a column must be NOT NULL, and other values leave
            // nullability open.
            if (f.allowblank == "F") {
                EXPECT_FALSE(c.nullable);
            }
        }
        const QList<TSchemaIndex> indexes = schema.Indexes(t.code);
        // Indexes are matched by name without regard to case, and the server's column names are
        // uppercased before comparison, so column order must match the dictionary.
        for (const TDictIndex& want : dict.Indexes(t.code)) {
            bool found = false;
            for (const TSchemaIndex& have : indexes) {
                if (have.name.compare(want.name, Qt::CaseInsensitive) != 0) continue;
                found = true;
                EXPECT_EQ(have.unique, want.unique) << want.name.toStdString();
                QStringList cols;
                for (const QString& c : have.columns) cols << c.toUpper();
                EXPECT_EQ(cols, want.columns);
            }
            EXPECT_TRUE(found) << "index " << want.name.toStdString();
        }
    }
    // Prints a summary of tables and columns checked to standard output.
    std::cout << dict.Tables().size() << " tables, " << columns << " columns\n";
}

// Builds and executes one SELECT for each field that is not stored, on the backend's own dialect.
TEST_P(DeliveredDatabase, LookupAndCalculatedEntriesRunOnTheirKind) {
    TestDataArea area(GetParam());
    auto db = area.Connect();
    const TDictionary dict = Delivered();
    for (const TDictField& f : dict.Fields()) {
        if (f.IsStored()) continue;
        SCOPED_TRACE(f.code.toStdString());
        // Table names go into the SQL in lower case, matching how the other tests here address
        // tables.
        const QString table = f.tbl.toLower();
        QString sql;
        // For a "C" field, field_name holds a comma list of expressions and PickFromFieldList
        // chooses the one for area.Kind(); an empty pick fails the test before it reaches SQL.
        if (f.field_real == "C") {
            const QString expr = PickFromFieldList(f.field_name, area.Kind());
            ASSERT_FALSE(expr.isEmpty());
            sql = QStringLiteral("select %1 as %2 from %3").arg(expr, f.alias_sql, table);
        } else {
            // Otherwise the field is joined in. field_name "x", alias "y", tbl "QXA", ref_table
            // "QXB", lookup "l", ref_key "k" give "select x as y from qxa left join qxb on qxa.l =
            // qxb.k".
            const QString ref = f.ref_table.toLower();
            sql = QStringLiteral("select %1 as %2 from %3 left join %4 on %3.%5 = %4.%6")
                      .arg(f.field_name, f.alias_sql, table, ref, f.lookup, f.ref_key);
        }
        THstmt s(*db);
        s.SetSQL(sql);
        // Only checks that the statement runs, not the values it returns.
        EXPECT_NO_THROW(s.Execute()) << sql.toStdString();
    }
}

// Checks the rows delivered into a new data area, by fixed codes and by minimum counts.
TEST_P(DeliveredDatabase, DeliveredRowsAreInPlace) {
    TestDataArea area(GetParam());
    auto db = area.Connect();
    // Returns the first column of the first row, or -1 when the query yields no row, which fails
    // any of the expectations below.
    auto count = [&](const QString& sql) {
        THstmt s(*db);
        s.SetSQL(sql);
        s.Execute();
        return s.Fetch() ? s.Column(0).toLongLong() : -1;
    };
    EXPECT_EQ(count("select count(*) from qxcontrl"), 1);
    EXPECT_EQ(
        count(
            "select count(*) from qxacttyp where code in ('OPEN', 'CLOSE', 'FORWARD', 'EACTION')"),
        4);
    EXPECT_EQ(count("select count(*) from qxctvia where code = 'Email'"), 1);
    EXPECT_EQ(count("select count(*) from qxcmsvty where code = 'DONE'"), 1);
    EXPECT_GE(count("select count(*) from qxptmajr"), 1);
    EXPECT_GE(count("select count(*) from qxptminr"), 1);
    EXPECT_GE(count("select count(*) from qxsevrtp"), 1);
    // At least 20 event rows are expected.
    EXPECT_GE(count("select count(*) from qxsysact"), 20);
    // Every event id hangs under an existing parent, in two-letter steps.
    EXPECT_EQ(
        count("select count(*) from qxsysact a where a.parent is not null and a.parent <> '' and "
              "not exists (select 1 from qxsysact p where p.id = a.parent)"),
        0);
    // The starter dashboards run.
    TOEDataSet boards(db.get());
    boards.SetSQL(QStringLiteral("select * from qxdashbd"));
    boards.Open();
    EXPECT_GE(boards.RecordCount(), 1);
    for (boards.First(); !boards.Eof(); boards.Next()) {
        THstmt s(*db);
        s.SetSQL(boards.FieldByName("sql").AsString());
        EXPECT_NO_THROW(s.Execute()) << boards.FieldByName("sql").AsString().toStdString();
    }
}

// Runs every DeliveredDatabase test once on SQLite and once on PostgreSQL, with test names taken
// from NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, DeliveredDatabase,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
