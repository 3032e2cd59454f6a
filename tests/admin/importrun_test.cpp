// Import runs into a real table on each kind of database: values by field
// kind, per-record errors with their log lines and questions, commits in
// batches (and before every question), update mode, the error limit and
// Cancel.
#include "admin/importexport/importrun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <ctime>

#include "admin/importexport/importkey.h"
#include "admin/importexport/importsource.h"
#include "admin/importexport/importwizardrules.h"
#include "platform/dbf/dbfreader.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectrows.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/backends.h"
#include "tests/support/python.h"

namespace {

class ImportRun : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam());
        db = database->Connect();
        db->ExecSQL(
            "create table imp (id integer not null primary key, name varchar(20), qty integer, "
            "amount double precision, born date)");
        setting.columns[0].field = "id";
        setting.columns[1].field = "name";
        setting.columns[2].field = "qty";
        setting.columns[3].field = "amount";
        setting.columns[4].field = "born";
        setting.columns[4].dateOrder = 0;
    }
    QString WriteFile(const QByteArray& text) {
        const QString path = dir.filePath("source.csv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    // Runs the import of `text`; the questions asked are kept, each answered Yes.
    std::unique_ptr<TImportRun> Run(const QByteArray& text,
                                    std::function<void(TImportRun&)> tune = {},
                                    const QString& table = "imp", TTextLayout layout = {}) {
        auto run = std::make_unique<TImportRun>(*db, table, ImportFieldsOf(*db, table), setting);
        run->options.logActivity = true;
        run->options.logFile = dir.filePath("import.log");
        run->prompts.askContinue = [this](const QString& q) {
            questions << q;
            return true;
        };
        run->prompts.showSummary = [this](const QString& s) { summary = s; };
        run->prompts.showError = [this](const QString& s) { shownErrors << s; };
        if (tune) tune(*run);
        TTextImportSource source(WriteFile(text), layout);
        run->Execute(source);
        return run;
    }
    // A dBase file of the header's fields and the records' bytes.
    void WriteDbf(const QString& name, dbf::TDbfHeader h, const QByteArray& records) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dbf::BuildHeader(h) + records + dbf::kEndOfFile);
    }
    QStringList LogLines() {
        QFile f(dir.filePath("import.log"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll()).split('\n');
    }
    QStringList Rows(
        const QString& sql = "select id, name, qty, amount, born from imp order by id") {
        QStringList out;
        const TRows r = SelectRows(*db, sql);
        for (const auto& row : r.rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull()                           ? "NULL"
                          : v.typeId() == QMetaType::QDate     ? v.toDate().toString(Qt::ISODate)
                          : v.typeId() == QMetaType::QDateTime ? v.toDate().toString(Qt::ISODate)
                                                               : v.toString());
            out << cells.join('|');
        }
        return out;
    }
    qint64 Count() { return SelectValue(*db, "select count(*) from imp").toLongLong(); }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<THdbc> db;
    TImportSetting setting;
    QTemporaryDir dir;
    QStringList questions, shownErrors;
    QString summary;
};

TEST_P(ImportRun, AppendsEveryValueAndReportsEachBadRecord) {
    const QByteArray text =
        "1,\"Smith, Ann\",-3,2.5,12/03/2024\r\n"
        "2,\"say \"\"hi\"\"\",,,\r\n"
        "3,Bad,x,1,01/01/2020\r\n"  // not a number
        "4,Dup,1,1,01/01/2020\r\n"
        "4,Again,1,1,01/01/2020\r\n"  // the key exists already
        "5,Five,5,5.75,311299\r\n"
        "6,Six,6,6,//\r\n"
        "7,Seven,7,7,29-02-2000\r\n";
    auto run = Run(text);
    EXPECT_EQ(run->Imported(), 6);
    EXPECT_EQ(run->Errors(), 2);
    EXPECT_EQ(Rows(), QStringList({"1|Smith, Ann|-3|2.5|2024-03-12", "2|say \"hi\"|NULL|NULL|NULL",
                                   "4|Dup|1|1|2020-01-01", "5|Five|5|5.75|1999-12-31",
                                   "6|Six|6|6|NULL", "7|Seven|7|7|2000-02-29"}));
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[0].startsWith("Error at line 3, Field 'qty' : \r\n'x' is not a valid"));
    EXPECT_TRUE(questions[0].endsWith("\r\nContinue the importation ?"));
    EXPECT_TRUE(questions[1].startsWith("Error at line 5 : \r\n"));
    EXPECT_EQ(summary, "End of import\r\nNumber of imported records : 6\r\nNumber of errors : 2");
    const QStringList log = LogLines();
    ASSERT_GE(log.size(), 6);
    EXPECT_EQ(log[0], "");
    EXPECT_TRUE(log[1].startsWith("Error at line 3, Field 'qty' : '"));
    EXPECT_TRUE(log[2].startsWith("Error at line 5 : "));
    // The driver's message may run over several lines.
    const qsizetype end = log.indexOf("Number of imported records : 6");
    ASSERT_GT(end, 2);
    EXPECT_EQ(log.value(end + 1), "Number of errors : 2");
    EXPECT_TRUE(log.value(end + 2).startsWith("Ending import at "));
}

TEST_P(ImportRun, CommitsInBatchesAndBeforeEveryQuestion) {
    QByteArray text;
    for (int i = 1; i <= 2500; ++i) {
        const int id = i == 1500 ? 1499 : i;  // one duplicate key in the second batch
        text += QByteArray::number(id) + ",n" + QByteArray::number(i) + ",1,1,01/01/2020\r\n";
    }
    std::unique_ptr<THdbc> other = database->Connect();
    const bool sqlite = db->IsSqlite();
    const QVariant checkpoint = sqlite ? SelectValue(*db, "pragma wal_autocheckpoint") : QVariant();
    qint64 committedAtQuestion = -1;
    auto run = Run(text, [&](TImportRun& r) {
        r.prompts.askContinue = [&](const QString& q) {
            questions << q;
            committedAtQuestion = SelectValue(*other, "select count(*) from imp").toLongLong();
            return true;
        };
    });
    EXPECT_EQ(run->Imported(), 2499);
    EXPECT_EQ(run->Errors(), 1);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith("Error at line 1500 : "));
    EXPECT_EQ(committedAtQuestion, 1499);  // the first batch and the rows before the bad one
    EXPECT_EQ(Count(), 2499);
    EXPECT_EQ(SelectValue(*db, "select name from imp where id = 2500").toString(), "n2500");
    // The run copies its log back less often on SQLite, then as before.
    if (sqlite) EXPECT_EQ(SelectValue(*db, "pragma wal_autocheckpoint"), checkpoint);
}

TEST_P(ImportRun, UpdateModeOverwritesInKeyOrderThenAppendsOnlyWhenAsked) {
    for (bool appendIfEof : {false, true}) {
        db->ExecSQL("delete from imp");
        for (int id : {50, 10, 40, 20, 30})
            Exec(*db, "insert into imp (id, name, qty) values (:i, :n, 0)",
                 {{"i", id}, {"n", QString("old%1").arg(id)}});
        setting.appendRecords = false;
        setting.appendIfEof = appendIfEof;
        setting.appendFields = true;
        setting.columns[0].field.clear();  // the key is not imported
        setting.columns[4].field.clear();
        QByteArray text;
        for (int i = 1; i <= 8; ++i)
            text += QByteArray::number(100 + i) + ",+" + QByteArray::number(i) + "," +
                    QByteArray::number(i) + ",0\r\n";
        if (appendIfEof) {
            setting.columns[0].field = "id";  // appended rows need their key
            text.clear();
            for (int i = 1; i <= 8; ++i)
                text += QByteArray::number(i <= 5 ? i * 10 : 100 + i) + ",+" +
                        QByteArray::number(i) + "," + QByteArray::number(i) + ",0\r\n";
        }
        questions.clear();
        auto run = Run(text);
        EXPECT_EQ(run->Errors(), 0) << questions.join("\n").toStdString();
        const QStringList rows = Rows();
        if (!appendIfEof) {
            EXPECT_EQ(run->Imported(), 5);
            EXPECT_EQ(rows, QStringList({"10|old10+1|1|0|NULL", "20|old20+2|2|0|NULL",
                                         "30|old30+3|3|0|NULL", "40|old40+4|4|0|NULL",
                                         "50|old50+5|5|0|NULL"}));
        } else {
            EXPECT_EQ(run->Imported(), 8);
            ASSERT_EQ(rows.size(), 8);
            EXPECT_EQ(rows[4], "50|old50+5|5|0|NULL");
            EXPECT_EQ(rows[5], "106|+6|6|0|NULL");  // appended: no old text
            EXPECT_EQ(rows[7], "108|+8|8|0|NULL");
        }
    }
}

// In update mode the target moves on only when a record was written: a
// conversion error, a refused update or a record BeforePost cancels leaves
// the next record for the same row.
TEST_P(ImportRun, UpdateModeMovesOnOnlyAfterAWrite) {
    db->ExecSQL("drop table imp");
    db->ExecSQL(
        "create table imp (id integer not null primary key, name varchar(20), "
        "qty integer check (qty >= 0), amount double precision, born date)");
    for (int id : {10, 20, 30}) Exec(*db, "insert into imp (id, qty) values (:i, 0)", {{"i", id}});
    setting.appendRecords = false;
    setting.columns[0].field.clear();
    setting.columns[3].field.clear();
    setting.columns[4].field.clear();
    int posts = 0;
    // A refused update both first in its transaction (after the commit before
    // the question about "x") and after another update.
    const QByteArray text = ",a,1\r\n,b,x\r\n,c,-1\r\n,d,3\r\n,e,5\r\n,f,-2\r\n,g,7\r\n";
    auto run = Run(text, [&](TImportRun& r) {
        r.events.beforePost = [&](bool& cancelRecord, bool&) { cancelRecord = ++posts == 3; };
    });
    EXPECT_EQ(run->Imported(), 3);
    EXPECT_EQ(run->Errors(), 3);  // "x" is no number; -1 and -2 break the check
    EXPECT_EQ(Rows(), QStringList({"10|a|1|NULL|NULL", "20|e|5|NULL|NULL", "30|g|7|NULL|NULL"}));
    ASSERT_EQ(questions.size(), 3);
    EXPECT_TRUE(questions[1].startsWith("Error at line 3 : "));
    EXPECT_TRUE(questions[2].startsWith("Error at line 6 : "));
}

// A record narrower than the mapping leaves the fields of the columns it
// lacks as they are: a phone edited between two runs stays.
TEST_P(ImportRun, UpdateModeWritesOnlyTheColumnsARecordHas) {
    for (int id : {1, 2, 3})
        Exec(*db, "insert into imp values (:i, 'old', :i, 2.5, '2024-03-12')", {{"i", id}});
    setting.appendRecords = false;
    for (const QByteArray& text : {QByteArray("1,new\r\n2,new,20\r\n3\r\n"), QByteArray("1\r\n")}) {
        auto run = Run(text);
        EXPECT_EQ(run->Errors(), 0) << questions.join("\n").toStdString();
        db->ExecSQL("update imp set qty = 7 where id = 1");  // edited between two runs
    }
    EXPECT_EQ(Rows(), QStringList({"1|new|7|2.5|2024-03-12", "2|new|20|2.5|2024-03-12",
                                   "3|old|3|2.5|2024-03-12"}));
}

// Appending, the fields of the columns a record lacks take the table's
// defaults, as an insert that does not name them gives; a record without
// any assigned column is a row of defaults. Records of each width keep
// their errors, named by their lines.
TEST_P(ImportRun, ANarrowRecordLeavesTheFieldsItLacksToTheirDefaults) {
    db->ExecSQL(
        "create table defs (id integer default 0 unique, name varchar(20) default 'none', "
        "qty integer default 7)");
    setting = TImportSetting{};
    setting.columns[1].field = "id";  // the first column is not imported
    setting.columns[2].field = "name";
    setting.columns[3].field = "qty";
    auto run = Run("x,1,a,3\r\nx,2,b\r\nx\r\nx,3\r\nx,4,b,zz\r\nx\r\nx,5,c,\r\n", {}, "defs");
    EXPECT_EQ(run->Imported(), 5);
    EXPECT_EQ(Rows("select id, name, qty from defs order by id"),
              QStringList({"0|none|7", "1|a|3", "2|b|7", "3|none|7", "5|c|NULL"}));
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[0].startsWith("Error at line 5, Field 'qty' : "));
    EXPECT_TRUE(questions[1].startsWith("Error at line 6 : "));
}

// An empty field is NULL where the column takes NULL, '' where it does
// not; a text longer than its column is refused on both kinds alike, with
// its line and field; a refused record is named by its line in the file.
TEST_P(ImportRun, EmptyAndOverLongTextsAreTreatedAlikeOnBothKinds) {
    db->ExecSQL(
        "create table txt (id integer not null primary key, opt varchar(10), "
        "req varchar(10) not null, note text)");
    const QStringList fields = {"id", "req", "opt", "note", ""};
    for (int i = 0; i < fields.size(); ++i) setting.columns[i].field = fields[i];
    const QByteArray text =
        "1,,,\r\n"
        "2,b,a,note\r\n"
        "3,a,ten chars!!,\r\n"  // 11 characters for 10
        "2,c,b,\r\n"            // the key again
        "4,\"\",,\"\"\r\n";
    auto run = Run(text, {}, "txt");
    EXPECT_EQ(run->Imported(), 3);
    EXPECT_EQ(Rows("select id, opt, req, note from txt order by id"),
              QStringList({"1|NULL||NULL", "2|a|b|note", "4|NULL||NULL"}));
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0],
              "Error at line 3, Field 'opt' : \r\nThe text is 11 characters long, the field "
              "holds 10\r\nContinue the importation ?");
    EXPECT_TRUE(questions[1].startsWith("Error at line 4 : \r\n")) << questions[1].toStdString();
    EXPECT_FALSE(questions[1].contains("Row ")) << questions[1].toStdString();
}

// A table gives its dates as the reader reads them, year first, whatever
// the setting's order; a text column left to the default mapping reads its
// dates in the setting's order.
TEST_P(ImportRun, DatesOfTablesAndOfDefaultMappedTextColumns) {
    const QString path = dir.filePath("born.dbf");
    RunPython(
        "import sys, dbf, datetime\n"
        "t = dbf.Table(sys.argv[1], 'ID N(5,0); NAME C(10); BORN D', dbf_type='db3')\n"
        "t.open(dbf.READ_WRITE)\n"
        "t.append((1, 'leap', datetime.date(2024, 2, 29)))\n"
        "t.append((2, 'none', None))\n"
        "t.close()\n",
        {path});
    setting = TImportSetting{};
    setting.dateOrder = 1;  // MDY
    setting.columns[0].field = "id";
    setting.columns[1].field = "name";
    setting.columns[2].field = "born";  // no order of its own
    TImportRun table(*db, "imp", ImportFieldsOf(*db, "imp"), setting);
    table.prompts.askContinue = [this](const QString& q) {
        questions << q;
        return true;
    };
    table.format.dateOrder = setting.dateOrder;
    TTableImportSource source(std::make_unique<TDbfReader>(path));
    table.Execute(source);
    EXPECT_EQ(table.Imported(), 2) << questions.join("\n").toStdString();

    auto text = Run("3,text,02/29/2024\r\n",
                    [&](TImportRun& r) { r.format.dateOrder = setting.dateOrder; });
    EXPECT_EQ(text->Imported(), 1) << questions.join("\n").toStdString();
    EXPECT_EQ(Rows(), QStringList({"1|leap|NULL|NULL|2024-02-29", "2|none|NULL|NULL|NULL",
                                   "3|text|NULL|NULL|2024-02-29"}));
}

// The lines of an HTML file that hold tags alone (the page's and the
// table's own) are not records.
TEST_P(ImportRun, HtmlLinesWithoutACellAreNoRecords) {
    TTextLayout html;
    html.format = 4;
    auto run =
        Run("<html><body><table>\r\n<tr><td>1</td><td>one</td></tr>\r\n\r\n"
            "<tr><td>2</td><td>two</td></tr>\r\n</table></body></html>\r\n",
            {}, "imp", html);
    EXPECT_EQ(run->Errors(), 0) << questions.join("\n").toStdString();
    EXPECT_EQ(Rows(), QStringList({"1|one|NULL|NULL|NULL", "2|two|NULL|NULL|NULL"}));
}

TEST_P(ImportRun, ATargetWithoutAKeyIsAppendedToInUpdateMode) {
    db->ExecSQL("create table nokey (id integer, name varchar(20))");
    db->ExecSQL("insert into nokey values (1, 'old')");
    EXPECT_EQ(UpdateKeyOf(*db, "imp"), QStringList{"id"});
    EXPECT_TRUE(UpdateKeyOf(*db, "nokey").isEmpty());
    setting.appendRecords = false;
    TImportRun run(*db, "nokey", ImportFieldsOf(*db, "nokey"), setting);
    TTextImportSource source(WriteFile("2,new\r\n"), TTextLayout{});
    run.Execute(source);
    EXPECT_EQ(run.Imported(), 1);
    EXPECT_EQ(SelectValue(*db, "select count(*) from nokey").toLongLong(), 2);
}

TEST_P(ImportRun, StopsAtTheErrorLimitOrOnCancel) {
    QByteArray text;
    for (int i = 1; i <= 10; ++i) text += (i % 2 ? "x" : QByteArray::number(i)) + ",n,1,1,\r\n";
    auto limited = Run(text, [](TImportRun& r) { r.options.maxErrors = 3; });
    EXPECT_EQ(limited->Errors(), 3);
    EXPECT_EQ(limited->Imported(), 2);  // records 2 and 4; record 5 was the third error
    EXPECT_EQ(shownErrors, QStringList{"Max Number of errors (3) reached, stopping the process. "});
    EXPECT_TRUE(LogLines().contains("Max Number of errors (3) reached, stopping the process. "));

    db->ExecSQL("delete from imp");
    QByteArray good;
    for (int i = 1; i <= 10; ++i) good += QByteArray::number(i) + ",n,1,1,\r\n";
    qint64 shown = 0;
    auto cancelled = Run(good, [&](TImportRun& r) {
        r.prompts.progress = [&](qint64 done) { shown = done; };
        r.prompts.cancelled = [&] { return shown >= 4; };
    });
    EXPECT_EQ(cancelled->Imported(), 4);
    EXPECT_EQ(Count(), 4);

    db->ExecSQL("delete from imp");
    setting.maxLines = 3;
    setting.startingLine = 2;
    auto some = Run(good);
    EXPECT_EQ(some->Imported(), 3);
    EXPECT_EQ(some->Estimate(), 3);
    EXPECT_EQ(Rows().front().section('|', 0, 0), "2");
}

// An error of another kind (here from an event) ends the run: the records
// before it are still put in, logged and summed up, then it reaches the caller.
TEST_P(ImportRun, AnotherErrorEndsTheRunAfterItsClosingSteps) {
    int posts = 0;
    EXPECT_THROW(Run("1,a\r\n2,b\r\n3,c\r\n4,d\r\n",
                     [&](TImportRun& r) {
                         r.events.beforePost = [&](bool&, bool&) {
                             if (++posts == 3) throw EError("The event failed");
                         };
                     }),
                 EError);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(summary, "End of import\r\nNumber of imported records : 2\r\nNumber of errors : 0");
    EXPECT_TRUE(LogLines().contains("Number of imported records : 2"));
}

TEST_P(ImportRun, ASourceThatDoesNotOpenIsReportedAsAReadError) {
    TImportRun run(*db, "imp", ImportFieldsOf(*db, "imp"), setting);
    run.options.logActivity = true;
    run.options.logFile = dir.filePath("import.log");
    run.prompts.showError = [this](const QString& s) { shownErrors << s; };
    run.prompts.showSummary = [this](const QString& s) { summary = s; };
    TUnreadableSource source("No such file");
    run.Execute(source);
    EXPECT_EQ(shownErrors, QStringList{"Error reading the file : No such file"});
    EXPECT_EQ(summary, "End of import\r\nNumber of imported records : 0\r\nNumber of errors : 0");
    const QStringList log = LogLines();
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log.mid(0, 3), QStringList({"", "Error reading the file : No such file",
                                          "Number of imported records : 0"}));
}

TEST_P(ImportRun, CallsFromADBaseTableRaiseTheCallCounterNeverLowerIt) {
    db->ExecSQL("create table qxcontrl (l_callno integer)");
    db->ExecSQL("insert into qxcontrl (l_callno) values (120)");
    db->ExecSQL(
        "create table qxcalls (callnumber integer not null primary key, "
        "descr varchar(40), opened date)");
    dbf::TDbfHeader h;
    h.version = dbf::kDBase3;
    h.fields = {{"NUM", 'N', 6}, {"DESCR", 'C', 12}, {"OPENED", 'D', 8}};
    h.recordCount = 3;
    // Each record after its deletion flag " ".
    WriteDbf("calls.dbf", h,
             QByteArray("     99") + "Printer     " + "20240312" + "    150" + "Screen\r\nred " +
                 "20240313" + "    140" + "Mouse       " + "        ");

    TImportSetting s;
    s.columns[0].field = "callnumber";
    s.columns[1].field = "descr";
    s.columns[2] = {"opened", 2};  // the table gives its dates year first
    TImportRun run(*db, "qxcalls", ImportFieldsOf(*db, "qxcalls"), s);
    TTableImportSource source(std::make_unique<TDbfReader>(dir.filePath("calls.dbf")));
    run.Execute(source);
    EXPECT_EQ(run.Imported(), 3);
    EXPECT_EQ(run.Estimate(), 3);
    EXPECT_EQ(SelectValue(*db, "select l_callno from qxcontrl").toLongLong(), 150);
    EXPECT_EQ(SelectValue(*db, "select descr from qxcalls where callnumber = 150").toString(),
              "Screen  red");  // line ends in texts become blanks
    EXPECT_TRUE(SelectValue(*db, "select opened from qxcalls where callnumber = 140").isNull());

    // Numbers below the counter leave it alone.
    db->ExecSQL("delete from qxcalls");
    db->ExecSQL("update qxcontrl set l_callno = 500");
    TImportRun again(*db, "qxcalls", ImportFieldsOf(*db, "qxcalls"), s);
    TTableImportSource second(std::make_unique<TDbfReader>(dir.filePath("calls.dbf")));
    again.Execute(second);
    EXPECT_EQ(SelectValue(*db, "select l_callno from qxcontrl").toLongLong(), 500);
}

// "Dos to Windows" on a table: a DOS program's dBase file names no code page,
// so its texts read as 1252; the run reads them as code page 850 instead.
TEST_P(ImportRun, DosToWindowsReadsATableAsDosText) {
    dbf::TDbfHeader h;
    h.version = dbf::kDBase3;  // code page byte 0: none named
    h.fields = {{"ID", 'N', 3}, {"NAME", 'C', 8}};
    h.recordCount = 2;
    WriteDbf("dos.dbf", h,
             QByteArray("   1") + "M\x81ller  " +  // 0x81: unused in 1252
                 "   2" + "Caf\x82 \x90t\xA4");

    TImportSetting s;
    s.columns[0].field = "id";
    s.columns[1].field = "name";
    const auto import = [&](bool dosText) {
        db->ExecSQL("delete from imp");
        TImportRun run(*db, "imp", ImportFieldsOf(*db, "imp"), s);
        TTableImportSource source(std::make_unique<TDbfReader>(dir.filePath("dos.dbf")), dosText);
        run.Execute(source);
        EXPECT_EQ(run.Imported(), 2);
        return Rows();
    };
    EXPECT_EQ(import(true), QStringList({u"1|M\u00fcller|NULL|NULL|NULL"_qs,
                                         u"2|Caf\u00e9 \u00c9t\u00f1|NULL|NULL|NULL"_qs}));
    EXPECT_EQ(import(false).at(1), u"2|Caf\u201a \u0090t\u00a4|NULL|NULL|NULL"_qs);
}

INSTANTIATE_TEST_SUITE_P(Backends, ImportRun, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

TEST(ImportDates, ConvertDate) {
    const TImportFormat f;
    struct Case {
        QString text;
        int order;
        QString want;  // ISO, "" for an empty date, "error"
    } cases[] = {
        {"12/03/2024", 0, "2024-03-12T00:00:00"},
        {"03/12/2024", 1, "2024-03-12T00:00:00"},
        {"2024.03.12", 2, "2024-03-12T00:00:00"},
        {"2024-12-03", 3, "2024-03-12T00:00:00"},
        {"03/2024/12", 4, "2024-03-12T00:00:00"},
        {"12/2024/03", 5, "2024-03-12T00:00:00"},
        {"120324", 0, "2024-03-12T00:00:00"},
        {"12032024", -1, "2024-03-12T00:00:00"},
        {"31/12/99", 0, "1999-12-31T00:00:00"},
        {"12/03/2024 10:15", 0, "2024-03-12T10:15:00"},
        {"//", 0, ""},
        {"--", 0, ""},
        {"", 0, ""},
        {"31/02/2024", 0, "error"},
        {"12/03", 0, "error"},
        {"abc", 0, ""},
        {"12345", 0, "error"},
    };
    for (const auto& c : cases) {
        QString got;
        try {
            const QDateTime dt = ConvertDate(c.text, c.order, f);
            got = dt.isValid() ? dt.toString(Qt::ISODate) : "";
        } catch (const EImportConversion&) {
            got = "error";
        }
        EXPECT_EQ(got, c.want) << c.text.toStdString();
    }
}

// A date-time is stored as written: not moved by the local clock change
// (02:30 does not exist in Paris on 31 March 2024, as a local time).
TEST(ImportDates, DateTimesAreKeptAsWrittenAcrossAClockChange) {
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Paris");
    tzset();
    const TImportField stamp{"opened", TImportKind::DateTime, 0};
    const TImportField day{"opened", TImportKind::Date, 0};
    TImportFormat f;
    f.dateSeparator = u'-';
    const QString texts[] = {"31-03-2024 02:30", "31-03-2024 02:30:15"};
    const QTime times[] = {QTime(2, 30), QTime(2, 30, 15)};
    for (int i = 0; i < 2; ++i) {
        for (const TImportField& field : {stamp, day}) {
            const QDateTime got = ImportValue(field, texts[i], 0, f).toDateTime();
            EXPECT_EQ(got.date(), QDate(2024, 3, 31)) << texts[i].toStdString();
            EXPECT_EQ(got.time(), times[i]) << texts[i].toStdString();
        }
    }
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

// A date-time field has no date order of its own on the mapping page: it
// reads the setting's.
TEST(ImportDates, DateTimeFieldsReadTheSettingsOrder) {
    TImportSetting s;
    s.dateOrder = 1;  // MDY
    s.dateSeparator = u'-';
    const TImportFormat f = importwizard::FormatCharactersOf(s);
    const TImportField stamp{"opened", TImportKind::DateTime, 0};
    EXPECT_EQ(ImportValue(stamp, "03-12-2024 10:15", -1, f).toDateTime(),
              QDateTime(QDate(2024, 3, 12), QTime(10, 15), Qt::UTC));
    EXPECT_EQ(ImportValue(stamp, "03-12-2024", 0, f).toDateTime(),  // a column's own order wins
              QDateTime(QDate(2024, 12, 3), QTime(0, 0), Qt::UTC));
}

}  // namespace
