#include "agents/escalation/mainscreen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "agents/escalation/escalationdata.h"
#include "agents/escalation/escalationtick.h"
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
    Timer1->stop();
    tick_.reset();
}

Tdata* Tmainscreen::Data() const { return static_cast<Tdata*>(AgentData()); }

void Tmainscreen::BuildWindow() {
    auto* central = new QWidget(this);
    auto* top = new QVBoxLayout(central);
    top->addLayout(MakeUptimeRow(central));

    GroupBox1 = new QGroupBox(QStringLiteral("Activity"), central);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(GroupBox1);
    int row = 0;
    auto counter = [&](const char* name, const char* label) {
        auto* led = new TLedNumber(QLatin1String(name), GroupBox1);
        grid->addWidget(new QLabel(QLatin1String(label), GroupBox1), row, 0);
        grid->addWidget(led, row++, 1);
        return led;
    };
    VrCondChecked = counter("VrCondChecked", "Number of Conditions Checked");
    VrOutMail = counter("VrOutMail", "Number of Email requests generated");
    VrCallsClosed = counter("VrCallsClosed", "Number of Calls Closed");
    VrPriorityEscal = counter("VrPriorityEscal", "Number of Call Priority Changes");
    VrDataChanges = counter("VrDataChanges", "Number of Call Data Changes");
    VrNumErrors = counter("VrNumErrors", "Number of errors (see audit log for details)");
    top->addWidget(GroupBox1);

    top->addWidget(MakeEventLog(central));

    auto* buttons = new QHBoxLayout;
    Button2 = new QPushButton(QStringLiteral("OK"), central);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button5 = new QPushButton(QStringLiteral("Quit"), central);
    Button5->setObjectName(QStringLiteral("Button5"));
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button5);
    top->addLayout(buttons);
    connect(Button2, &QPushButton::clicked, this, &Tmainscreen::Button2Click);
    connect(Button5, &QPushButton::clicked, this, &Tmainscreen::Button5Click);
    FinishWindow(central);
}

std::unique_ptr<TAgentData> Tmainscreen::MakeData() {
    return std::make_unique<Tdata>(Login(), Clock);
}

void Tmainscreen::StartAgent() {
    tick_ = std::make_unique<TEscalationTick>(*Data(), *this, Clock);
    tick_->ResetCounters();
}

void Tmainscreen::Timer1Timer() {
    VrUptime->SetValue(VrUptime->Value() + 1);
    if (!tick_) return;
    try {
        tick_->Tick();
    } catch (const std::exception& e) {
        CountError();
        Log(QStringLiteral("Escl Agent Error - ") + ExceptionMessage(e));
    }
}

void Tmainscreen::CountConditionChecked() { VrCondChecked->SetValue(VrCondChecked->Value() + 1); }
void Tmainscreen::CountOutMail(int n) { VrOutMail->SetValue(VrOutMail->Value() + n); }
void Tmainscreen::CountCallsClosed(int n) { VrCallsClosed->SetValue(VrCallsClosed->Value() + n); }
void Tmainscreen::CountPriorityChanges(int n) {
    VrPriorityEscal->SetValue(VrPriorityEscal->Value() + n);
}
void Tmainscreen::CountDataChanges(int n) { VrDataChanges->SetValue(VrDataChanges->Value() + n); }
void Tmainscreen::CountError() { VrNumErrors->SetValue(VrNumErrors->Value() + 1); }

}  // namespace qxescal
