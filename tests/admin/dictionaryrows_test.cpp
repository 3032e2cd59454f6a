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
    fields.Insert();
    fields.FieldByName("code").SetAsString(QStringLiteral("QXSEVRTPX%1").arg(length));
    fields.FieldByName("tbl").SetAsString("QXSEVRTP");
    fields.FieldByName("field_name").SetAsString("X");
    fields.FieldByName("field_type").SetAsString("C");
    fields.FieldByName("field_len").SetAsFloat(length);
    fields.Post();
}

TEST_P(DictionaryRows, EntriesFollowTheTableAndAreAtMost254Long) {
    TestDataArea area(GetParam());
    auto db = area.Connect();
    TOEDataSet fields(db.get());
    PrepareDictionaryFields(fields);
    fields.BeforePost = CheckDictionaryField;
    fields.ParamByName("code") = "QXSEVRTP";
    fields.Open();
    const int entries = fields.RecordCount();
    ASSERT_GT(entries, 0);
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
    EXPECT_EQ(fields.GetState(), TOEDataSet::dsInsert);
    fields.Cancel();
    fields.Refresh();
    EXPECT_EQ(fields.RecordCount(), entries + 1);
}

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
