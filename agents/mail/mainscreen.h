// Tmainscreen: quenmail's main form, the e-mail agent's statistics window.
// It logs in from the command line (data area, user, password) through the
// shared login window, takes the data area's agent lock, reads the settings
// and then runs the two passes on its one-minute timer: the incoming pass
// turns mail into calls, the outgoing pass sends the queued notifications.
// The window is not shown at start; the tray icon's menu shows it. Where
// there is no tray (a server without a desktop) the agent runs all the same.
// Nothing is ever asked in a box: errors go to the system log and to the
// window's log list.
//
//   Tmainscreen w;
//   if (!w.FormCreate()) return 1;   // login refused, or another agent runs
//   return app.exec();
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <memory>

#include "agents/mail/agentclock.h"
#include "agents/mail/agentsettings.h"
#include "agents/mail/mailserver.h"
#include "agents/mail/passreport.h"
#include "framework/loginhost.h"
#include "framework/loginstate.h"

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTimer;

namespace quenmail {

class TAgentLock;
class TIncomingMail;
class TLedNumber;
class TOutgoingMail;
class Tdata;

class Tmainscreen : public QMainWindow, public TLoginHost, public TPassReport {
    Q_OBJECT
public:
    static constexpr int kTickMs = 60000;

    explicit Tmainscreen(QWidget* parent = nullptr);
    ~Tmainscreen() override;

    // Where the login reads its data areas and arguments (by default the
    // program's own), and a connection string that replaces the data source.
    QString DataAreaFile;
    QStringList Arguments;
    QString ConnectStringOverride;

    // Logs in, takes the agent lock, reads the settings and starts the timer
    // and the tray icon. False when the program is to end.
    bool FormCreate();
    void ReadParams();
    // The one-minute tick: uptime, the two countdowns and the passes due.
    void Timer1Timer();
    void Button1Click();   // the incoming pass ("Read Messages Now")
    void Button2Click();   // the outgoing pass ("Write Messages Now")
    void Button5Click();   // OK: hides the window
    void Button6Click();   // Quit
    void Restore1Click();  // shows the window

    TAgentClock Clock;
    // Time-outs of every POP3 and SMTP step of both passes.
    void SetTimeouts(const TNetTimeouts& timeouts);
    TNetTimeouts Timeouts() const { return timeouts_; }
    TAgentSettings Settings;
    TIncomingMail& Incoming() { return *incoming_; }
    TOutgoingMail& Outgoing() { return *outgoing_; }
    Tdata* Data() const { return data_.get(); }
    TLoginState& Login() { return state_; }
    int CallsOpened() const { return callsOpened_; }
    int EmailsSent() const { return emailsSent_; }
    bool TrayShown() const;

    QTimer* Timer1;
    TLedNumber* VrUptime;
    TLedNumber* VrInmins;
    TLedNumber* VrOutmins;
    TLedNumber* VrInMail;
    TLedNumber* vrReadErrors;
    TLedNumber* VrOutMail;
    TLedNumber* VrOutPager;
    TLedNumber* vrWriteErrors;
    QGroupBox* gbinmail;
    QGroupBox* gbOutMail;
    QLabel* lbEmail;
    QLabel* lbPager;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QLabel* StatusPanel;
    QListWidget* EventLog;
    QSystemTrayIcon* RxTrayIcon1 = nullptr;
    QMenu* PopupMenu1;
    QAction* Restore1;
    QAction* Quit1;

    // TLoginHost
    TLoginState& LoginState() override { return state_; }
    TDataModuleBase* CreateDataModule(const QString& userName, const QString& password) override;
    TDataModuleBase* DataModule() override;
    void CheckIndex(const QString& dataSource, const QString& userName, const QString& password,
                    const std::function<void(const QString&)>& status) override;

    // TPassReport
    void ShowStatus(const QString& text) override;
    void Log(const QString& text) override;
    void CountReadError() override;
    void CountWriteError() override;
    void CountCallOpened() override;
    void CountEmailSent() override;
    void CountPagerSent() override;

Q_SIGNALS:
    void StatusShown(const QString& text);
    void QuitRequested();

private:
    void BuildWindow();
    void StartTray();
    void InstallUnattendedSink();
    bool BeginPass(bool waitCursor);
    void EndPass(bool waitCursor);

    TLoginState state_;
    std::unique_ptr<Tdata> data_;
    std::unique_ptr<TAgentLock> lock_;
    std::unique_ptr<TIncomingMail> incoming_;
    std::unique_ptr<TOutgoingMail> outgoing_;
    QTimer* trayAnimation_ = nullptr;
    int trayFrame_ = 0;
    int callsOpened_ = 0;
    int emailsSent_ = 0;
    bool passRunning_ = false;
    bool sinkInstalled_ = false;
    TNetTimeouts timeouts_;
};

}  // namespace quenmail
