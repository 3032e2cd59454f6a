#include "agents/mail/mainscreen.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "agents/mail/agentlock.h"
#include "agents/mail/incomingmail.h"
#include "agents/mail/lednumber.h"
#include "agents/mail/ledscanner.h"
#include "agents/mail/maildata.h"
#include "agents/mail/outgoingmail.h"
#include "agents/mail/trayframes.h"
#include "framework/checkindex.h"
#include "framework/dataareas.h"
#include "framework/splashform.h"
#include "platform/odbc/errors.h"
#include "platform/ui/messages.h"

namespace quenmail {

namespace {

constexpr int kLogLines = 500;

QString ErrorText(const std::exception& e) {
    if (auto* odbc = dynamic_cast<const EOdbcError*>(&e)) return odbc->Message();
    return QString::fromUtf8(e.what());
}

// During a login from the command line nobody is there to answer the login
// window: whenever it would wait for an entry, it is closed, which ends the
// login as refused.
class TNobodyAtTheLogin : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched)) {
                QTimer::singleShot(0, dialog, [dialog] {
                    if (dialog->isVisible()) dialog->reject();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

Tmainscreen::Tmainscreen(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainscreen"));
    setWindowTitle(QStringLiteral("Quenrix! Email Agent"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTickMs);
    connect(Timer1, &QTimer::timeout, this, &Tmainscreen::Timer1Timer);
    BuildWindow();
}

Tmainscreen::~Tmainscreen() {
    Timer1->stop();
    if (sinkInstalled_) ui::SetUnattendedSink({});
    if (RxTrayIcon1) RxTrayIcon1->hide();
    lock_.reset();
    incoming_.reset();
    outgoing_.reset();
    data_.reset();
}

void Tmainscreen::BuildWindow() {
    auto* central = new QWidget(this);
    auto* top = new QVBoxLayout(central);

    auto* uptimeRow = new QHBoxLayout;
    VrUptime = new TLedNumber(QStringLiteral("VrUptime"), central);
    uptimeRow->addWidget(new QLabel(QStringLiteral("Agent Uptime"), central));
    uptimeRow->addWidget(VrUptime);
    uptimeRow->addWidget(new QLabel(QStringLiteral("minutes"), central));
    uptimeRow->addStretch();
    uptimeRow->addWidget(new TLedScanner(central));
    top->addLayout(uptimeRow);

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

    EventLog = new QListWidget(central);
    EventLog->setObjectName(QStringLiteral("EventLog"));
    EventLog->setMinimumHeight(90);
    top->addWidget(EventLog);

    auto* buttons = new QHBoxLayout;
    Button5 = new QPushButton(QStringLiteral("OK"), central);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button6 = new QPushButton(QStringLiteral("Quit"), central);
    Button6->setObjectName(QStringLiteral("Button6"));
    buttons->addStretch();
    buttons->addWidget(Button5);
    buttons->addWidget(Button6);
    top->addLayout(buttons);
    setCentralWidget(central);

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    StatusPanel = new QLabel(this);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    statusBar()->addWidget(StatusPanel, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Restore1 = PopupMenu1->addAction(QStringLiteral("Quenrix! Email Agent Statistics"));
    Restore1->setObjectName(QStringLiteral("Restore1"));
    Quit1 = PopupMenu1->addAction(QStringLiteral("Quit Quenrix! Email Agent"));
    Quit1->setObjectName(QStringLiteral("Quit1"));

    connect(Button3, &QPushButton::clicked, this, &Tmainscreen::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &Tmainscreen::Button2Click);
    connect(Button5, &QPushButton::clicked, this, &Tmainscreen::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &Tmainscreen::Button6Click);
    connect(Restore1, &QAction::triggered, this, &Tmainscreen::Restore1Click);
    connect(Quit1, &QAction::triggered, this, &Tmainscreen::Button6Click);
    adjustSize();
    setFixedSize(sizeHint());
}

TDataModuleBase* Tmainscreen::CreateDataModule(const QString& userName, const QString& password) {
    auto data = std::make_unique<Tdata>(state_, Clock);
    data->ConnectStringOverride = ConnectStringOverride;
    data->Open(state_.DataSourceName, state_.DatabaseKind, userName, password);
    data_ = std::move(data);
    return data_.get();
}

TDataModuleBase* Tmainscreen::DataModule() { return data_.get(); }

void Tmainscreen::CheckIndex(const QString& dataSource, const QString& userName,
                             const QString& password,
                             const std::function<void(const QString&)>& status) {
    RunCheckIndex(dataSource, userName, password, ConnectStringOverride, status);
}

void Tmainscreen::InstallUnattendedSink() {
    if (sinkInstalled_) return;
    ui::SetUnattendedSink([this](const ui::Message& m) { Log(m.text); });
    sinkInstalled_ = true;
}

bool Tmainscreen::FormCreate() {
    const QString dataAreaFile = DataAreaFile.isEmpty()
                                     ? DataAreaFileFor(QCoreApplication::applicationFilePath())
                                     : DataAreaFile;
    {
        TSplashForm login(*this, this);
        login.DataAreaFile = dataAreaFile;
        if (!Arguments.isEmpty() || !DataAreaFile.isEmpty()) login.Arguments = Arguments;
        // Started with data area, user and password, the agent runs
        // unattended from the first moment.
        TNobodyAtTheLogin nobody;
        if (login.Arguments.size() == 3) {
            InstallUnattendedSink();
            login.installEventFilter(&nobody);
        }
        try {
            login.FormCreate();
        } catch (const std::exception& e) {
            ui::ShowError(ErrorText(e), this);
        }
        login.removeEventFilter(&nobody);
    }
    if (!state_.LoginOK || !data_) return false;
    InstallUnattendedSink();
    try {
        lock_ = std::make_unique<TAgentLock>();
        if (!lock_->Take(data_->Hdbc1)) {
            Log(QStringLiteral("Email agent is already running for this data area"));
            return false;
        }
        incoming_ = std::make_unique<TIncomingMail>(*data_, *this, Clock);
        incoming_->AttachBase = QFileInfo(dataAreaFile).absolutePath();
        outgoing_ = std::make_unique<TOutgoingMail>(*data_, *this, Clock);
        SetTimeouts(timeouts_);
        ReadParams();
    } catch (const std::exception& e) {
        Log(ErrorText(e));
        return false;
    }
    VrInmins->SetValue(Settings.in_mins);
    VrOutmins->SetValue(Settings.out_mins);
    Timer1->start();
    StartTray();
    return true;
}

void Tmainscreen::ReadParams() {
    Settings = ReadAgentSettings(data_->TChktable);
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

bool Tmainscreen::TrayShown() const { return RxTrayIcon1 && RxTrayIcon1->isVisible(); }

void Tmainscreen::StartTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // A desktop without a tray: the window waits minimised instead. With
        // no desktop at all the agent simply runs.
        if (QGuiApplication::platformName() != QLatin1String("offscreen") &&
            QGuiApplication::platformName() != QLatin1String("minimal"))
            showMinimized();
        return;
    }
    const QList<QIcon> frames = AgentTrayFrames();
    RxTrayIcon1 = new QSystemTrayIcon(frames.first(), this);
    RxTrayIcon1->setObjectName(QStringLiteral("RxTrayIcon1"));
    RxTrayIcon1->setToolTip(QStringLiteral("Quenrix! Email Agent"));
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
    if (passRunning_ || !data_ || !incoming_ || !outgoing_) return false;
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
        ui::ShowError(ErrorText(e), this);
    }
    EndPass(true);
}

void Tmainscreen::Button2Click() {
    if (!BeginPass(false)) return;
    try {
        outgoing_->Run();
    } catch (const std::exception& e) {
        ui::ShowError(ErrorText(e), this);
    }
    EndPass(false);
}

void Tmainscreen::Button5Click() { hide(); }

void Tmainscreen::Button6Click() {
    Q_EMIT QuitRequested();
    QCoreApplication::quit();
}

void Tmainscreen::Restore1Click() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    showNormal();
    raise();
    activateWindow();
}

void Tmainscreen::ShowStatus(const QString& text) {
    StatusPanel->setText(text);
    Q_EMIT StatusShown(text);
}

void Tmainscreen::Log(const QString& text) {
    if (data_ && data_->Hdbc1.Connected())
        data_->LogEvent(text);
    else
        std::fprintf(stderr, "quenmail: %s\n", text.toLocal8Bit().constData());
    EventLog->addItem(Clock.Now().toString(QStringLiteral("yyyy-MM-dd hh:mm  ")) + text);
    while (EventLog->count() > kLogLines) delete EventLog->takeItem(0);
    EventLog->scrollToBottom();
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
