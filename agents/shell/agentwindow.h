// TAgentWindow: the base of an agent's main form, its statistics window.
// It logs in (from the command line: data area, user, password) through the
// shared login window, takes the data area's agent lock so that one agent of
// its kind works on a data area, starts the agent's own work and then its
// one-minute timer and the animated tray icon. The window is not shown at
// start; the tray menu shows it. Where there is no tray (a server without a
// desktop) the agent runs all the same. Nothing is ever asked in a box:
// messages go to the system log and to the window's log list, and without a
// display to the standard error too (agentjournal.h); a refused start says
// why there, with the data area and user.
//
// An agent derives its form, builds its window from the pieces below and
// supplies its data module, its start and its tick:
//
//   class Tmainscreen : public TAgentWindow {
//   public:
//       Tmainscreen() : TAgentWindow({"qxescal", "Quenrix! Escalation Agent", "QXESCAL",
//                                     "Escalation agent is already running for this data area"}) {
//           auto* central = new QWidget(this);
//           auto* top = new QVBoxLayout(central);
//           top->addLayout(MakeUptimeRow(central));
//           TCounterGroup activity(...);          // the agent's counters
//           top->addWidget(activity.Box());
//           top->addWidget(MakeEventLog(central));
//           top->addLayout(MakeCloseButtons(central, "Button2", "Button5").row);
//           FinishWindow(central);
//       }
//       void Timer1Timer() override;
//   protected:
//       std::unique_ptr<TAgentData> MakeData() override;
//       void StartAgent() override;
//   };
//
//   return RunAgent(argc, argv, identity, [] { return std::make_unique<Tmainscreen>(); });
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <memory>

#include "framework/app/clock.h"
#include "framework/login/loginstate.h"
#include "framework/login/widgets/datamodulehost.h"

class QAction;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTimer;
class TAgentData;
class TLedNumber;
class TLoginLock;

// What tells one agent from another.
struct TAgentIdentity {
    QString program;         // "quenmail": the standard error and the usage line
    QString title;           // "Quenrix! Email Agent": window, tray tip and menu
    QString lockName;        // "QUENMAIL": the data area's agent lock
    QString alreadyRunning;  // logged when another agent holds the lock
};

class TAgentWindow : public QMainWindow, public TDataModuleHost {
    Q_OBJECT
public:
    static constexpr int kTickMs = 60000;
    ~TAgentWindow() override;

    const TAgentIdentity& AgentIdentity() const { return identity_; }

    // Where the login reads its data areas and arguments (by default the
    // program's own), and a connection string that replaces the data source.
    QString DataAreaFile;
    QStringList Arguments;
    // The moment on everything the agent writes; tests set it.
    TClock Clock;

    // Logs in, takes the agent lock, runs StartAgent and starts the timer
    // and the tray icon. False when the program is to end (the login was
    // refused, another agent runs, or the start failed: logged).
    bool FormCreate();
    // The data-area file the login read (after FormCreate).
    QString UsedDataAreaFile() const { return usedDataAreaFile_; }
    // The one-minute tick.
    virtual void Timer1Timer() = 0;
    void HideWindow();     // OK: hides the window
    void QuitAgent();      // Quit: ends the program
    void Restore1Click();  // shows the window, centred
    // One line in the system log (the standard error before the login) and
    // in the window's log list; without a display on the standard error too.
    void Log(const QString& text);
    // A line for the journal only: without a display, on the standard error
    // (the start, what is enabled, each pass's counts; the window shows
    // them on its counters).
    void Journal(const QString& text);
    bool TrayShown() const;

    TLoginState& Login() { return state_; }
    TAgentData* AgentData() const { return data_.get(); }

    QTimer* Timer1;
    TLedNumber* VrUptime = nullptr;
    QListWidget* EventLog = nullptr;
    QSystemTrayIcon* RxTrayIcon1 = nullptr;
    QMenu* PopupMenu1;
    QAction* Restore1;
    QAction* Quit1;

    // TLoginHost
    TLoginState& LoginState() override { return state_; }

Q_SIGNALS:
    void QuitRequested();

protected:
    explicit TAgentWindow(TAgentIdentity identity, QWidget* parent = nullptr);

    // The agent's data module, not yet connected.
    virtual std::unique_ptr<TAgentData> MakeData() = 0;
    // The agent's own start once it holds the lock (settings, passes). An
    // exception ends the program; its message is logged.
    virtual void StartAgent() = 0;
    // What the started agent does, in one line for the journal ("" none).
    virtual QString EnabledText() const { return QString(); }

    // The OK (HideWindow) and Quit (QuitAgent) buttons at the window's foot,
    // named as the agent names them.
    struct TCloseButtons {
        QHBoxLayout* row;
        QPushButton* ok;
        QPushButton* quit;
    };

    // Pieces of the window: "Agent Uptime" with VrUptime and "minutes" and
    // the LED scanner; the log list; OK and Quit; and the finish (central
    // widget, tray menu, fixed size). FinishWindow comes last. The agent's
    // counters go in groups (countergroup.h).
    QHBoxLayout* MakeUptimeRow(QWidget* parent);
    QListWidget* MakeEventLog(QWidget* parent);
    TCloseButtons MakeCloseButtons(QWidget* parent, const QString& okName, const QString& quitName);
    void FinishWindow(QWidget* central);

private:
    void StartTray();
    void InstallUnattendedSink();
    // Why the agent does not start: in the system log when connected (for
    // the user who tried), in the log list, and on the standard error with
    // the data area and user.
    void Refuse(const QString& text);
    void ShowInEventLog(const QString& text);
    // Data area and user the agent was started for.
    QStringList LoginArguments() const;

    TAgentIdentity identity_;
    TLoginState state_;
    QString usedDataAreaFile_;
    std::unique_ptr<TAgentData> data_;
    std::unique_ptr<TLoginLock> lock_;
    QTimer* trayAnimation_ = nullptr;
    int trayFrame_ = 0;
    bool sinkInstalled_ = false;
    bool running_ = false;  // started: messages are log lines, no refusals
};
