/*
 * Builds an agent's statistics window and carries it through its start. FormCreate logs in through
 * LogInAsAgent, takes the named agent lock over the data module's connection, runs the derived
 * StartAgent, then starts the one-minute timer and the tray. Messages raised through the ui sink
 * are routed by running_: before the start they are refusals, after it log lines. Log, Journal and
 * Refuse each choose among the system log, the standard error and the window's list, which
 * ShowInEventLog keeps to its last lines. The destructor releases the lock before the data module
 * goes, since the release uses its connection.
 */
#include "agents/shell/agentwindow.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>

#include "agents/shell/agentdata.h"
#include "agents/shell/agentjournal.h"
#include "agents/shell/agentlogin.h"
#include "agents/shell/lednumber.h"
#include "agents/shell/ledscanner.h"
#include "agents/shell/trayframes.h"
#include "framework/login/dataareas.h"
#include "framework/login/loginlock.h"
#include "framework/widgets/centre.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"

namespace {
// The most lines the log list keeps; older ones are deleted from its top.
constexpr int kLogLines = 500;
}

TAgentWindow::TAgentWindow(TAgentIdentity identity, QWidget* parent)
    : QMainWindow(parent),
      TDataModuleHost(data_, [this] { return MakeData(); }),
      identity_(std::move(identity)) {
    setObjectName(QStringLiteral("mainscreen"));
    setWindowTitle(identity_.title);
    // Title and minimise button only, no close or maximise, and a fixed size: the window is left
    // through OK, Quit or minimising.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTickMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Restore1 = PopupMenu1->addAction(identity_.title + QStringLiteral(" Statistics"));
    Restore1->setObjectName(QStringLiteral("Restore1"));
    Quit1 = PopupMenu1->addAction(QStringLiteral("Quit ") + identity_.title);
    Quit1->setObjectName(QStringLiteral("Quit1"));
    connect(Restore1, &QAction::triggered, this, &TAgentWindow::Restore1Click);
    connect(Quit1, &QAction::triggered, this, &TAgentWindow::QuitAgent);
}

TAgentWindow::~TAgentWindow() {
    Timer1->stop();
    // The sink captures this, so it is cleared while the window still exists.
    if (sinkInstalled_) ui::SetUnattendedSink({});
    if (RxTrayIcon1) RxTrayIcon1->hide();
    // The release needs data_'s connection, so it must come before data_ is reset; a failure is
    // swallowed because a destructor must not throw.
    if (lock_ && data_) {
        try {
            lock_->ReleaseLock(data_->Hdbc1);
        } catch (...) {
            // Ends with the connection.
        }
    }
    // Lock before data module, for the same reason.
    lock_.reset();
    data_.reset();
}

QHBoxLayout* TAgentWindow::MakeUptimeRow(QWidget* parent) {
    auto* row = new QHBoxLayout;
    VrUptime = new TLedNumber(QStringLiteral("VrUptime"), parent);
    row->addWidget(new QLabel(QStringLiteral("Agent Uptime"), parent));
    row->addWidget(VrUptime);
    row->addWidget(new QLabel(QStringLiteral("minutes"), parent));
    row->addStretch();
    row->addWidget(new TLedScanner(parent));
    return row;
}

QListWidget* TAgentWindow::MakeEventLog(QWidget* parent) {
    EventLog = new QListWidget(parent);
    EventLog->setObjectName(QStringLiteral("EventLog"));
    EventLog->setMinimumHeight(90);
    return EventLog;
}

TAgentWindow::TCloseButtons TAgentWindow::MakeCloseButtons(QWidget* parent, const QString& okName,
                                                           const QString& quitName) {
    TCloseButtons b{new QHBoxLayout, new QPushButton(QStringLiteral("OK"), parent),
                    new QPushButton(QStringLiteral("Quit"), parent)};
    b.ok->setObjectName(okName);
    b.quit->setObjectName(quitName);
    b.row->addStretch();
    b.row->addWidget(b.ok);
    b.row->addWidget(b.quit);
    connect(b.ok, &QPushButton::clicked, this, &TAgentWindow::HideWindow);
    connect(b.quit, &QPushButton::clicked, this, &TAgentWindow::QuitAgent);
    return b;
}

void TAgentWindow::FinishWindow(QWidget* central) {
    setCentralWidget(central);
    adjustSize();
    // Fixed to the hint of the finished layout, so every piece must be in place before this is
    // called.
    setFixedSize(sizeHint());
}

void TAgentWindow::InstallUnattendedSink() {
    // FormCreate can reach this twice, through the login's callback and after the login, so a
    // second call does nothing.
    if (sinkInstalled_) return;
    ui::SetUnattendedSink([this](const ui::Message& m) {
        // Before the start a message means the start fails, so it goes out as a refusal with data
        // area and user.
        if (running_)
            Log(m.text);
        else
            Refuse(m.text);
    });
    sinkInstalled_ = true;
}

bool TAgentWindow::FormCreate() {
    // An empty DataAreaFile means the file derived from the program's own path.
    usedDataAreaFile_ = DataAreaFile.isEmpty()
                            ? DataAreaFileFor(QCoreApplication::applicationFilePath())
                            : DataAreaFile;
    LogInAsAgent(*this, this, usedDataAreaFile_, Arguments,
                 !Arguments.isEmpty() || !DataAreaFile.isEmpty(),
                 [this] { InstallUnattendedSink(); });
    // Both are checked: a login that reports OK but left no data module still ends the program.
    if (!state_.LoginOK || !data_) return false;
    InstallUnattendedSink();
    try {
        lock_ = std::make_unique<TLoginLock>();
        // False means another agent of this kind already holds the lock on this data area.
        if (!lock_->TakeNamed(data_->Hdbc1, identity_.lockName)) {
            Refuse(identity_.alreadyRunning);
            return false;
        }
        StartAgent();
    } catch (const std::exception& e) {
        Refuse(ExceptionMessage(e));
        return false;
    }
    // Set only after a full start; from here sink messages are log lines.
    running_ = true;
    const QStringList area = LoginArguments();
    // value() gives an empty string for a missing entry, so a shorter list still formats.
    Journal(QStringLiteral("Started on data area %1 as user %2").arg(area.value(0), area.value(1)));
    const QString enabled = EnabledText();
    if (!enabled.isEmpty()) Journal(enabled);
    Timer1->start();
    StartTray();
    return true;
}

bool TAgentWindow::TrayShown() const { return RxTrayIcon1 && RxTrayIcon1->isVisible(); }

void TAgentWindow::StartTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // A desktop without a tray: the window waits minimised instead. With
        // no desktop at all the agent simply runs.
        if (QGuiApplication::platformName() != QLatin1String("offscreen") &&
            QGuiApplication::platformName() != QLatin1String("minimal"))
            showMinimized();
        return;
    }
    // The timer below cycles the frames every 700 ms, the index wrapping 0, 1, 2, 3, 0 for four
    // frames; the list is captured by value so it lives as long as the lambda.
    const QList<QIcon> frames = AgentTrayFrames();
    RxTrayIcon1 = new QSystemTrayIcon(frames.first(), this);
    RxTrayIcon1->setObjectName(QStringLiteral("RxTrayIcon1"));
    RxTrayIcon1->setToolTip(identity_.title);
    RxTrayIcon1->setContextMenu(PopupMenu1);
    connect(RxTrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) {
                if (r == QSystemTrayIcon::DoubleClick) Restore1Click();
            });
    trayAnimation_ = new QTimer(this);
    trayAnimation_->setInterval(700);
    connect(trayAnimation_, &QTimer::timeout, this, [this, frames] {
        trayFrame_ = (trayFrame_ + 1) % int(frames.size());
        RxTrayIcon1->setIcon(frames.at(trayFrame_));
    });
    RxTrayIcon1->show();
    trayAnimation_->start();
}

void TAgentWindow::HideWindow() { hide(); }

void TAgentWindow::QuitAgent() {
    // QuitRequested goes out first, then the event loop is asked to end with code 0, which
    // RunAgent returns.
    Q_EMIT QuitRequested();
    QCoreApplication::quit();
}

void TAgentWindow::Restore1Click() {
    CentreOnScreen(this);
    showNormal();
    raise();
    activateWindow();
}

QStringList TAgentWindow::LoginArguments() const {
    // Three command-line arguments are returned as given; otherwise data source and user come from
    // the login state.
    if (Arguments.size() == 3) return Arguments;
    return {state_.DataSourceName, state_.UserCode};
}

void TAgentWindow::Log(const QString& text) {
    // A line the system log could not take is on the standard error already.
    const bool connected = data_ && data_->Hdbc1.Connected();
    // LogEvent is tried only when connected. Not connected: standard error only. Connected and
    // stored: the standard error too when headless. Connected but not stored: LogEvent's failure
    // is on the standard error already, so nothing more is printed.
    const bool stored = connected && data_->LogEvent(text);
    if (!connected || (stored && RunsHeadless())) PrintAgentLine(identity_.program, text);
    ShowInEventLog(text);
}

void TAgentWindow::Journal(const QString& text) {
    // A windowed agent drops journal lines.
    if (RunsHeadless()) PrintAgentLine(identity_.program, text);
}

void TAgentWindow::Refuse(const QString& text) {
    // Unlike Log, every refusal reaches the standard error, display or not, together with the
    // login arguments through RefusalText.
    if (data_ && data_->Hdbc1.Connected()) data_->LogEvent(text);
    PrintAgentLine(identity_.program, RefusalText(LoginArguments(), text));
    ShowInEventLog(text);
}

void TAgentWindow::ShowInEventLog(const QString& text) {
    if (EventLog) {
        // Stamped from Clock so tests can fix the time; takeItem hands over the oldest item, which
        // is deleted until the count is back to 500.
        EventLog->addItem(Clock.Now().toString(QStringLiteral("yyyy-MM-dd hh:mm  ")) + text);
        while (EventLog->count() > kLogLines) delete EventLog->takeItem(0);
        EventLog->scrollToBottom();
    }
}
