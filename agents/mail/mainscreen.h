// Tmainscreen: quenmail's main form, the e-mail agent's statistics window,
// on the agent shell (login from the command line, the data area's agent
// lock, log, clock, tray). Once started it reads the settings and runs the
// two passes on its one-minute timer: the incoming pass turns mail into
// calls, the outgoing pass sends the queued notifications.
//
//   Tmainscreen w;
//   if (!w.FormCreate()) return 1;   // login refused, or another agent runs
//   return app.exec();
#pragma once

#include <memory>

#include "agents/mail/agentsettings.h"
#include "agents/mail/mailserver.h"
#include "agents/mail/passreport.h"
#include "agents/shell/agentwindow.h"

class QGroupBox;
class QPushButton;

namespace quenmail {

class TIncomingMail;
class TOutgoingMail;
class Tdata;

// quenmail's name, title, lock and refusal.
TAgentIdentity Identity();

class Tmainscreen : public TAgentWindow, public TPassReport {
    Q_OBJECT
public:
    explicit Tmainscreen(QWidget* parent = nullptr);
    ~Tmainscreen() override;

    void ReadParams();
    // The one-minute tick: uptime, the two countdowns and the passes due.
    void Timer1Timer() override;
    void Button1Click();                   // the incoming pass ("Read Messages Now")
    void Button2Click();                   // the outgoing pass ("Write Messages Now")
    void Button5Click() { HideWindow(); }  // OK: hides the window
    void Button6Click() { QuitAgent(); }   // Quit

    // Time-outs of every POP3 and SMTP step of both passes.
    void SetTimeouts(const TNetTimeouts& timeouts);
    TNetTimeouts Timeouts() const { return timeouts_; }
    TAgentSettings Settings;
    TIncomingMail& Incoming() { return *incoming_; }
    TOutgoingMail& Outgoing() { return *outgoing_; }
    Tdata* Data() const;
    int CallsOpened() const { return callsOpened_; }
    int EmailsSent() const { return emailsSent_; }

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

    // TPassReport
    void ShowStatus(const QString& text) override;
    void Log(const QString& text) override { TAgentWindow::Log(text); }
    void CountReadError() override;
    void CountWriteError() override;
    void CountCallOpened() override;
    void CountEmailSent() override;
    void CountPagerSent() override;

Q_SIGNALS:
    void StatusShown(const QString& text);

protected:
    std::unique_ptr<TAgentData> MakeData() override;
    void StartAgent() override;
    QString EnabledText() const override;

private:
    void BuildWindow();
    bool BeginPass(bool waitCursor);
    void EndPass(bool waitCursor);

    std::unique_ptr<TIncomingMail> incoming_;
    std::unique_ptr<TOutgoingMail> outgoing_;
    int callsOpened_ = 0;
    int emailsSent_ = 0;
    bool passRunning_ = false;
    TNetTimeouts timeouts_;
};

}  // namespace quenmail
