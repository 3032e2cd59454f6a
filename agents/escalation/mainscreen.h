// Tmainscreen: qxescal's main form, the escalation agent's statistics
// window, on the agent shell (login from the command line, the data area's
// agent lock, log, clock, tray). At its start every condition's counter is
// set to zero; its one-minute timer runs the conditions (escalationtick.h).
//
//   Tmainscreen w;
//   if (!w.FormCreate()) return 1;   // login refused, or another agent runs
//   w.Timer1Timer();                  // what the timer does every minute
#pragma once

#include <memory>

#include "agents/escalation/escalationreport.h"
#include "agents/shell/agentwindow.h"

class QGroupBox;
class QPushButton;

namespace qxescal {

class Tdata;
class TEscalationTick;

// qxescal's name, title, lock and refusal.
TAgentIdentity Identity();

class Tmainscreen : public TAgentWindow, public TEscalationReport {
    Q_OBJECT
public:
    explicit Tmainscreen(QWidget* parent = nullptr);
    ~Tmainscreen() override;

    // The one-minute tick: uptime, then every condition.
    void Timer1Timer() override;
    void Button2Click() { HideWindow(); }  // OK
    void Button5Click() { QuitAgent(); }   // Quit

    Tdata* Data() const;
    TEscalationTick& Escalation() { return *tick_; }

    TLedNumber* VrCondChecked;
    TLedNumber* VrOutMail;
    TLedNumber* VrCallsClosed;
    TLedNumber* VrPriorityEscal;
    TLedNumber* VrDataChanges;
    TLedNumber* VrNumErrors;
    QGroupBox* GroupBox1;
    QPushButton* Button2;
    QPushButton* Button5;

    // TEscalationReport
    void Log(const QString& text) override { TAgentWindow::Log(text); }
    void CountConditionChecked() override;
    void CountOutMail(int n) override;
    void CountCallsClosed(int n) override;
    void CountPriorityChanges(int n) override;
    void CountDataChanges(int n) override;
    void CountError() override;

protected:
    std::unique_ptr<TAgentData> MakeData() override;
    void StartAgent() override;
    QString EnabledText() const override;

private:
    void BuildWindow();

    std::unique_ptr<TEscalationTick> tick_;
};

}  // namespace qxescal
