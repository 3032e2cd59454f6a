// quencube: its window, the build run in the window, and the installed
// program run headless on both kinds (the data area's cube file beside
// quendata.ini, the two log lines, a cube file that cannot be written, a
// refused login).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "agents/cube/cubebuildrun.h"
#include "agents/cube/dieanimation.h"
#include "agents/cube/mainscreen.h"
#include "framework/login/widgets/splashform.h"
#include "platform/cube/cube.h"
#include "platform/cube/cubefile.h"
#include "platform/ui/messages.h"
#include "tests/platform/cube_calls.h"
#include "tests/support/installation.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/testapp.h"
#include "tests/support/waiting.h"

namespace {

// Only system log lines starting with CUBE are read, in time order. Other agents' lines cannot
// disturb the comparisons.
QStringList LogLines(THdbc& db) {
    THstmt s(db);
    s.SetSQL("select lgevent from qxsyslog where lgevent like 'CUBE%' order by lgdatetime");
    s.Execute();
    QStringList lines;
    while (s.Fetch()) lines << s.Column(0).toString();
    return lines;
}

// ASSERT in a void helper only returns from the helper. The calling test goes on, but it is
// already marked failed.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that cannot be opened reads as an empty array, so it never equals "previous cube".
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Loads the saved cube file into a TCube on this connection. The tests expect a Total of 62 from
// the calls SeedCubeCalls adds.
qint64 CubeTotal(THdbc& db, const QString& path) {
    TCube cube(db);
    cube.LoadFromFile(path);
    return cube.Total();
}

// A name that leaves no room for the temporary name beside it: the save
// cannot replace a file of that name.
const QString kUnwritable = QString(250, QLatin1Char('q'));

// quencube's window on a fresh desktop data area, logged in from its
// arguments.
class CubeWindow {
public:
    // The ini names one data area, Main, for the window to find. The arguments log in as ADMIN
    // without a dialog. TSplashForm::ConnectionMade is static and is reset here, so each window
    // starts with no connection made.
    CubeWindow() : area_(Backend::Sqlite) {
        TestApplication();
        ini_ = dir_.filePath("quendata.ini");
        WriteFile(ini_, "QxCubeTest;Main;F\n");
        db_ = area_.Connect();
        SeedCubeCalls(*db_);
        w_ = std::make_unique<quencube::Tmainscreen>();
        w_->DataAreaFile = ini_;
        w_->Arguments = {"Main", "ADMIN", area_.AdminPassword()};
        w_->ConnectStringOverride = area_.ConnectString();
        TSplashForm::ConnectionMade = false;
    }
    ~CubeWindow() { w_.reset(); }

    // Shows the window and waits until it closes; its exit code.
    int Run() {
        // The spy is attached before show, so a Finished emitted during show is not missed. Its
        // first argument is the exit code, and -1 stands for no Finished within 60 s.
        QSignalSpy finished(w_.get(), &quencube::Tmainscreen::Finished);
        w_->show();
        EXPECT_TRUE(finished.wait(60000));
        return finished.isEmpty() ? -1 : finished.first().first().toInt();
    }

    quencube::Tmainscreen& W() { return *w_; }
    THdbc& Db() { return *db_; }
    QString Password() const { return area_.AdminPassword(); }
    QString Path(const QString& name) const { return dir_.filePath(name); }

private:
    // dir_ is declared first and so destroyed last, after the window and connection that use files
    // in it.
    QTemporaryDir dir_;
    TestDataArea area_;
    QString ini_;
    std::unique_ptr<THdbc> db_;
    std::unique_ptr<quencube::Tmainscreen> w_;
};

// The window has no close, minimize, maximize or system menu, a fixed size, a 100 ms timer and a
// running die. The die's own turning timer is found as its child QTimer.
TEST(CubeBuilderWindow, ShowsTheTurningDieAndBuildsOnce) {
    ui::ScriptedAnswerer answers;
    CubeWindow f;
    quencube::Tmainscreen& w = f.W();
    EXPECT_EQ(w.windowTitle(), "Quenrix! Cube Builder");
    EXPECT_EQ(w.Label1->text(), "Rebuilding Data Cube....please wait");
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.Timer1->interval(), 100);
    EXPECT_TRUE(w.Animate1->Running());
    const QTimer* turn = w.Animate1->findChild<QTimer*>();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->interval(), 100);
    EXPECT_FALSE(SaveScreenshot(&w, "cube_builder").isEmpty());

    // After the build the window is hidden with its timer stopped. The log holds the start and end
    // lines, and the cube is written as quenolap-Main.cub. The data area's name is added to the
    // configured file name.
    EXPECT_EQ(f.Run(), 0);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(LogLines(f.Db()), QStringList({quencube::kStartedLine, quencube::kEndedLine}));
    // The settings row names "quenolap.cub": the data area's own file beside
    // quendata.ini.
    EXPECT_EQ(CubeTotal(f.Db(), f.Path("quenolap-Main.cub")), 62);
    EXPECT_EQ(answers.Count(), 0);

    // Shown again (a restore): no second login, no second build.
    w.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(LogLines(f.Db()).size(), 2);
}

// The configured name is 250 q's, and the data area suffix makes the target 255 characters long.
// The run must exit with 1, and the failure line must carry the full path and "cannot be written".
// The label shows that same line, and the older file keeps its content.
TEST(CubeBuilderWindow, AFailedSaveIsLoggedWholeAndShown) {
    ui::ScriptedAnswerer answers;
    CubeWindow f;
    ExecWith(f.Db(), "update qxcontrl set cubefile = :f", {{"f", kUnwritable}});
    WriteFile(f.Path(kUnwritable + "-Main"), "previous cube");
    EXPECT_EQ(f.Run(), 1);
    const QStringList lines = LogLines(f.Db());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], quencube::kStartedLine);
    EXPECT_TRUE(lines[1].startsWith(quencube::kFailedLine + "The cube file " +
                                    f.Path(kUnwritable + "-Main")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains("cannot be written")) << lines[1].toStdString();
    EXPECT_EQ(f.W().Label1->text(), lines[1]);
    EXPECT_EQ(ReadFile(f.Path(kUnwritable + "-Main")), "previous cube");
    EXPECT_EQ(answers.Count(), 0);
}

// Cleared arguments make the window ask for a login. WhenModalShows fills in the splash form and
// presses Login once.
TEST(CubeBuilderWindow, AFailedBuildLoggedInByHandStaysOpenUntilClosed) {
    ui::ScriptedAnswerer answers;
    CubeWindow f;
    ExecWith(f.Db(), "update qxcontrl set cubefile = :f", {{"f", kUnwritable}});
    WriteFile(f.Path(kUnwritable + "-Main"), "previous cube");
    quencube::Tmainscreen& w = f.W();
    w.Arguments.clear();
    auto login = WhenModalShows<TSplashForm>([&](TSplashForm* d) {
        d->EdUsername->setText("ADMIN");
        d->EdPassword->setText(f.Password());
        d->BtLoginClick();
    });
    QSignalSpy finished(&w, &quencube::Tmainscreen::Finished);
    w.show();
    // The build has ended once the start and failure lines are both logged. The window must then
    // stay visible with no Finished until it is closed by hand, and only then report exit code 1.
    EXPECT_TRUE(WaitUntil([&] { return LogLines(f.Db()).size() == 2; }));
    EXPECT_EQ(login.Shown(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(w.Label1->text().startsWith(quencube::kFailedLine));
    EXPECT_FALSE(w.Animate1->Running());
    w.close();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.first().first().toInt(), 1);
    EXPECT_EQ(answers.Count(), 0);
}

// The installed program, headless.
class CubeProgram : public ::testing::TestWithParam<Backend> {};

// Removing the display variables makes the installed program start with no display. It is run
// three times on one installation: a refused login, a good build and an unwritable file.
TEST_P(CubeProgram, BuildsTheFileBesideQuendataAndFailsWithExitCodeOne) {
    InstalledProgram q(GetParam(), "quencube", "QxCube");
    q.Environment().remove("DISPLAY");
    q.Environment().remove("WAYLAND_DISPLAY");
    q.Environment().remove("QT_QPA_PLATFORM");
    SeedCubeCalls(q.Db());
    const QString cubeFile = q.Installation().FilePath("quenolap-Main.cub");
    const QString password = q.Area().AdminPassword();

    // A refused login: nothing logged, no file.
    auto refused = q.Start({"Main", "ADMIN", "not the password"});
    ASSERT_TRUE(refused->waitForFinished(60000));
    const QString refusedOut = QString::fromLocal8Bit(refused->readAll());
    EXPECT_EQ(refused->exitCode(), 1) << refusedOut.toStdString();
    EXPECT_TRUE(refusedOut.contains("quencube: data area Main, user ADMIN: Incorrect Password"))
        << refusedOut.toStdString();
    EXPECT_EQ(LogLines(q.Db()), QStringList());
    EXPECT_FALSE(QFile::exists(cubeFile));

    // The program prints the absolute path of the saved cube, and the file records the data area
    // Main.
    auto run = q.Start({"Main", "ADMIN", password});
    ASSERT_TRUE(run->waitForFinished(60000));
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    const QString runOut = QString::fromLocal8Bit(run->readAll());
    EXPECT_EQ(run->exitCode(), 0) << runOut.toStdString();
    // Where the cube went, for the scheduler's record.
    EXPECT_TRUE(
        runOut.contains("quencube: cube saved to " + QFileInfo(cubeFile).absoluteFilePath() + "\n"))
        << runOut.toStdString();
    EXPECT_EQ(LogLines(q.Db()), QStringList({quencube::kStartedLine, quencube::kEndedLine}))
        << LogLines(q.Db()).join('\n').toStdString();
    EXPECT_EQ(CubeTotal(q.Db(), cubeFile), 62);
    EXPECT_EQ(ReadCubeFile(cubeFile).data.dataArea, "Main");

    // A cube file that cannot be written: the start line and the failure
    // line only, exit code 1, the previous file as it was.
    ExecWith(q.Db(), "delete from qxsyslog", {});
    ExecWith(q.Db(), "update qxcontrl set cubefile = :f", {{"f", kUnwritable}});
    WriteFile(q.Installation().FilePath(kUnwritable + "-Main"), "previous cube");
    auto failing = q.Start({"Main", "ADMIN", password});
    ASSERT_TRUE(failing->waitForFinished(60000));
    EXPECT_EQ(failing->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(failing->exitCode(), 1);
    const QStringList lines = LogLines(q.Db());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], quencube::kStartedLine);
    EXPECT_TRUE(lines[1].startsWith(quencube::kFailedLine)) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains("cannot be written")) << lines[1].toStdString();
    EXPECT_EQ(ReadFile(q.Installation().FilePath(kUnwritable + "-Main")), "previous cube");
    // The earlier good cube file is still readable with its total of 62 after the failed run.
    EXPECT_EQ(CubeTotal(q.Db(), cubeFile), 62);
}

INSTANTIATE_TEST_SUITE_P(Backends, CubeProgram,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
