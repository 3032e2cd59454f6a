/*
 * Builds the window and starts the die, then defers the login to FormShow until after the first
 * paint. FormShow logs in and, on success, starts Timer1. Its first tick stops the timer and runs
 * the build once. Every programmed end goes through Finish, which stores the exit code before
 * close(). closeEvent then emits Finished with that code, and main turns it into the program's
 * exit. The data module comes from TDataModuleHost's factory, built with this window's login state
 * and clock.
 */
#include "agents/cube/mainscreen.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "agents/cube/cubebuildrun.h"
#include "agents/cube/cubedata.h"
#include "agents/cube/dieanimation.h"
#include "agents/shell/agentjournal.h"
#include "agents/shell/agentlogin.h"
#include "framework/login/dataareas.h"
#include "framework/widgets/aftershow.h"
#include "framework/widgets/centre.h"
#include "platform/ui/messages.h"

namespace quencube {

Tmainscreen::Tmainscreen(QWidget* parent)
    : QMainWindow(parent),
      TDataModuleHost(data_, [this] { return std::make_unique<TData>(state_, Clock); }) {
    setObjectName(QStringLiteral("mainscreen"));
    setWindowTitle(QStringLiteral("Quenrix! Cube Builder"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(24, 16, 24, 20);
    Animate1 = new TDieAnimation(central);
    layout->addWidget(Animate1, 0, Qt::AlignHCenter);
    Label1 = new QLabel(QStringLiteral("Rebuilding Data Cube....please wait"), central);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(300);
    QFont font = Label1->font();
    font.setBold(true);
    Label1->setFont(font);
    layout->addWidget(Label1);
    setCentralWidget(central);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerMs);
    connect(Timer1, &QTimer::timeout, this, &Tmainscreen::Timer1Timer);

    adjustSize();
    setFixedSize(sizeHint());
    CentreOnScreen(this);
    Animate1->Start();
    // The window paints before the login runs.
    AfterFirstShow(this, [this] { FormShow(); });
}

Tmainscreen::~Tmainscreen() {
    Timer1->stop();
    // The unattended sink is installed only for a command-line login, so only then is it cleared.
    if (fromCommandLine_) ui::SetUnattendedSink({});
    data_.reset();
}

void Tmainscreen::FormShow() {
    // An empty DataAreaFile falls back to the data-area file that belongs to this program's own
    // path.
    usedDataAreaFile_ = DataAreaFile.isEmpty()
                            ? DataAreaFileFor(QCoreApplication::applicationFilePath())
                            : DataAreaFile;
    // Exactly three arguments (data area, user, password) make a command-line run. Any other
    // count, including one or two, is a login by hand.
    fromCommandLine_ = Arguments.size() == 3;
    // Nobody is there to read a box: what the login would show goes to
    // the standard error (the system log gets nothing before a login).
    const auto unattended = [this] {
        ui::SetUnattendedSink([arguments = Arguments](const ui::Message& m) {
            PrintAgentLine(QStringLiteral("quencube"), RefusalText(arguments, m.text));
        });
    };
    // The fourth argument is true when arguments or an explicit data-area file were given. The
    // unattended hook is passed only for a command-line run; otherwise an empty function is
    // passed.
    LogInAsAgent(*this, this, usedDataAreaFile_, Arguments,
                 !Arguments.isEmpty() || !DataAreaFile.isEmpty(),
                 fromCommandLine_ ? unattended : std::function<void()>());
    // A refused login, or a login that left no data module, ends with code 1 before the timer is
    // ever started.
    if (!state_.LoginOK || !data_) {
        Finish(1);
        return;
    }
    Timer1->start();
}

void Tmainscreen::Timer1Timer() {
    // The timer is stopped first, so the build runs only once even though it takes far longer than
    // the interval.
    Timer1->stop();
    QString savedFile;
    const QString failure = RunCubeBuild(*data_, DataAreaFolder(), state_.DataAreaName, &savedFile);
    if (failure.isEmpty()) {
        // The absolute path of the saved file goes to standard output and is flushed at once,
        // before the window closes.
        std::printf("quencube: cube saved to %s\n",
                    QFileInfo(savedFile).absoluteFilePath().toLocal8Bit().constData());
        std::fflush(stdout);
        Finish(0);
        return;
    }
    Animate1->Stop();
    Label1->setText(failure);
    // After a login by hand the failure stays on screen. If the user closes the window later,
    // exitCode_ still holds its initial 1.
    if (fromCommandLine_) Finish(1);
}

QString Tmainscreen::DataAreaFolder() const { return QFileInfo(usedDataAreaFile_).absolutePath(); }

void Tmainscreen::Finish(int exitCode) {
    exitCode_ = exitCode;
    close();
}

void Tmainscreen::closeEvent(QCloseEvent* event) {
    // Finished carries whatever Finish stored. A close by the user before Finish was ever called
    // reports the initial 1.
    QMainWindow::closeEvent(event);
    Animate1->Stop();
    Q_EMIT Finished(exitCode_);
}

}  // namespace quencube
