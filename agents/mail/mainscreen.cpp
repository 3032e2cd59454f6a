#include "agents/mail/mainscreen.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "agents/mail/incomingmail.h"
#include "agents/mail/maildata.h"
#include "agents/mail/outgoingmail.h"
#include "agents/shell/lednumber.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/ui/messages.h"

namespace quenmail {

TAgentIdentity Identity() {
    return {QStringLiteral("quenmail"), QStringLiteral("Quenrix! Email Agent"),
            QStringLiteral("QUENMAIL"),
            QStringLiteral("Email agent is already running for this data area")};
}

Tmainscreen::Tmainscreen(QWidget* parent) : TAgentWindow(Identity(), parent) { BuildWindow(); }

Tmainscreen::~Tmainscreen() {
    Timer1->stop();
    incoming_.reset();
    outgoing_.reset();
}

Tdata* Tmainscreen::Data() const { return static_cast<Tdata*>(AgentData()); }

void Tmainscreen::BuildWindow() {
    auto* central = new QWidget(this);
    auto* top = new QVBoxLayout(central);

    top->addLayout(MakeUptimeRow(central));

    gbinmail = new QGroupBox(QStringLiteral("Incomimg Email"), central);
    gbinmail->setObjectName(QStringLiteral("gbinmail"));
    auto* in = new QGridLayout(gbinmail);
    VrInmins = new TLedNumber(QStringLiteral("VrInmins"), gbinmail);
    VrInMail = new TLedNumber(QStringLiteral("VrInMail"), gbinmail);
    vrReadErrors = new TLedNumber(QStringLiteral("vrReadErrors"), gbinmail);
    in->addWidget(
        new QLabel(QStringLiteral("Minutes until next poll for incoming emails"), gbinmail), 0, 0);
    in->addWidget(VrInmins, 0, 1);
    in->addWidget(
        new QLabel(QStringLiteral("Number of Calls Opened from Incoming Emails"), gbinmail), 1, 0);
    in->addWidget(VrInMail, 1, 1);
    in->addWidget(
        new QLabel(QStringLiteral("Number of errors (see audit log for details)"), gbinmail), 2, 0);
    in->addWidget(vrReadErrors, 2, 1);
    Button3 = new QPushButton(QStringLiteral("Read Messages Now"), gbinmail);
    Button3->setObjectName(QStringLiteral("Button3"));
    in->addWidget(Button3, 3, 1);
    top->addWidget(gbinmail);

    gbOutMail = new QGroupBox(QStringLiteral("Outgoing Messages"), central);
    gbOutMail->setObjectName(QStringLiteral("gbOutMail"));
    auto* out = new QGridLayout(gbOutMail);
    VrOutmins = new TLedNumber(QStringLiteral("VrOutmins"), gbOutMail);
    VrOutMail = new TLedNumber(QStringLiteral("VrOutMail"), gbOutMail);
    VrOutPager = new TLedNumber(QStringLiteral("VrOutPager"), gbOutMail);
    vrWriteErrors = new TLedNumber(QStringLiteral("vrWriteErrors"), gbOutMail);
    lbEmail = new QLabel(QStringLiteral("Number of Notification Email Messages sent"), gbOutMail);
    lbEmail->setObjectName(QStringLiteral("lbEmail"));
    lbPager = new QLabel(QStringLiteral("Number of Notification Pager Messages sent"), gbOutMail);
    lbPager->setObjectName(QStringLiteral("lbPager"));
    out->addWidget(
        new QLabel(QStringLiteral("Minutes until queued messages will be sent"), gbOutMail), 0, 0);
    out->addWidget(VrOutmins, 0, 1);
    out->addWidget(lbEmail, 1, 0);
    out->addWidget(VrOutMail, 1, 1);
    out->addWidget(lbPager, 2, 0);
    out->addWidget(VrOutPager, 2, 1);
    out->addWidget(
        new QLabel(QStringLiteral("Number of errors (see audit log for details)"), gbOutMail), 3,
        0);
    out->addWidget(vrWriteErrors, 3, 1);
    Button4 = new QPushButton(QStringLiteral("Write Messages Now"), gbOutMail);
    Button4->setObjectName(QStringLiteral("Button4"));
    out->addWidget(Button4, 4, 1);
    top->addWidget(gbOutMail);

    top->addWidget(MakeEventLog(central));

    auto* buttons = new QHBoxLayout;
    Button5 = new QPushButton(QStringLiteral("OK"), central);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button6 = new QPushButton(QStringLiteral("Quit"), central);
    Button6->setObjectName(QStringLiteral("Button6"));
    buttons->addStretch();
    buttons->addWidget(Button5);
    buttons->addWidget(Button6);
    top->addLayout(buttons);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    StatusPanel = new QLabel(this);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    statusBar()->addWidget(StatusPanel, 1);

    connect(Button3, &QPushButton::clicked, this, &Tmainscreen::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &Tmainscreen::Button2Click);
    connect(Button5, &QPushButton::clicked, this, &Tmainscreen::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &Tmainscreen::Button6Click);
    FinishWindow(central);
}

std::unique_ptr<TAgentData> Tmainscreen::MakeData() {
    return std::make_unique<Tdata>(Login(), Clock);
}

void Tmainscreen::StartAgent() {
    incoming_ = std::make_unique<TIncomingMail>(*Data(), *this, Clock);
    incoming_->AttachBase = QFileInfo(UsedDataAreaFile()).absolutePath();
    outgoing_ = std::make_unique<TOutgoingMail>(*Data(), *this, Clock);
    SetTimeouts(timeouts_);
    ReadParams();
    VrInmins->SetValue(Settings.in_mins);
    VrOutmins->SetValue(Settings.out_mins);
}

void Tmainscreen::ReadParams() {
    Settings = ReadAgentSettings(Data()->TChktable);
    if (outgoing_) outgoing_->Settings = Settings;
    gbinmail->setVisible(Settings.in_enable);
    gbOutMail->setVisible(Settings.out_enable || Settings.pg_enable);
    VrOutMail->setVisible(Settings.out_enable);
    lbEmail->setVisible(Settings.out_enable);
    VrOutPager->setVisible(Settings.pg_enable);
    lbPager->setVisible(Settings.pg_enable);
}

void Tmainscreen::SetTimeouts(const TNetTimeouts& timeouts) {
    timeouts_ = timeouts;
    if (incoming_) incoming_->Timeouts = timeouts;
    if (outgoing_) outgoing_->Timeouts = timeouts;
}

void Tmainscreen::Timer1Timer() {
    VrUptime->SetValue(VrUptime->Value() + 1);
    VrInmins->SetValue(VrInmins->Value() - 1);
    VrOutmins->SetValue(VrOutmins->Value() - 1);
    bool inDue = false;
    bool outDue = false;
    if (VrInmins->Value() == 0) {
        VrInmins->SetValue(Settings.in_mins);
        inDue = true;
    }
    if (VrOutmins->Value() == 0) {
        VrOutmins->SetValue(Settings.out_mins);
        outDue = true;
    }
    if (inDue && Settings.in_enable) Button1Click();
    if (outDue) Button2Click();
}

bool Tmainscreen::BeginPass(bool waitCursor) {
    if (passRunning_ || !Data() || !incoming_ || !outgoing_) return false;
    passRunning_ = true;
    Timer1->stop();
    Button3->setEnabled(false);
    Button4->setEnabled(false);
    if (waitCursor) {
        repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    return true;
}

void Tmainscreen::EndPass(bool waitCursor) {
    if (waitCursor) QApplication::restoreOverrideCursor();
    Button3->setEnabled(true);
    Button4->setEnabled(true);
    Timer1->start();  // the next minute counts from now
    passRunning_ = false;
}

void Tmainscreen::Button1Click() {
    if (!BeginPass(true)) return;
    try {
        incoming_->Run();
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
    }
    EndPass(true);
}

void Tmainscreen::Button2Click() {
    if (!BeginPass(false)) return;
    try {
        outgoing_->Run();
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
    }
    EndPass(false);
}

void Tmainscreen::ShowStatus(const QString& text) {
    StatusPanel->setText(text);
    Q_EMIT StatusShown(text);
}

void Tmainscreen::CountReadError() { vrReadErrors->SetValue(vrReadErrors->Value() + 1); }
void Tmainscreen::CountWriteError() { vrWriteErrors->SetValue(vrWriteErrors->Value() + 1); }

void Tmainscreen::CountCallOpened() {
    ++callsOpened_;
    VrInMail->SetValue(callsOpened_);
}

void Tmainscreen::CountEmailSent() {
    ++emailsSent_;
    VrOutMail->SetValue(emailsSent_);
}

void Tmainscreen::CountPagerSent() { VrOutPager->SetValue(VrOutPager->Value() + 1); }

}  // namespace quenmail
