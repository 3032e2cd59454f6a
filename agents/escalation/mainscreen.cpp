/*
 * Builds and drives the escalation agent's statistics window. Identity names the agent for the
 * shell, and BuildWindow lays out the uptime row, six activity counters, the event log and the OK
 * and Quit buttons. The shell calls MakeData and then StartAgent, which creates the tick and
 * zeroes every condition's counter. The timer handler runs one tick a minute and journals what
 * changed, while the TEscalationReport methods, called from inside the tick, add to the counters.
 */
#include "agents/escalation/mainscreen.h"

#include <QGroupBox>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "agents/escalation/conditionschedule.h"
#include "agents/escalation/escalationdata.h"
#include "agents/escalation/escalationtick.h"
#include "agents/shell/countergroup.h"
#include "agents/shell/lednumber.h"
#include "platform/odbc/exceptionmessage.h"

namespace qxescal {

TAgentIdentity Identity() {
    return {QStringLiteral("qxescal"), QStringLiteral("Quenrix! Escalation Agent"),
            QStringLiteral("QXESCAL"),
            QStringLiteral("Escalation agent is already running for this data area")};
}

Tmainscreen::Tmainscreen(QWidget* parent) : TAgentWindow(Identity(), parent) { BuildWindow(); }

Tmainscreen::~Tmainscreen() {
    // The timer is stopped before the tick is destroyed, so no tick can run against a freed
    // TEscalationTick.
    Timer1->stop();
    tick_.reset();
}

// The cast holds because MakeData always creates a Tdata.
Tdata* Tmainscreen::Data() const { return static_cast<Tdata*>(AgentData()); }

void Tmainscreen::BuildWindow() {
    auto* central = new QWidget(this);
    auto* top = new QVBoxLayout(central);
    top->addLayout(MakeUptimeRow(central));

    // TCounterGroup makes the group box and each labelled counter; the box it returns is then
    // placed in the layout.
    TCounterGroup activity(QStringLiteral("GroupBox1"), QStringLiteral("Activity"), central);
    GroupBox1 = activity.Box();
    VrCondChecked = activity.Counter(QStringLiteral("VrCondChecked"),
                                     QStringLiteral("Number of Conditions Checked"));
    VrOutMail = activity.Counter(QStringLiteral("VrOutMail"),
                                 QStringLiteral("Number of Email requests generated"));
    VrCallsClosed =
        activity.Counter(QStringLiteral("VrCallsClosed"), QStringLiteral("Number of Calls Closed"));
    VrPriorityEscal = activity.Counter(QStringLiteral("VrPriorityEscal"),
                                       QStringLiteral("Number of Call Priority Changes"));
    VrDataChanges = activity.Counter(QStringLiteral("VrDataChanges"),
                                     QStringLiteral("Number of Call Data Changes"));
    VrNumErrors = activity.Counter(QStringLiteral("VrNumErrors"),
                                   QStringLiteral("Number of errors (see audit log for details)"));
    top->addWidget(GroupBox1);

    top->addWidget(MakeEventLog(central));

    const TCloseButtons close =
        MakeCloseButtons(central, QStringLiteral("Button2"), QStringLiteral("Button5"));
    Button2 = close.ok;
    Button5 = close.quit;
    top->addLayout(close.row);
    FinishWindow(central);
}

std::unique_ptr<TAgentData> Tmainscreen::MakeData() {
    return std::make_unique<Tdata>(Login(), Clock);
}

void Tmainscreen::StartAgent() {
    tick_ = std::make_unique<TEscalationTick>(*Data(), *this, Clock);
    tick_->ResetCounters();
}

QString Tmainscreen::EnabledText() const { return ConditionScheduleText(Data()->Hdbc1); }

void Tmainscreen::Timer1Timer() {
    VrUptime->SetValue(VrUptime->Value() + 1);
    // Until StartAgent has made the tick, only the uptime advances.
    if (!tick_) return;
    const QList<TLedNumber*> counters = {VrCondChecked,   VrOutMail,     VrCallsClosed,
                                         VrPriorityEscal, VrDataChanges, VrNumErrors};
    QList<qint64> before;
    // The counters are read before and after the tick, so the journal line shows only this
    // minute's changes: a checked counter of 12 before and 15 after gives 3.
    for (TLedNumber* c : counters) before << c->Value();
    try {
        tick_->Tick();
    } catch (const std::exception& e) {
        CountError();
        Log(QStringLiteral("Escl Agent Error - ") + ExceptionMessage(e));
    }
    QList<qint64> done;
    for (int i = 0; i < counters.size(); ++i) done << counters.at(i)->Value() - before.at(i);
    if (done.at(0) == 0 && done.at(5) == 0) return;  // nothing fell due
    Journal(QStringLiteral("Tick: %1 conditions checked, %2 e-mail requests, %3 calls closed, "
                           "%4 priority changes, %5 data changes, %6 errors")
                .arg(done.at(0))
                .arg(done.at(1))
                .arg(done.at(2))
                .arg(done.at(3))
                .arg(done.at(4))
                .arg(done.at(5)));
}

// CountConditionChecked and CountError always add one; the other counters add the n they are
// given.
void Tmainscreen::CountConditionChecked() { VrCondChecked->SetValue(VrCondChecked->Value() + 1); }
void Tmainscreen::CountOutMail(int n) { VrOutMail->SetValue(VrOutMail->Value() + n); }
void Tmainscreen::CountCallsClosed(int n) { VrCallsClosed->SetValue(VrCallsClosed->Value() + n); }
void Tmainscreen::CountPriorityChanges(int n) {
    VrPriorityEscal->SetValue(VrPriorityEscal->Value() + n);
}
void Tmainscreen::CountDataChanges(int n) { VrDataChanges->SetValue(VrDataChanges->Value() + n); }
void Tmainscreen::CountError() { VrNumErrors->SetValue(VrNumErrors->Value() + 1); }

}  // namespace qxescal
