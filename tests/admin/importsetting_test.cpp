// Import settings in their file: names without case, key order, defaults,
// the refusals of a damaged or unfitting setting, the saved source without
// its password, and the file-name check.
#include "admin/importexport/importsetting.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "admin/importexport/inifile.h"
#include "admin/importexport/transfererror.h"
#include "platform/odbc/connectstring.h"

namespace {

class ImportSettings : public ::testing::Test {
protected:
    // Every test gets its own temporary directory, so transfer.ini starts absent and no test sees
    // another's file.
    QString path() const { return dir.filePath("transfer.ini"); }
    void WriteFile(const QByteArray& text) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Returns the message of a thrown EError, or an empty string when the read succeeds, so each
    // case compares one string; s keeps whatever the read put into it before a throw.
    QString Read(const QString& name, TImportSetting& s) {
        TIniFile ini(path());
        try {
            ReadImportSetting(ini, name, target, s);
        } catch (const EError& e) {
            return e.Message();
        }
        return {};
    }
    QTemporaryDir dir;
    // These four names are the table fields a setting's Field keys may name; a Field key outside
    // them makes the read fail as incompatible with the database.
    TImportTarget target{{"callnumber", "descr", "calldate", "clientcode"}, {}};
};

TEST_F(ImportSettings, SavedSettingReadsBackInAnotherCase) {
    TImportSetting s;
    s.typeFormat = 1;
    s.separators = QStringLiteral(";\t|");
    s.recSeparator = 3;
    s.recSepOther = "##";
    s.appendRecords = false;
    s.appendIfEof = true;
    s.dateOrder = 2;
    s.dateSeparator = u'-';
    // Column slots 0 and 100 are both accepted, and Field101 is refused below, so 100 is the
    // highest slot; the -1 in slot 0 is why no FieldInfo0 key is written.
    s.columns[0] = {"callnumber", -1, 1, 6};
    s.columns[100] = {"calldate", 2, 7, 10};
    // The breaks are given unsorted as 16, 6; they are written as Break0=6 and Break1=16 and read
    // back as {6, 16}.
    s.breaks = {16, 6};
    {
        TIniFile ini(path());
        SaveImportSetting(ini, "Monthly", s);
        // The same setting is also saved under kLastSetting, yet ListSettings returns only
        // "Monthly", so the last-setting section stays out of the list.
        SaveImportSetting(ini, kLastSetting, s);
        ASSERT_TRUE(ini.Save());
    }
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Keys in their order; the fixed-format keys last; markers ascending.
    const QStringList order{"TypeFormat=1",      "Delimiter=0",       "Separator1=1",
                            "Separator2=3",      "Separator3=124",    "nbSeparators=3",
                            "RecSeparator=3",    "RecSepOther=##",    "RecLength=0",
                            "Field0=callnumber", "Field100=calldate", "FieldInfo100=2",
                            "nbFields=2",        "Offset0=1",         "Length0=6",
                            "nbBreaks=2",        "Break0=6",          "Break1=16"};
    // Each search starts where the previous key was found, so the test passes only when the keys
    // appear in exactly this order.
    qsizetype at = 0;
    for (const QString& line : order) {
        const qsizetype next = text.indexOf(line, at);
        ASSERT_GE(next, 0) << line.toStdString() << "\n" << text.toStdString();
        at = next;
    }
    EXPECT_FALSE(text.contains("FieldInfo0="));

    TIniFile ini(path());
    EXPECT_EQ(ListSettings(ini), QStringList{"Monthly"});
    TImportSetting back;
    // The section was written as "Monthly" and is read as "MONTHLY", then deleted as "monthly":
    // setting names are matched without case.
    ReadImportSetting(ini, "MONTHLY", target, back);
    EXPECT_EQ(back.typeFormat, 1);
    EXPECT_EQ(back.separators, QStringLiteral(";\t|"));
    EXPECT_EQ(back.recSepOther, "##");
    EXPECT_FALSE(back.appendRecords);
    EXPECT_TRUE(back.appendIfEof);
    EXPECT_EQ(back.dateSeparator, u'-');
    EXPECT_EQ(back.columns[100].field, "calldate");
    EXPECT_EQ(back.columns[100].dateOrder, 2);
    EXPECT_EQ(back.columns[0].length, 6);
    EXPECT_EQ(back.breaks, QList<int>({6, 16}));

    DeleteImportSetting(ini, "monthly");
    EXPECT_TRUE(ListSettings(ini).isEmpty());
    EXPECT_FALSE(ini.SectionExists("Monthly"));
}

TEST_F(ImportSettings, MissingKeysAndFileTakeDefaults) {
    // The key and section names use mixed case. NbSeparators=2 comes with no Separator keys, so
    // each separator takes its default comma, giving ",,".
    WriteFile("[Settings]\nshort=\n[SHORT]\nnbFields=1\nfield3=descr\nNbSeparators=2\n");
    TImportSetting s;
    EXPECT_EQ(Read("short", s), "");
    EXPECT_EQ(s.columns[3].field, "descr");
    EXPECT_EQ(s.startingLine, 1);
    EXPECT_TRUE(s.appendRecords);
    EXPECT_TRUE(s.fourDigits);
    EXPECT_EQ(s.recSepOther, " ");
    EXPECT_EQ(s.separators, QStringLiteral(",,"));
    // A file that does not exist reads as empty: no settings are listed and each read returns the
    // default it is given.
    TIniFile none(dir.filePath("absent.ini"));
    EXPECT_TRUE(ListSettings(none).isEmpty());
    EXPECT_EQ(none.ReadString("general", "LastFile", "x"), "x");
}

TEST_F(ImportSettings, DamagedOrUnfittingSettingsAreRefused) {
    // Each case appends one or more keys to this base. Where a key such as nbFields is already in
    // the base, the refusal shows that the appended, later value is the one read.
    const QByteArray base = "[s]\nnbFields=1\nField0=descr\n";
    struct Case {
        QByteArray extra;
        QString message;
    } cases[] = {
        {"TypeFormat=7\n", "INI file corrupted"},
        {"Delimiter=3\n", "INI file corrupted"},
        {"nbFields=0\n", "INI file corrupted"},
        {"AppendRecords=1\nUpdateIndex=1\n", "INI file corrupted"},
        {"Field101=descr\n", "INI file corrupted"},
        {"Break100=5\nnbBreaks=1\n", "INI file corrupted"},
        {"nbBreaks=101\n", "INI file corrupted"},
        {"nbFields=102\n", "INI file corrupted"},
        {"Length3=-1\n", "INI file corrupted"},
        {"RecLength=70000\n", "INI file corrupted"},
        {"nbSeparators=9\n", "INI file corrupted"},
        {"FieldInfo0=9\n", "INI file corrupted"},
        {"MaxLines=-1\n", "INI file corrupted"},
        {"StartingLine=0\n", "INI file corrupted"},
        {"DateOrder=6\n", "INI file corrupted"},
        {"Field1=nosuchfield\n", "This setting is incompatible with the database"},
        {"TypeFormat=2\n", "The file format of this setting is not available"},
    };
    // Format 2 is refused only by this callback, so TypeFormat=2 passes the range check and fails
    // as not available, while TypeFormat=7 fails as corrupted.
    target.formatOffered = [](int format) { return format != 2; };
    for (const auto& c : cases) {
        WriteFile(base + c.extra);
        TImportSetting s;
        EXPECT_EQ(Read("s", s), c.message) << c.extra.toStdString();
        // Only the incompatible and unavailable refusals reset s to a default setting; a corrupted
        // file leaves s partly filled, as the next check shows.
        if (c.message != "INI file corrupted") {
            EXPECT_EQ(s.columns[0].field, "");  // the default setting is back
            EXPECT_EQ(s.typeFormat, 0);
        }
    }
    // The first checks keep what was read before them.
    WriteFile(base + "AppendRecords=1\nUpdateIndex=1\nStartingLine=4\n");
    TImportSetting kept;
    // The refusal message is ignored here; the check is only that StartingLine=4 and Field0 were
    // kept in the setting even though the read was refused.
    Read("s", kept);
    EXPECT_EQ(kept.startingLine, 4);
    EXPECT_EQ(kept.columns[0].field, "descr");
}

// ReadLastSetting reports no error: a setting that no longer fits, or a missing file, gives the
// default setting with startingLine 1.
TEST_F(ImportSettings, LastSettingFallsBackQuietly) {
    TImportSetting saved;
    saved.columns[2].field = "descr";
    saved.startingLine = 7;
    {
        TIniFile ini(path());
        SaveImportSetting(ini, kLastSetting, saved);
        ASSERT_TRUE(ini.Save());
    }
    EXPECT_EQ(ReadLastSetting(TIniFile(path()), target).startingLine, 7);
    target.fields = {"other"};  // no longer fits the table
    const TImportSetting fallback = ReadLastSetting(TIniFile(path()), target);
    EXPECT_EQ(fallback.startingLine, 1);
    EXPECT_TRUE(fallback.columns[2].field.isEmpty());
    EXPECT_EQ(ReadLastSetting(TIniFile(dir.filePath("none.ini")), target).startingLine, 1);
}

TEST_F(ImportSettings, LastSourceKeepsNoPassword) {
    TIniFile ini(path());
    // Every password key is dropped, in any case and with a blank before '=', and so is a braced
    // value holding ';' and "}}", while the other pairs keep their order.
    SaveLastSource(ini, "DSN=help;UID=ann;PWD={se;c}}ret};pwd=x;Password=y;password ={z};Port=5432",
                   "public.calls", true);
    EXPECT_EQ(ini.ReadString("GENERAL", "lastfile", ""), "DSN=help;UID=ann;Port=5432");
    EXPECT_EQ(ini.ReadString("general", "LastTable", ""), "public.calls");
    // With false the source counts as a file name, so the "PWD=" inside it is kept.
    SaveLastSource(ini, "/data/calls;PWD=1.txt", "", false);  // a file name stays as it is
    EXPECT_EQ(ini.ReadString("general", "LastFile", ""), "/data/calls;PWD=1.txt");
}

TEST(ImportFileName, Check) {
    EXPECT_NO_THROW(CheckFileName("/home/ann/transfer.ini"));
    EXPECT_NO_THROW(CheckFileName("quenrix"));
    EXPECT_NO_THROW(CheckFileName("C:\\data\\x:y.ini"));
    try {
        CheckFileName("/tmp/what?.ini");
        FAIL();
    } catch (const EError& e) {
        EXPECT_EQ(e.Message(), "Invalid file name : /tmp/what?.ini");
    }
    // A 256-character name is refused, yet a 302-character path made of parts 100 and 200 long
    // passes, so the limit applies to one part of the path, not to the whole path.
    EXPECT_THROW(CheckFileName(QString(256, u'a')), EError);
    EXPECT_NO_THROW(CheckFileName("/" + QString(100, u'd') + "/" + QString(200, u'a')));
}

TEST(IniFile, FolderlessNameLiesInTheConfigFolder) {
    QTemporaryDir home;
    // Pointing XDG_CONFIG_HOME at a temporary directory keeps the test from writing into the real
    // config folder; a name with no folder is saved as quenrix/quenrix inside it.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    TIniFile ini("quenrix");
    // The blanks at both ends of the value survive the save and the second read.
    ini.WriteString("General", "LastFile", " spaced ");
    ASSERT_TRUE(ini.Save());
    EXPECT_TRUE(QFile::exists(home.filePath("quenrix/quenrix")));
    TIniFile again("quenrix");
    EXPECT_EQ(again.ReadString("general", "lastfile", ""), " spaced ");
}

}  // namespace
