/*
 * Builds the e-mail agent's statistics window and drives its two passes. StartAgent creates the
 * incoming and outgoing workers over the agent's data and clock, and ReadParams loads the settings
 * and shows only the enabled counters. Each minute Timer1Timer counts both countdowns down and
 * starts the passes that reach zero; the two buttons start them at once. BeginPass and EndPass
 * bracket every pass, stopping the timer and disabling both buttons so passes never overlap. The
 * workers report through the TPassReport methods, whose counters the journal lines are computed
 * from.
 */
#include "agents/mail/mainscreen.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "agents/mail/incomingmail.h"
#include "agents/mail/maildata.h"
#include "agents/mail/outgoingmail.h"
#include "agents/shell/countergroup.h"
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

// The timer is stopped before the workers it drives are released.
Tmainscreen::~Tmainscreen() {
    Timer1->stop();
    incoming_.reset();
    outgoing_.reset();
}

// The cast relies on MakeData below creating the agent's data as a Tdata.
Tdata* Tmainscreen::Data() const { return static_cast<Tdata*>(AgentData()); }

void Tmainscreen::BuildWindow() {
    auto* central = new QWidget(this);
    auto* top = new QVBoxLayout(central);

    top->addLayout(MakeUptimeRow(central));

    TCounterGroup in(QStringLiteral("gbinmail"), QStringLiteral("Incomimg Email"), central);
    gbinmail = in.Box();
    VrInmins = in.Counter(QStringLiteral("VrInmins"),
                          QStringLiteral("Minutes until next poll for incoming emails"));
    VrInMail = in.Counter(QStringLiteral("VrInMail"),
                          QStringLiteral("Number of Calls Opened from Incoming Emails"));
    vrReadErrors = in.Counter(QStringLiteral("vrReadErrors"),
                              QStringLiteral("Number of errors (see audit log for details)"));
    Button3 = in.Button(QStringLiteral("Button3"), QStringLiteral("Read Messages Now"));
    top->addWidget(gbinmail);

    TCounterGroup out(QStringLiteral("gbOutMail"), QStringLiteral("Outgoing Messages"), central);
    gbOutMail = out.Box();
    VrOutmins = out.Counter(QStringLiteral("VrOutmins"),
                            QStringLiteral("Minutes until queued messages will be sent"));
    // This form of Counter also fills lbEmail (and lbPager below) with the counter's label, which
    // ReadParams hides together with the counter.
    VrOutMail = out.Counter(QStringLiteral("VrOutMail"), lbEmail, QStringLiteral("lbEmail"),
                            QStringLiteral("Number of Notification Email Messages sent"));
    VrOutPager = out.Counter(QStringLiteral("VrOutPager"), lbPager, QStringLiteral("lbPager"),
                             QStringLiteral("Number of Notification Pager Messages sent"));
    vrWriteErrors = out.Counter(QStringLiteral("vrWriteErrors"),
                                QStringLiteral("Number of errors (see audit log for details)"));
    Button4 = out.Button(QStringLiteral("Button4"), QStringLiteral("Write Messages Now"));
    top->addWidget(gbOutMail);

    top->addWidget(MakeEventLog(central));

    const TCloseButtons close =
        MakeCloseButtons(central, QStringLiteral("Button5"), QStringLiteral("Button6"));
    Button5 = close.ok;
    Button6 = close.quit;
    top->addLayout(close.row);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    StatusPanel = new QLabel(this);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    statusBar()->addWidget(StatusPanel, 1);

    // The visible buttons are Button3 and Button4, but their handlers are named Button1Click and
    // Button2Click.
    connect(Button3, &QPushButton::clicked, this, &Tmainscreen::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &Tmainscreen::Button2Click);
    FinishWindow(central);
}

std::unique_ptr<TAgentData> Tmainscreen::MakeData() {
    return std::make_unique<Tdata>(Login(), Clock);
}

void Tmainscreen::StartAgent() {
    incoming_ = std::make_unique<TIncomingMail>(*Data(), *this, Clock);
    // Attachments are placed relative to the folder that holds the data area file.
    incoming_->AttachBase = QFileInfo(UsedDataAreaFile()).absolutePath();
    outgoing_ = std::make_unique<TOutgoingMail>(*Data(), *this, Clock);
    // Time-outs set before the start were only stored in timeouts_; this copies them into the
    // newly made workers.
    SetTimeouts(timeouts_);
    // Runs after outgoing_ exists so that it receives its copy of Settings. The countdowns then
    // start at full length, so the first timed pass comes one interval after the start.
    ReadParams();
    VrInmins->SetValue(Settings.in_mins);
    VrOutmins->SetValue(Settings.out_mins);
}

// For example: "Incoming mail on (every 5 minutes); outgoing e-mail off, pager on (every 10
// minutes)".
QString Tmainscreen::EnabledText() const {
    const auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    return QStringLiteral(
               "Incoming mail %1 (every %2 minutes); outgoing e-mail %3, pager %4 "
               "(every %5 minutes)")
        .arg(onOff(Settings.in_enable))
        .arg(Settings.in_mins)
        .arg(onOff(Settings.out_enable), onOff(Settings.pg_enable))
        .arg(Settings.out_mins);
}

// Settings come from the data area's TChktable. The outgoing group stays visible while either
// e-mail or pager is enabled.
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

// Each countdown is reset when it reaches 0. With in_mins 5 the display goes 5, 4, 3, 2, 1, and
// the fifth tick sets it back to 5 and runs the incoming pass. The outgoing pass is started
// without checking out_enable here; outgoing_ keeps its own copy of Settings.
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

// Returns false while a pass runs or before StartAgent has made the workers. A pass can be
// re-entered, because processEvents below and the error box run the event loop.
bool Tmainscreen::BeginPass(bool waitCursor) {
    if (passRunning_ || !Data() || !incoming_ || !outgoing_) return false;
    passRunning_ = true;
    Timer1->stop();
    Button3->setEnabled(false);
    Button4->setEnabled(false);
    if (waitCursor) {
        // Paints the disabled buttons before the blocking pass. User input is held back so a click
        // cannot queue up.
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
    // The flag is cleared last, once the timer and buttons are back.
    passRunning_ = false;
}

void Tmainscreen::Button1Click() {
    if (!BeginPass(true)) return;
    // Counters are read before the run so the journal shows this pass alone. If callsOpened_ goes
    // from 7 to 10, it logs "3 calls opened".
    const int opened = callsOpened_;
    const qint64 errors = vrReadErrors->Value();
    try {
        incoming_->Run();
    } catch (const std::exception& e) {
        // The failure is shown and the pass still ends below, so the timer and buttons come back.
        ui::ShowError(ExceptionMessage(e), this);
    }
    EndPass(true);
    Journal(QStringLiteral("Incoming pass: %1 calls opened, %2 errors")
                .arg(callsOpened_ - opened)
                .arg(vrReadErrors->Value() - errors));
}

void Tmainscreen::Button2Click() {
    if (!BeginPass(false)) return;
    // E-mails are counted from emailsSent_, while pager messages and errors are counted from their
    // displays.
    const int sent = emailsSent_;
    const qint64 paged = VrOutPager->Value();
    const qint64 errors = vrWriteErrors->Value();
    try {
        outgoing_->Run();
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
    }
    EndPass(false);
    Journal(QStringLiteral("Outgoing pass: %1 e-mails sent, %2 pager messages sent, %3 errors")
                .arg(emailsSent_ - sent)
                .arg(VrOutPager->Value() - paged)
                .arg(vrWriteErrors->Value() - errors));
}

void Tmainscreen::ShowStatus(const QString& text) {
    StatusPanel->setText(text);
    // Besides the status bar, listeners receive the same text through StatusShown.
    Q_EMIT StatusShown(text);
}

void Tmainscreen::CountReadError() { vrReadErrors->SetValue(vrReadErrors->Value() + 1); }
void Tmainscreen::CountWriteError() { vrWriteErrors->SetValue(vrWriteErrors->Value() + 1); }

void Tmainscreen::CountCallOpened() {
    // The count is kept in callsOpened_ and copied to the display, so the journal deltas do not
    // depend on the display's value.
    ++callsOpened_;
    VrInMail->SetValue(callsOpened_);
}

void Tmainscreen::CountEmailSent() {
    ++emailsSent_;
    VrOutMail->SetValue(emailsSent_);
}

void Tmainscreen::CountPagerSent() { VrOutPager->SetValue(VrOutPager->Value() + 1); }

}  // namespace quenmail
