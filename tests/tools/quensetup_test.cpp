/*
 * Tests the quensetup tool from the outside, by running the built program with arguments and
 * stdin, and the PopulateDatabase call behind it, on SQLite and PostgreSQL. The setup tests check
 * the help text, the files and data area line that are written, the ODBC data source, and the rows
 * in the new database. They also check that every refused run leaves nothing behind. The populate
 * tests check the counters, the ADMIN row, the refusal of a second set-up, the undoing of a failed
 * one, and a PostgreSQL login that may not create tables.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "framework/login/dataareas.h"
#include "framework/login/passworddigest.h"
#include "framework/schema/dictionary.h"
#include "framework/sql/counters.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/administrator.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/schema.h"
#include "tests/support/dataarea.h"
#include "tests/support/odbcenv.h"
#include "tests/support/pgcluster.h"
#include "tools/quensetup/dataareasetup.h"

namespace {

QString Setup() { return QStringLiteral(QX_BINARY_DIR "/bin/quensetup"); }

// Merging stdout and stderr lets the tests search one text for every message. The input is written
// and the channel closed, so a program reading the password from stdin sees the end of its input.
// The result is the exit code, or -1 when the program did not exit normally.
int RunSetup(const QStringList& args, const QByteArray& input, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Setup(), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    if (output) *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString ReadAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

class SetupTest : public ::testing::Test {
protected:
    // Runs before each setup test, since every one of them reaches data sources through the test
    // ODBC configuration.
    void SetUp() override { testenv::PrepareOdbc(); }
    QTemporaryDir tmp_;
};

// The help names the real defaults: quendata.ini in the folder above the
// programs' folder and the checkout's data folder; and that a server login's
// password must be in the data source when the password comes on stdin.
TEST_F(SetupTest, HelpGivesTheRealDefaults) {
    QString out;
    ASSERT_EQ(RunSetup({"--help"}, "", &out), 0) << out.toStdString();
    // Collapsing runs of whitespace into single spaces makes the checks independent of where the
    // help text wraps its lines.
    out.replace(QRegularExpression("\\s+"), " ");
    EXPECT_TRUE(
        out.contains("the folder above the programs' folder, " QX_BINARY_DIR "/quendata.ini"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("the checkout's data folder, " QX_SOURCE_DIR "/data"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("it must be in the data source")) << out.toStdString();
}

TEST_F(SetupTest, DesktopAreaIsReachableThroughItsDsnAndDataAreaLine) {
    const QString dir = tmp_.filePath("demo");
    const QString ini = tmp_.filePath("quendata.ini");
    QString out;
    // Each first number is given, so the control row can be checked against it. The password holds
    // a colon and a space, which must come through stdin unchanged.
    ASSERT_EQ(RunSetup({"--desktop", dir, "--dsn", "QxSetupDemo", "--name", "Demo", "--ini", ini,
                        "--password-stdin", "--first-call", "5000", "--first-cm", "70",
                        "--first-sla", "300", "--first-request", "4000", "--first-order", "88000"},
                       "pa:ss word\n", &out),
              0)
        << out.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(dir).filePath(DesktopDatabaseFile())));
    const QList<TDataArea> areas = ReadDataAreaFile(ini);
    ASSERT_EQ(areas.size(), 1);
    EXPECT_EQ(areas[0].dsn, "QxSetupDemo");
    EXPECT_EQ(areas[0].name, "Demo");
    // A desktop area is listed with kind "F".
    EXPECT_EQ(areas[0].kind, "F");

    THdbc db;
    db.DataSource = QStringLiteral("QxSetupDemo");
    db.Connect();
    // The driver reports the file; the data area's folder is that less the name.
    EXPECT_EQ(QFileInfo(db.DatabaseName()).absolutePath(), QFileInfo(dir).absoluteFilePath());
    TOEDataSet users(&db);
    users.SetSQL(QStringLiteral("select * from qxusers"));
    users.Open();
    ASSERT_EQ(users.RecordCount(), 1);
    EXPECT_EQ(users.FieldByName("code").AsString(), "ADMIN");
    // Only the digest is stored, so the check compares against PasswordDigest of the same text.
    EXPECT_EQ(users.FieldByName("password").AsString(), PasswordDigest("pa:ss word"));
    EXPECT_EQ(users.FieldByName("isadmin").AsString(), "T");
    TOEDataSet control(&db);
    control.SetSQL(QStringLiteral("select * from qxcontrl"));
    control.Open();
    ASSERT_EQ(control.RecordCount(), 1);
    EXPECT_EQ(control.FieldByName("f_callno").AsInteger(), 5000);
    // Each counter holds the number before its first number: 5000 gives 4999, 70 gives 69, 300
    // gives 299, 4000 gives 3999 and 88000 gives 87999. Only f_callno holds the first number
    // itself.
    EXPECT_EQ(control.FieldByName("l_callno").AsInteger(), 4999);
    EXPECT_EQ(control.FieldByName("l_cmno").AsInteger(), 69);
    EXPECT_EQ(control.FieldByName("l_slano").AsInteger(), 299);
    EXPECT_EQ(control.FieldByName("l_prno").AsInteger(), 3999);
    EXPECT_EQ(control.FieldByName("l_pono").AsInteger(), 87999);
    EXPECT_TRUE(control.FieldByName("ostwickpwd").AsString().isEmpty());
    // Both folders are stored with a trailing slash.
    EXPECT_TRUE(control.FieldByName("reps_dir").AsString().endsWith('/'));
    EXPECT_TRUE(control.FieldByName("forms_dir").AsString().endsWith('/'));
    // The delivered report files went into the reports folder, which is taken
    // below the folder of quendata.ini.
    const QDir reports(tmp_.filePath(control.FieldByName("reps_dir").AsString().trimmed()));
    // Exactly seven report files are expected, so adding a delivered .qxr file or removing one
    // changes this count.
    EXPECT_EQ(reports.entryList({"*.qxr"}, QDir::Files).size(), 7);
    EXPECT_TRUE(reports.exists("callsbyclient.qxr"));

    // A second area in the same file gets its own line; the same name is refused.
    EXPECT_NE(RunSetup({"--desktop", tmp_.filePath("other"), "--dsn", "QxSetupOther", "--name",
                        "demo", "--ini", ini, "--password-stdin"},
                       "x\n", &out),
              0);
    // "demo" differs from the listed "Demo" only in case and is still refused, so names are
    // compared without regard to case.
    EXPECT_TRUE(out.contains("already lists a data area")) << out.toStdString();
    // The refused run leaves neither its folder nor its data source behind.
    EXPECT_FALSE(QFile::exists(tmp_.filePath("other")));
    EXPECT_FALSE(TOEAdministrator::DataSourceNames().contains("QxSetupOther"));
}

TEST_F(SetupTest, GeneratedPasswordIsShownOnceAndWorks) {
    QString out;
    const QString ini = tmp_.filePath("quendata.ini");
    ASSERT_EQ(RunSetup({"--desktop", tmp_.filePath("gen"), "--dsn", "QxSetupGen", "--name", "Gen",
                        "--ini", ini, "--generate-password"},
                       "", &out),
              0)
        << out.toStdString();
    const int at = out.indexOf("password: ");
    ASSERT_GE(at, 0) << out.toStdString();
    // The password is the rest of the line after "password: ", and 10 is the length of that label.
    // For example, "password: Xy7...\n" yields everything up to the newline, trimmed.
    const QString pw = out.mid(at + 10).section('\n', 0, 0).trimmed();
    // At least 12 characters are required of a generated password.
    EXPECT_GE(pw.size(), 12);
    THdbc db;
    db.DataSource = QStringLiteral("QxSetupGen");
    THstmt s(db);
    s.SetSQL(QStringLiteral("select password from qxusers where code = 'ADMIN'"));
    s.Execute();
    ASSERT_TRUE(s.Fetch());
    EXPECT_EQ(s.Column(0).toString(), PasswordDigest(pw));
    // The clear password must appear in neither quendata.ini nor the ODBC ini file; it is only
    // shown in the output.
    EXPECT_FALSE(ReadAll(ini).contains(pw));
    EXPECT_FALSE(ReadAll(testenv::OdbcDir() + "/odbc.ini").contains(pw));
}

TEST_F(SetupTest, BadArgumentsChangeNothing) {
    const QString ini = tmp_.filePath("quendata.ini");
    QDir().mkpath(tmp_.filePath("full"));
    QFile keep(tmp_.filePath("full/keep.txt"));
    keep.open(QIODevice::WriteOnly);
    keep.write("mine");
    keep.close();
    // Each case gives the arguments, the stdin text, and a message the output must contain. Every
    // case must exit with 1.
    struct Case {
        QStringList args;
        QByteArray input;
        const char* message;
    } cases[] = {
        {{"--desktop", tmp_.filePath("full"), "--dsn", "QxBad1", "--name", "A", "--ini", ini,
          "--password-stdin"},
         "x\n",
         "is not empty"},
        {{"--desktop", tmp_.filePath("a"), "--dsn", "Qx;Bad", "--name", "A", "--ini", ini,
          "--password-stdin"},
         "x\n",
         "Invalid data source name"},
        {{"--desktop", tmp_.filePath("a"), "--dsn", "QxBad2", "--name", "A;B", "--ini", ini,
          "--password-stdin"},
         "x\n",
         "Invalid data area name"},
        {{"--desktop", tmp_.filePath("a"), "--dsn", "QxBad3", "--name", "A", "--ini", ini,
          "--password-stdin"},
         "\n",
         "must not be empty"},
        {{"--desktop", tmp_.filePath("a"), "--dsn", "QxBad4", "--name", "A", "--ini", ini,
          "--password-stdin", "--data", tmp_.filePath("nodata")},
         "x\n",
         "No delivered dictionary"},
        {{"--server-dsn", "QxNoSuchDsn", "--name", "S", "--ini", ini, "--password-stdin"},
         "x\n",
         "Cannot reach the data source"},
        {{"--desktop", tmp_.filePath("a"), "--server-dsn", "X", "--name", "A", "--password-stdin"},
         "x\n",
         "either"},
        {{"--desktop", tmp_.filePath("a"), "--dsn", "QxBad5", "--name", "A", "--ini", ini,
          "--password-stdin", "--first-sla", "0"},
         "x\n",
         "--first-sla takes a positive number"},
        {{"--desktop", tmp_.filePath("a"), "--dsn", "QxBad6", "--name", "A", "--ini", ini,
          "--password-stdin", "--first-order", "12x"},
         "x\n",
         "--first-order takes a positive number"},
        {{"--desktop", tmp_.filePath("a"), "--dsn", "QxBad7", "--name", "A", "--ini", ini,
          "--password-stdin", "--first-cm", "-3"},
         "x\n",
         "--first-cm takes a positive number"},
    };
    for (const Case& c : cases) {
        QString out;
        EXPECT_EQ(RunSetup(c.args, c.input, &out), 1) << c.message;
        EXPECT_TRUE(out.contains(c.message)) << c.message << ": " << out.toStdString();
    }
    // Checked once after all cases: no ini file and no folder "a" exist, the non-empty folder
    // still holds only keep.txt, and no QxBad data source was added.
    EXPECT_FALSE(QFile::exists(ini));
    EXPECT_FALSE(QFile::exists(tmp_.filePath("a")));
    EXPECT_EQ(QDir(tmp_.filePath("full")).entryList(QDir::Files), QStringList{"keep.txt"});
    for (const QString& dsn : TOEAdministrator::DataSourceNames())
        EXPECT_FALSE(dsn.startsWith("QxBad"));
}

TEST_F(SetupTest, HelpNamesEveryFirstNumber) {
    QString out;
    ASSERT_EQ(RunSetup({"--help"}, "", &out), 0);
    for (const char* option :
         {"--first-call", "--first-cm", "--first-sla", "--first-request", "--first-order"})
        EXPECT_TRUE(out.contains(option)) << option << " in: " << out.toStdString();
}

// Each test runs once per backend, as listed where the suite is instantiated.
class PopulateTest : public ::testing::TestWithParam<Backend> {};

// The settings row holds the number before each first number as the last one
// issued, so that the counters hand out the creator's first numbers.
TEST_P(PopulateTest, CountersStartAtTheChosenFirstNumbers) {
    struct Case {
        qint64 call, cm, sla, request, order;
    } cases[] = {
        {1000, 1, 1, 1, 1},  // the defaults
        {20000, 500, 7, 1200, 310000},
    };
    for (const Case& c : cases) {
        TestDatabase database(GetParam());
        auto db = database.Connect();
        TSetupOptions o;
        o.dataDir = SourceDataDir();
        o.adminPassword = QStringLiteral("pw");
        // A call number of 1000 marks the defaults case; only the other case sets all five
        // options.
        if (c.call != 1000) {
            o.firstCallNumber = c.call;
            o.firstCmNumber = c.cm;
            o.firstSlaNumber = c.sla;
            o.firstRequestNumber = c.request;
            o.firstOrderNumber = c.order;
        }
        PopulateDatabase(*db, database.Kind(), o);
        THstmt s(*db);
        s.SetSQL(QStringLiteral(
            "select f_callno, l_callno, l_cmno, l_slano, l_prno, l_pono from qxcontrl"));
        s.Execute();
        ASSERT_TRUE(s.Fetch());
        EXPECT_EQ(s.Column(0).toLongLong(), c.call);
        // Each l_ column holds the first number minus one: 20000 gives l_callno 19999, and order
        // 310000 gives l_pono 309999.
        EXPECT_EQ(s.Column(1).toLongLong(), c.call - 1);
        EXPECT_EQ(s.Column(2).toLongLong(), c.cm - 1);
        EXPECT_EQ(s.Column(3).toLongLong(), c.sla - 1);
        EXPECT_EQ(s.Column(4).toLongLong(), c.request - 1);
        EXPECT_EQ(s.Column(5).toLongLong(), c.order - 1);
        const TSqlDialect& dialect = TSqlDialect::ForKind(database.Kind());
        // The first number taken from each counter must be the chosen first number, for example
        // 20000 for calls in the second case.
        EXPECT_EQ(TakeCounter(*db, dialect, "l_callno"), c.call);
        EXPECT_EQ(TakeCounter(*db, dialect, "l_cmno"), c.cm);
        EXPECT_EQ(TakeCounter(*db, dialect, "l_slano"), c.sla);
        EXPECT_EQ(TakeCounter(*db, dialect, "l_prno"), c.request);
        EXPECT_EQ(TakeCounter(*db, dialect, "l_pono"), c.order);
    }
}

// The first user of a new area sees the tool bar, task bar and tips as a
// user made in the Users window does: every column of qxusers the ADMIN row
// does not set itself holds the dictionary's default. Remote control starts
// off: the viewer program it names is set up under Admin > Options first.
TEST_P(PopulateTest, TheAdministratorGetsTheUsersWindowDefaultsAndRemoteControlIsOff) {
    TestDatabase database(GetParam());
    auto db = database.Connect();
    TSetupOptions o;
    o.dataDir = SourceDataDir();
    o.adminPassword = QStringLiteral("pw");
    PopulateDatabase(*db, database.Kind(), o);

    TOEDataSet admin(db.get());
    admin.SetSQL(QStringLiteral("select * from qxusers where code = 'ADMIN'"));
    admin.Open();
    ASSERT_FALSE(admin.Eof());
    // ADMIN has these six flags set to "T".
    for (const char* column : {"toolbar", "taskbar", "tips", "isadmin", "acptcalls", "allcalls"})
        EXPECT_EQ(admin.FieldByName(column).AsString().trimmed(), "T") << column;
    EXPECT_EQ(admin.FieldByName("maxapp").AsFloat(), 0.0);
    const TDictionary dict = TDictionary::LoadFromDatabase(*db);
    int defaults = 0;
    // Every stored character column of QXUSERS that uses a dictionary default must hold that
    // default, except isadmin and allcalls, which ADMIN sets itself.
    for (const TDictField* f : dict.StoredFields(QStringLiteral("QXUSERS"))) {
        if (f->usedef.trimmed() != "T" || f->field_type.trimmed() != "C") continue;
        if (f->field_name.trimmed().compare("isadmin", Qt::CaseInsensitive) == 0 ||
            f->field_name.trimmed().compare("allcalls", Qt::CaseInsensitive) == 0)
            continue;  // ADMIN's own values
        ++defaults;
        EXPECT_EQ(admin.FieldByName(f->field_name.trimmed().toLower()).AsString().trimmed(),
                  f->defvalue.trimmed())
            << f->field_name.toStdString();
    }
    // At least four such columns must exist, so the loop cannot pass by checking nothing.
    EXPECT_GE(defaults, 4);
    admin.Close();

    THstmt s(*db);
    s.SetSQL(QStringLiteral("select rc_enable from qxcontrl"));
    s.Execute();
    ASSERT_TRUE(s.Fetch());
    // "F" here means remote control starts off.
    EXPECT_EQ(s.Column(0).toString().trimmed(), "F");
}

TEST_P(PopulateTest, ASecondSetupOnTheSameDatabaseIsRefusedAndChangesNothing) {
    TestDataArea area(GetParam());
    auto db = area.Connect();
    // This log row must be the only one afterwards as well, which shows the refused run neither
    // added nor removed log rows.
    db->ExecSQL(QStringLiteral("insert into qxsyslog (lguser, lgevent) values ('ADMIN', 'mark')"));
    TSetupOptions o;
    o.dataDir = SourceDataDir();
    o.adminPassword = QStringLiteral("other");
    // The refusal must be a std::runtime_error mentioning "not empty"; any other exception type
    // escapes the try and fails the test.
    try {
        PopulateDatabase(*db, area.Kind(), o);
        FAIL() << "a database already set up was filled again";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("not empty")) << e.what();
    }
    THstmt s(*db);
    s.SetSQL(QStringLiteral("select count(*) from qxusers"));
    s.Execute();
    s.Fetch();
    // Still exactly one user, so the second set-up with password "other" added no row.
    EXPECT_EQ(s.Column(0).toLongLong(), 1);
    s.SetSQL(QStringLiteral("select count(*) from qxsyslog"));
    s.Execute();
    s.Fetch();
    EXPECT_EQ(s.Column(0).toLongLong(), 1);
}

TEST_P(PopulateTest, AFailureHalfWayLeavesNoTables) {
    TestDatabase database(GetParam());
    QTemporaryDir data;
    // A copy of the delivered rows with one broken row file.
    QDir src(SourceDataDir());
    QDir dst(data.path());
    dst.mkpath("dictionary");
    dst.mkpath("rows");
    // Only the .csv files of the dictionary and rows folders are copied into the fresh data
    // folder.
    for (const QString& sub : {QStringLiteral("dictionary"), QStringLiteral("rows")})
        for (const QString& f : QDir(src.filePath(sub)).entryList({"*.csv"}, QDir::Files))
            QFile::copy(src.filePath(sub + "/" + f), dst.filePath(sub + "/" + f));
    QFile bad(dst.filePath("rows/zzbroken.csv"));
    bad.open(QIODevice::WriteOnly);
    bad.write("code,descript\nX,Y\n");
    bad.close();
    auto db = database.Connect();
    TSetupOptions o;
    o.dataDir = data.path();
    o.adminPassword = QStringLiteral("pw");
    // The broken row file makes PopulateDatabase throw, and afterwards no table may remain, so the
    // tables made before the failure are undone too.
    EXPECT_THROW(PopulateDatabase(*db, database.Kind(), o), std::runtime_error);
    TOESchema schema(*db);
    EXPECT_TRUE(schema.Tables().isEmpty()) << schema.Tables().join(",").toStdString();
}

// Since PostgreSQL 15 a login that does not own the database may not create
// tables in its schema public: the set-up says so and what to do, changes
// nothing, and works once the login owns the database.
TEST(ServerSetup, ALoginRefusedInSchemaPublicIsToldWhatToDo) {
    PgCluster& pg = PgCluster::Shared();
    const QString database = pg.CreateDatabase();  // owned by the cluster's superuser
    // The login name is built from the database name, so each database gets its own role; a
    // database "qxdb1" gives "qxno_qxdb1".
    const QString login = QStringLiteral("qxno_") + database;
    pg.Psql(database, QStringLiteral("CREATE ROLE %1 LOGIN").arg(login));
    THdbc db;
    // Replacing the UID in the cluster's connect string makes the connection use the new login
    // instead of the superuser.
    db.ConnectString =
        QString(pg.ConnectString(database))
            .replace(QStringLiteral("UID=") + pg.User(), QStringLiteral("UID=") + login);
    TSetupOptions o;
    o.dataDir = SourceDataDir();
    o.adminPassword = QStringLiteral("pw");
    try {
        PopulateDatabase(db, QStringLiteral("C2"), o);
        FAIL() << "the login created the tables";
    } catch (const std::runtime_error& e) {
        const QString text = QString::fromUtf8(e.what());
        // The message must name the login and the database, both remedies, and the server's own
        // error text.
        for (const QString& part :
             {QStringLiteral("The login %1 may not create tables in the schema public of the "
                             "database %2")
                  .arg(login, database),
              QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(database, login),
              QStringLiteral("GRANT CREATE ON SCHEMA public TO %1").arg(login),
              QStringLiteral("permission denied for schema public")})
            EXPECT_TRUE(text.contains(part))
                << text.toStdString() << "\nlacks " << part.toStdString();
    }
    // The refused attempt created no tables.
    EXPECT_TRUE(TOESchema(db).Tables().isEmpty());
    db.Disconnect();

    pg.Psql(QStringLiteral("postgres"),
            QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(database, login));
    // Once the login owns the database, the same options succeed and leave exactly one user.
    PopulateDatabase(db, QStringLiteral("C2"), o);
    THstmt s(db);
    s.SetSQL(QStringLiteral("select count(*) from qxusers"));
    s.Execute();
    ASSERT_TRUE(s.Fetch());
    EXPECT_EQ(s.Column(0).toLongLong(), 1);
}

// NameOf turns each backend into the suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Backends, PopulateTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
