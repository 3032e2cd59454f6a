// The import component: its checks in order, and its options and events
// reaching a run (the defaults the import window leaves as they are).
#include "admin/importexport/dbimportdialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "admin/importexport/importsource.h"
#include "admin/importexport/transfererror.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/backends.h"

namespace {

// Runs CheckProperties and returns the EError message it throws, or an empty string when every
// check passes. This lets a test name the first failing check as text. Exceptions of any other
// type are not caught here.
QString CheckMessage(const TDBImportDialog& d) {
    try {
        d.CheckProperties();
    } catch (const EError& e) {
        return e.Message();
    }
    return {};
}

// The checks run in a fixed order: IniFile present, then DataSet present, then IniFile valid. So
// "bad|name" passes the first check and is only reported once a DataSet is set. Every check
// passing yields "".
TEST(DBImportDialog, ChecksItsPropertiesInOrder) {
    TDBImportDialog d;
    EXPECT_EQ(CheckMessage(d), "Property IniFile missing");
    d.IniFile = "bad|name";
    EXPECT_EQ(CheckMessage(d), "Property DataSet missing");
    THdbc db;
    TImportDataSet target{&db, "qxcalls"};
    d.DataSet = &target;
    EXPECT_EQ(CheckMessage(d), "Invalid file name : bad|name");
    d.IniFile = "quenrix";
    EXPECT_EQ(CheckMessage(d), "");
    // Defaults as the import window leaves them.
    EXPECT_TRUE(d.LoginPrompt && d.ShowProgress && d.ShowSummary && d.ShowErrors &&
                d.LoadLastSetting);
    EXPECT_FALSE(d.LogActivity || d.MultiTable || d.QuitAfterImport);
    EXPECT_EQ(d.MaxErrors, 0);
    // With no FilterFileType set, format 2 is offered.
    EXPECT_TRUE(d.FormatOffered(2));
    // The filter sets hide for types 2 and 0. Format 2 then disappears, while 0 stays offered
    // whatever the filter says, and 3 is never hidden.
    d.FilterFileType = [](int type, bool& hide) { hide = type == 2 || type == 0; };
    EXPECT_FALSE(d.FormatOffered(2));
    EXPECT_TRUE(d.FormatOffered(0));  // the delimited format is always offered
    EXPECT_TRUE(d.FormatOffered(3));
}

TEST(DBImportDialog, OptionsAndEventsReachTheRun) {
    TestDatabase database(Backend::Sqlite);
    auto db = database.Connect();
    db->ExecSQL("create table imp (id integer primary key, name varchar(10))");
    QTemporaryDir dir;
    QFile f(dir.filePath("in.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1,a\r\nx,b\r\n3,c\r\n4,skip\r\n5,e\r\n6,never\r\n");
    f.close();

    TImportDataSet target{db.get(), "imp"};
    TDBImportDialog d;
    d.IniFile = "quenrix";
    d.DataSet = &target;
    d.LogActivity = true;
    d.LogFile = dir.filePath("run.log");
    d.ShowErrors = false;  // no question: the run goes on
    QStringList seen;
    // Rewrites the value in place before it is assigned, upper-casing only the name column. The
    // stored names therefore read "ACE".
    d.Events.beforeFieldAssign = [](const QString& field, TImportKind, int, QString& value) {
        if (field == "name") value = value.toUpper();
    };
    int before = 0;
    d.Events.beforePost = [&](bool& cancelRecord, bool&) {
        cancelRecord = ++before == 3;  // the fourth record (the second fails before)
    };
    d.Events.afterPost = [&](bool& cancelImport) {
        seen << "posted";
        cancelImport = seen.size() == 3;
    };
    QStringList errors;
    d.Events.onError = [&](const QString& message, const QString& field, const QString& value,
                           bool&) { errors << field + "=" + value + ": " + message; };
    // Maps source columns 0 and 1 to the table's id and name fields. The text layout is left at
    // its defaults.
    TImportSetting s;
    s.columns[0].field = "id";
    s.columns[1].field = "name";
    auto run = d.MakeRun(s);
    TTextImportSource source(dir.filePath("in.csv"), TTextLayout{});
    run->Execute(source);
    EXPECT_EQ(run->Imported(), 3);  // AfterPost stops the run after the fifth record
    EXPECT_EQ(run->Errors(), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("id=x: 'x' is not a valid integer value"));
    // The concatenated names show which records were stored and that the field hook's upper-casing
    // reached the table.
    EXPECT_EQ(SelectValue(*db, "select group_concat(name, '') from imp").toString(), "ACE");
    EXPECT_TRUE(QFile::exists(dir.filePath("run.log")));
    // No log appears in the working directory, so LogFile replaces the default log location.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("Import.log")));
}

}  // namespace
