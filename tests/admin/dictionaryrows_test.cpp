/*
 * Tests the row rules the dictionary window puts on its data sets, without the window, on SQLite
 * and Postgres. Entry data sets are set up by PrepareDictionaryFields with StartDictionaryField as
 * AfterInsert and CheckDictionaryField as BeforePost. Table data sets use PrepareDictionaryTables
 * with StartDictionaryTable. A refused Post throws TRecordRuleError carrying the message and the
 * field to focus, and the data set stays in insert until cancelled. Row counts after Refresh show
 * which posts were stored.
 */
#include "admin/dictionary/dictionaryrows.h"

#include <gtest/gtest.h>

#include "framework/navigator/recordruleerror.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"

namespace {

class DictionaryRows : public ::testing::TestWithParam<Backend> {};

// A column entry of QXSEVRTP with the given length, written through the
// entries' data set with its check.
void PostLength(TOEDataSet& fields, int length) {
    // The code carries the length so each call inserts a distinct entry. The length goes in as a
    // number, and Post throws if CheckDictionaryField refuses it.
    fields.Insert();
    fields.FieldByName("code").SetAsString(QStringLiteral("QXSEVRTPX%1").arg(length));
    fields.FieldByName("tbl").SetAsString("QXSEVRTP");
    fields.FieldByName("field_name").SetAsString("X");
    fields.FieldByName("field_real").SetAsString("R");
    fields.FieldByName("field_type").SetAsString("C");
    fields.FieldByName("field_len").SetAsFloat(length);
    fields.Post();
}

// The entries of QXSEVRTP, as the dictionary window opens them.
void OpenEntries(TOEDataSet& fields) {
    // Prepared first, then the hooks and the "code" parameter naming the table, then opened.
    // AfterInsert fills tbl from that table, as the Insert checks below show.
    PrepareDictionaryFields(fields);
    fields.AfterInsert = StartDictionaryField;
    fields.BeforePost = CheckDictionaryField;
    fields.ParamByName("code") = "QXSEVRTP";
    fields.Open();
}

TEST_P(DictionaryRows, EntriesFollowTheTableAndAreAtMost254Long) {
    TestDataArea area(GetParam());
    auto db = area.Connect();
    TOEDataSet fields(db.get());
    OpenEntries(fields);
    const int entries = fields.RecordCount();
    ASSERT_GT(entries, 0);
    // Every entry opened belongs to QXSEVRTP; trimmed because the stored code may be padded.
    for (fields.First(); !fields.Eof(); fields.Next())
        EXPECT_EQ(fields.FieldByName("tbl").AsString().trimmed(), "QXSEVRTP");

    PostLength(fields, 254);
    EXPECT_EQ(fields.GetState(), TOEDataSet::dsBrowse);
    try {
        PostLength(fields, 255);
        ADD_FAILURE() << "a length of 255 was written";
    } catch (const TRecordRuleError& e) {
        EXPECT_EQ(e.Message(), kFieldTooLong);
        EXPECT_EQ(e.FieldName(), "field_len");
    }
    // A refused Post leaves the row in insert. Cancel drops it, and Refresh re-reads the table, so
    // the count rises by one, for the 254 entry alone.
    EXPECT_EQ(fields.GetState(), TOEDataSet::dsInsert);
    fields.Cancel();
    fields.Refresh();
    EXPECT_EQ(fields.RecordCount(), entries + 1);
}

// A new entry of the table shown, with one value typed over what it starts
// with: refused at Save with the field named, nothing stored; or stored.
TEST_P(DictionaryRows, SaveRefusesWhatTheDictionaryCannotUse) {
    TestDataArea area(GetParam());
    auto db = area.Connect();
    // One save attempt: field is set to value over a valid base row. message and focus are the
    // expected refusal; null means the row is stored.
    struct Case {
        const char* field;
        const char* value;
        const char* message;  // null: stored
        const char* focus;
    } cases[] = {
        {"field_len", "abc", "Field Length must be a whole number from 1 to 254", "field_len"},
        {"field_len", " 12x", "Field Length must be a whole number from 1 to 254", "field_len"},
        {"field_len", "254.9", "Field Length must be a whole number from 1 to 254", "field_len"},
        {"field_len", "0", "Field Length must be a whole number from 1 to 254", "field_len"},
        {"field_len", "", "Field Length must be a whole number from 1 to 254", "field_len"},
        {"field_len", "255", "Field Length cannot be greater than 254", "field_len"},
        {"field_dec", "10", "Decimals must be a whole number below the Field Length", "field_dec"},
        {"field_dec", "1.5", "Decimals must be a whole number below the Field Length", "field_dec"},
        {"tbl", "QXCLIENT", "Table must be QXSEVRTP, the table shown", "tbl"},
        {"field_real", "", "Choose a Nature", "field_real"},
        {"field_type", "", "Choose a Type", "field_type"},
        {"allowblank", "", "Allow Blank must be ticked or not ticked", "allowblank"},
        {"field_name", "RATING", "Table QXSEVRTP has an entry for field RATING already",
         "field_name"},
        {"ref_table", "NOSUCH", "Reference Table NOSUCH does not exist", "ref_table"},
        {"field_dec", "9", nullptr, nullptr},
        {"ref_table", "QXCLIENT", nullptr, nullptr},
    };
    // Names are numbered by the stored count. A refused row is cancelled, so its name is reused by
    // the next case without a clash.
    TOEDataSet fields(db.get());
    OpenEntries(fields);
    const int entries = fields.RecordCount();
    int stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 = '%2'").arg(c.field, c.value).toStdString());
        fields.Insert();
        EXPECT_EQ(fields.FieldByName("tbl").AsString().trimmed(), "QXSEVRTP");
        fields.FieldByName("code").SetAsString(QStringLiteral("QXSEVRTPNEW%1").arg(stored));
        fields.FieldByName("field_name").SetAsString(QStringLiteral("NEW%1").arg(stored));
        fields.FieldByName("field_real").SetAsString("R");
        fields.FieldByName("field_type").SetAsString("N");
        fields.FieldByName("field_len").SetAsString("10");
        // Set last, so exactly one value departs from the valid base: length 10, type N, nature R.
        // For example, 9 decimals is below length 10 and is stored, while 10 is refused.
        fields.FieldByName(c.field).SetAsString(c.value);
        try {
            fields.Post();
            // Reaching here means the row was stored, which is wrong unless the case expects no
            // message.
            EXPECT_EQ(c.message, nullptr) << "stored";
            ++stored;
        } catch (const TRecordRuleError& e) {
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(e.FieldName(), c.focus);
            EXPECT_EQ(fields.GetState(), TOEDataSet::dsInsert);
            fields.Cancel();
        }
    }
    fields.Refresh();
    EXPECT_EQ(fields.RecordCount(), entries + stored);
    // Only the two cases with no message were written: 9 decimals and an existing reference table.
    EXPECT_EQ(stored, 2);
}

// Only the code is set, so isdetail "F" and type "D" must come from StartDictionaryTable on
// insert. They are read back through a second data set to prove they were written.
TEST_P(DictionaryRows, ANewTableRowIsAnApplicationTableWithoutMaster) {
    TestDataArea area(GetParam());
    auto db = area.Connect();
    TOEDataSet tables(db.get());
    PrepareDictionaryTables(tables);
    tables.AfterInsert = StartDictionaryTable;
    tables.Open();
    tables.Insert();
    tables.FieldByName("code").SetAsString("QXNEWTAB");
    tables.Post();

    TOEDataSet stored(db.get());
    stored.SetSQL("select isdetail, type from qxddtabl where code = 'QXNEWTAB'");
    stored.Open();
    EXPECT_EQ(stored.FieldByName("isdetail").AsString(), "F");
    EXPECT_EQ(stored.FieldByName("type").AsString(), "D");
}

INSTANTIATE_TEST_SUITE_P(Backends, DictionaryRows,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
