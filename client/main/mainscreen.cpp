/*
 * Main MDI window: it builds the menu, the status panels and two timers, and after its first show
 * it runs login and start-up once. Start-up checks system availability, logs the user in, takes a
 * login lock and applies the user's saved preferences. The availability timer then rereads the
 * system parameters every three minutes and arms a shutdown countdown once the system is marked
 * down. Any close, whether by the user, the countdown or a failed start-up, logs the user out and
 * releases the lock once. The MainScreen and Data globals point at the live window and data
 * module.
 */
#include "client/main/mainscreen.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>

#include "client/main/aboutbox.h"
#include "client/main/mainmenu.h"
#include "client/main/qxdata.h"
#include "framework/checkindex.h"
#include "framework/displayformats.h"
#include "framework/loginlock.h"
#include "framework/splashform.h"
#include "platform/odbc/errors.h"
#include "platform/ui/messages.h"

// Set by the constructor, and cleared by the destructor only while it still points at this window.
TMainScreen* MainScreen = nullptr;
TData* Data = nullptr;

namespace {

// Owns the data module. Data is a plain pointer into it and is replaced each time CreateDataModule
// succeeds.
std::unique_ptr<TData> g_data;

QString ErrorText(const std::exception& e) {
    // ODBC errors supply their own message text. Other exceptions use what(), read as UTF-8.
    if (auto* odbc = dynamic_cast<const EOdbcError*>(&e)) return odbc->Message();
    return QString::fromUtf8(e.what());
}

}  // namespace

TMainScreen::TMainScreen(QWidget* parent) : QMainWindow(parent) {
    MainScreen = this;
    setObjectName(QStringLiteral("MainScreen"));
    setWindowTitle(QStringLiteral("Quenrix!"));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    mdi_->setBackground(QColor(0x80, 0x80, 0x80));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    // The menu must exist before the FindMenuItem lookups below, which find actions by object
    // name.
    BuildMainMenu(menuBar(), this);

    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setMinimumWidth(150);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(200);
    StatusPanel2 = new QLabel(this);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    StatusPanel2->setMinimumWidth(180);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->addWidget(StatusPanel0, 1);
    statusBar()->addPermanentWidget(StatusPanel1);
    statusBar()->addPermanentWidget(StatusPanel2);
    // Temporary status-bar messages are copied into the first panel.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& hint) {
        StatusPanel0->setText(hint);
    });

    SysAvailTimer = new QTimer(this);
    SysAvailTimer->setObjectName(QStringLiteral("SysAvailTimer"));
    // 180000 ms is three minutes between checks. The timer is started only once start-up has
    // passed the availability check.
    SysAvailTimer->setInterval(180000);
    connect(SysAvailTimer, &QTimer::timeout, this, &TMainScreen::SysAvailTimerTimer);
    SysShutdownTimer = new QTimer(this);
    SysShutdownTimer->setObjectName(QStringLiteral("SysShutdownTimer"));
    // Fires once, closing the window when the shutdown countdown ends.
    SysShutdownTimer->setSingleShot(true);
    connect(SysShutdownTimer, &QTimer::timeout, this, &TMainScreen::SysShutdownTimerTimer);

    // Menu commands that need no module window.
    if (QAction* a = FindMenuItem(this, QStringLiteral("miExit"))) connect(a, &QAction::triggered, this, &QWidget::close);
    if (QAction* a = FindMenuItem(this, QStringLiteral("miAbout"))) connect(a, &QAction::triggered, this, &TMainScreen::ShowAbout);
    if (QAction* a = FindMenuItem(this, QStringLiteral("miCascade"))) connect(a, &QAction::triggered, mdi_, &QMdiArea::cascadeSubWindows);
    if (QAction* a = FindMenuItem(this, QStringLiteral("miTile"))) connect(a, &QAction::triggered, mdi_, &QMdiArea::tileSubWindows);
    if (QAction* a = FindMenuItem(this, QStringLiteral("miMinimizeAll"))) {
        connect(a, &QAction::triggered, this, [this] {
            const auto windows = mdi_->subWindowList();
            for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->showMinimized();
        });
    }
    // These commands are hidden outright, not just disabled.
    for (const char* hidden : {"miBookMarkCall", "cmPromoteCall", "cmLinkCall"})
        if (QAction* a = FindMenuItem(this, QString::fromLatin1(hidden))) a->setVisible(false);
    // Commands whose windows this build does not have yet are shown disabled.
    for (QAction* a : findChildren<QAction*>()) {
        // Submenu entries and separators are skipped so the menus themselves stay usable.
        if (a->menu() || a->isSeparator()) continue;
        const QStringList working = {"miExit", "miAbout", "miCascade", "miTile", "miArrangeIcons", "miMinimizeAll",
                                     "miCut", "miCopy", "miPaste"};
        // Any action whose name is not in this list is disabled.
        if (!working.contains(a->objectName())) a->setEnabled(false);
    }
}

TMainScreen::~TMainScreen() {
    if (MainScreen == this) MainScreen = nullptr;
}

TDataModuleBase* TMainScreen::CreateDataModule(const QString& userName, const QString& password) {
    // Open runs before the move, so if it throws, the earlier module and Data are left as they
    // were. Otherwise the move destroys the previous module.
    auto data = std::make_unique<TData>(state_);
    data->ConnectStringOverride = ConnectStringOverride;
    data->Open(state_.DataSourceName, state_.DatabaseKind, userName, password);
    g_data = std::move(data);
    Data = g_data.get();
    return Data;
}

TDataModuleBase* TMainScreen::DataModule() { return Data; }

void TMainScreen::CheckIndex(const QString& dataSource, const QString& userName, const QString& password,
                             const std::function<void(const QString&)>& status) {
    TCheckIndex check;
    check.ShowStatus = status;
    // Uses the same connect-string override as the data module.
    check.ConnectString = ConnectStringOverride;
    check.CheckIndex(dataSource, userName, password);
}

void TMainScreen::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Deferred with a zero timer so login starts after the window has been shown. StartupDone
    // stops repeats on later show events.
    if (!StartupDone) QTimer::singleShot(0, this, &TMainScreen::FormShow);
}

void TMainScreen::FormShow() {
    if (StartupDone) return;
    StartupDone = true;  // runs once, whatever happens below
    DisplayFormats().SetClientFormats();
    {
        TSplashForm login(*this, this);
        if (!DataAreaFile.isEmpty()) login.DataAreaFile = DataAreaFile;
        // Arguments are passed on when there are any, or when a data-area file was given.
        if (!Arguments.isEmpty() || !DataAreaFile.isEmpty()) login.Arguments = Arguments;
        try {
            login.FormCreate();
        } catch (const std::exception& e) {
            // A login error is shown and then handled like a failed login, because LoginOK is
            // checked afterwards.
            ui::ShowError(ErrorText(e), this);
        }
    }
    if (!LoginOK) {
        // Closing here goes through closeEvent, whose logout step does nothing without a data
        // module or user code.
        close();
        return;
    }
    try {
        Startup();
    } catch (const std::exception& e) {
        // Fail closed: a start-up that did not finish leaves no program running.
        ui::ShowError(ErrorText(e), this);
        close();
    }
}

void TMainScreen::Startup() {
    // A bad wallpaper never stops the checks that follow.
    const QString wallpaper = Data->TSystemParams.FieldByName(QStringLiteral("wallpaper")).AsString().trimmed();
    if (!wallpaper.isEmpty()) {
        QPixmap picture;
        // A picture that fails to load leaves the grey background in place.
        if (picture.load(wallpaper)) mdi_->setBackground(picture);
    }
    // Only ADMIN may start while sysavail is not "T". For anyone else the window closes before any
    // login event or lock is recorded.
    if (Data->TSystemParams.FieldByName(QStringLiteral("sysavail")).AsString() != QLatin1String("T") &&
        UserCode != QLatin1String("ADMIN")) {
        ui::ShowError(QStringLiteral("System is currently down for maintenance"), this);
        close();
        return;
    }
    Data->TUsers.Locate(QStringLiteral("code"), UserCode);
    Data->LogEvent(QStringLiteral("User logged in"));
    SysAvailTimer->start();
    RefreshStatus();
    OpenUserLock();
    Data->UnLockObj(QString(), QString());
    ApplyUserPreferences();
    setWindowTitle(QStringLiteral("Quenrix! - %1").arg(UserCode));
}

void TMainScreen::ApplyUserPreferences() {
    THstmt s(Data->Hdbc1);
    s.SetSQL(QStringLiteral("select taskbar, toolbar, tips from qxusers where code = :code"));
    s.ParamByName(QStringLiteral("code")) = UserCode;
    s.Execute();
    // Without a row for the user, the three preferences keep their current values.
    if (s.Fetch()) {
        TaskbarVisible = s.Column(0).toString() == QLatin1String("T");
        ToolbarVisible = s.Column(1).toString() == QLatin1String("T");
        TipsAutoLoad = s.Column(2).toString() == QLatin1String("T");
    }
    s.Close();
    if (QAction* a = FindMenuItem(this, QStringLiteral("miShowTips"))) {
        a->setCheckable(true);
        a->setChecked(TipsAutoLoad);
    }
    // Only the hidden case changes the menus: the toggle then offers "Show", and the commands that
    // depend on the bar are hidden.
    if (!TaskbarVisible) {
        if (QAction* a = FindMenuItem(this, QStringLiteral("miTaskbarToggle"))) a->setText(QStringLiteral("Show Taskbar"));
        if (QAction* a = FindMenuItem(this, QStringLiteral("miRefreshTaskbar"))) a->setVisible(false);
    }
    if (!ToolbarVisible) {
        if (QAction* a = FindMenuItem(this, QStringLiteral("miToolbarToggle"))) a->setText(QStringLiteral("Show Toolbar"));
        if (QAction* a = FindMenuItem(this, QStringLiteral("miSetupToolbar"))) a->setVisible(false);
        if (QAction* a = FindMenuItem(this, QStringLiteral("miSaveToolbarLayout"))) a->setVisible(false);
    }
}

void TMainScreen::OpenUserLock() {
    const QString spec = TLoginLock::Take(Data->Hdbc1, DatabaseKind);
    UserLockName = spec;
    // A spec that starts with a non-digit loses its first character in UserLockName, so "X12"
    // gives "12" while "12" stays as it is. The full spec is what gets stored for the user.
    if (!spec.isEmpty() && !spec.at(0).isDigit()) UserLockName = spec.mid(1);
    Data->TUsers.Locate(QStringLiteral("code"), UserCode);
    StoreLockSpec(Data->Hdbc1, UserCode, spec);
}

void TMainScreen::RefreshStatus() {
    // Nothing can be read before a data module exists.
    if (!Data) return;
    QVariant accepting;
    Data->GetFieldVal(QStringLiteral("select acptcalls from qxusers where code = :code"), QStringLiteral("string"),
                      accepting, {{QStringLiteral("code"), UserCode}});
    StatusPanel1->setText(accepting.toString() == QLatin1String("T")
                              ? QStringLiteral("You are accepting calls")
                              : QStringLiteral("You are not currently accepting calls"));
    QVariant open = 0;
    Data->GetFieldVal(
        QStringLiteral("select count(stat) opentotal from qxcalls where stat = 'O' and currasgn = :code"),
        QStringLiteral("integer"), open, {{QStringLiteral("code"), UserCode}});
    // The count covers calls with status O that are currently assigned to this user.
    StatusPanel2->setText(QStringLiteral("You have %1 open calls").arg(open.toLongLong()));
}

void TMainScreen::SysAvailTimerTimer() {
    // ADMIN is never shut out: its polling stops at the first tick, after one status refresh.
    if (UserCode == QLatin1String("ADMIN")) {
        SysAvailTimer->stop();
        RefreshStatus();
        return;
    }
    // Reread on each tick so that a change to availability made elsewhere is seen.
    Data->ReopenSystemParams();
    TOEDataSet& p = Data->TSystemParams;
    if (p.FieldByName(QStringLiteral("sysavail")).AsString() == QLatin1String("T")) {
        RefreshStatus();
        return;
    }
    // Polling stops so the warning and the countdown are set only once.
    SysAvailTimer->stop();
    // A negative minute count is clamped to zero, so the close follows straight away. For example,
    // 5 minutes arms the timer for 300000 ms.
    const qlonglong minutes = p.FieldByName(QStringLiteral("sysavailmn")).AsInteger();
    // The countdown runs whether or not the message has been read.
    SysShutdownTimer->start(static_cast<int>(qMax<qlonglong>(0, minutes) * 60000));
    const QString message = QStringLiteral("System going down in ") + QString::number(minutes) +
                            QStringLiteral(" minute(s) ") + p.FieldByName(QStringLiteral("sysavailms")).AsString();
    RefreshStatus();
    ui::ShowError(message, this);
}

void TMainScreen::SysShutdownTimerTimer() { close(); }

void TMainScreen::FormClose() {
    // Runs once: the flag blocks repeat logouts, and nothing is logged without a data module or a
    // user.
    if (loggedOut_ || !Data || UserCode.isEmpty()) return;
    loggedOut_ = true;
    try {
        Data->LogEvent(QStringLiteral("User logged out"));
        Data->TUsers.Locate(QStringLiteral("code"), UserCode);
        TLoginLock::Release(Data->Hdbc1);
        StoreLockSpec(Data->Hdbc1, UserCode, QString());
    } catch (const std::exception& e) {
        ui::ShowError(ErrorText(e), this);
    }
}

void TMainScreen::closeEvent(QCloseEvent* event) {
    FormClose();
    // Both timers are stopped so no pending poll or shutdown fires during teardown.
    SysAvailTimer->stop();
    SysShutdownTimer->stop();
    // The close is always accepted, with no prompt that could cancel it.
    event->accept();
}

void TMainScreen::ShowAbout() {
    TAboutBox about(this);
    about.exec();
}
