/*
 * Implements the main window and the frame interface its pieces use. The constructor builds the
 * window area, menu bar, status panels and timers, and has each piece (call commands, document
 * openings, module windows, designer, tool bar, task bar, tips) connect its own items. On the
 * first show, login runs. Startup then loads the wallpaper, shuts out everyone but ADMIN while the
 * system is down, takes the user's lock and applies rights and preferences. A poll of the system
 * parameters can start a shutdown countdown that drops unsaved edits and forces the close. A close
 * that goes through logs the logged-in user out once.
 */
#include "client/main/widgets/mainscreen.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include "client/main/qxdata.h"
#include "client/main/wallpaper.h"
#include "client/main/widgets/aboutbox.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mdiwindows.h"
#include "client/main/widgets/remotecontrollaunch.h"
#include "client/main/widgets/speedbar.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/databinding/displayformats.h"
#include "framework/help/widgets/helpkey.h"
#include "framework/help/widgets/helpwindow.h"
#include "framework/login/dataareas.h"
#include "framework/login/logincontext.h"
#include "framework/login/loginlock.h"
#include "framework/login/rights.h"
#include "framework/login/widgets/loginmenulock.h"
#include "framework/login/widgets/splashform.h"
#include "framework/lookup/widgets/searchdialog.h"
#include "framework/navigator/navigatorhost.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/sqldialect.h"
#include "platform/designer/widgets/designarea.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

// Set in the constructor and cleared by this window's destructor.
TMainScreen* MainScreen = nullptr;
// The logged-in data module, pointing at what g_data owns once it opens; null before login.
TData* Data = nullptr;

namespace {

std::unique_ptr<TData> g_data;

}  // namespace

TMainScreen::TMainScreen(QWidget* parent)
    : QMainWindow(parent),
      TDataModuleHost(g_data, [this] { return std::make_unique<TData>(state_); }) {
    MainScreen = this;
    RegisterModuleWindows(*this, *this);
    designer_.Loader = LoadLayoutFile;
    setObjectName(QStringLiteral("MainScreen"));
    setWindowTitle(QStringLiteral("Quenrix!"));
    mdi_ = new TWallpaperArea(this);
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    mdi_->setBackground(QColor(0x80, 0x80, 0x80));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    taskbar_.Build(mdi_);
    tips_.Build();
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    // Built before ConnectMenuCommands: every piece finds its items by name, and an item not yet
    // built would be silently skipped.
    BuildMainMenu(menuBar(), this);
    BuildStatusBar();
    taskbar_.BuildPopup(mdi_);
    BuildTimers();
    ConnectMenuCommands();
    toolbar_.Build();
    InstallHelpKey(this, 999);
    // The menu items follow whichever module window is active.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { windows_.UpdateMenuItems(); });
    windows_.UpdateMenuItems();
    // Created last, over the built menu bar; FormShow releases it after login.
    loginMenuLock_ = new TLoginMenuLock(menuBar(), this);
}

void TMainScreen::ConnectMenuCommands() {
    // The frame's own commands; each piece connects the items it runs.
    if (QAction* a = FindMenuItem(this, QStringLiteral("miExit")))
        connect(a, &QAction::triggered, this, &QWidget::close);
    if (QAction* a = FindMenuItem(this, QStringLiteral("miAbout")))
        connect(a, &QAction::triggered, this, &TMainScreen::ShowAbout);
    callCommands_.ConnectMenu();
    openings_.ConnectMenu();
    windows_.ConnectMenu(TDocumentOpenings::MenuItems());
    designer_.ConnectMenu();
    if (QAction* a = FindMenuItem(this, QStringLiteral("miHelpContents")))
        connect(a, &QAction::triggered, this, [this] { ShowHelpContents(this); });
    toolbar_.ConnectMenu();
    taskbar_.ConnectMenu();
    tips_.ConnectMenu();
    if (QAction* a = FindMenuItem(this, QStringLiteral("miAcceptToggle")))
        connect(a, &QAction::triggered, this, &TMainScreen::miAcceptToggleClick);
    // Cut, Copy and Paste run on whatever control has the focus.
    const std::pair<const char*, const char*> editCommands[] = {
        {"miCut", "cut"}, {"miCopy", "copy"}, {"miPaste", "paste"}};
    for (const auto& [item, command] : editCommands)
        if (QAction* a = FindMenuItem(this, QString::fromLatin1(item)))
            connect(a, &QAction::triggered, this, [this, command] { EditCommand(command); });
}

void TMainScreen::BuildStatusBar() {
    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setMinimumWidth(150);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(200);
    StatusPanel2 = new QLabel(this);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    StatusPanel2->setMinimumWidth(180);
    StatusPanel3 = new QLabel(this);
    StatusPanel3->setObjectName(QStringLiteral("StatusPanel3"));
    StatusPanel3->setMinimumWidth(150);
    // Glyphs beside availability and the open calls.
    const int glyphSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    StatusGlyph1 = new QLabel(this);
    StatusGlyph1->setObjectName(QStringLiteral("StatusGlyph1"));
    StatusGlyph1->setPixmap(
        style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(glyphSize, glyphSize));
    StatusGlyph2 = new QLabel(this);
    StatusGlyph2->setObjectName(QStringLiteral("StatusGlyph2"));
    StatusGlyph2->setPixmap(
        style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(glyphSize, glyphSize));
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // The hint panel stretches on the left; the permanent panels sit on the right: glyph,
    // availability, glyph, open calls, then the last panel.
    statusBar()->addWidget(StatusPanel0, 1);
    statusBar()->addPermanentWidget(StatusGlyph1);
    statusBar()->addPermanentWidget(StatusPanel1);
    statusBar()->addPermanentWidget(StatusGlyph2);
    statusBar()->addPermanentWidget(StatusPanel2);
    statusBar()->addPermanentWidget(StatusPanel3);
    connect(statusBar(), &QStatusBar::messageChanged, this,
            [this](const QString& hint) { StatusPanel0->setText(hint); });
}

void TMainScreen::BuildTimers() {
    SysAvailTimer = new QTimer(this);
    SysAvailTimer->setObjectName(QStringLiteral("SysAvailTimer"));
    // 180000 ms: once Startup starts it, the system parameters are polled every three minutes.
    SysAvailTimer->setInterval(180000);
    connect(SysAvailTimer, &QTimer::timeout, this, &TMainScreen::SysAvailTimerTimer);
    SysShutdownTimer = new QTimer(this);
    SysShutdownTimer->setObjectName(QStringLiteral("SysShutdownTimer"));
    // Single-shot: the shutdown countdown fires once.
    SysShutdownTimer->setSingleShot(true);
    connect(SysShutdownTimer, &QTimer::timeout, this, &TMainScreen::SysShutdownTimerTimer);
}

TMainScreen::~TMainScreen() {
    // The window area outlives this part of the window: its signals no
    // longer reach it.
    if (mdi_) mdi_->disconnect(this);
    // Module windows talk to this window while they go (a call window hands
    // back its menu commands), so they go while it is still whole: every
    // frame, also one closed but not yet deleted (the area no longer lists it).
    if (mdi_) {
        const auto found = mdi_->findChildren<QMdiSubWindow*>();
        const QList<QPointer<QMdiSubWindow>> frames(found.begin(), found.end());
        // Guarded pointers: a frame that went with an earlier deletion is null here, and deleting
        // null does nothing.
        for (const QPointer<QMdiSubWindow>& frame : frames) {
            if (frame) delete frame->widget();
            delete frame.data();
        }
    }
    // Only clears the global while it still points at this window.
    if (MainScreen == this) MainScreen = nullptr;
}

void TMainScreen::DataModuleOpened() { Data = g_data.get(); }

void TMainScreen::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Deferred to the event loop so the window is shown before the login runs; StartupDone keeps a
    // second show from starting it again.
    if (!StartupDone) QTimer::singleShot(0, this, &TMainScreen::FormShow);
}

void TMainScreen::FormShow() {
    if (StartupDone) return;
    StartupDone = true;  // runs once, whatever happens below
    DisplayFormats().SetClientFormats();
    TSplashForm::RunLogin(*this, this, DataAreaFile, Arguments);
    // Without a successful login the program closes.
    if (!LoginOK) {
        close();
        return;
    }
    // The menu becomes usable only after login.
    loginMenuLock_->Release();
    try {
        Startup();
    } catch (const std::exception& e) {
        // Fail closed: a start-up that did not finish leaves no program running.
        ui::ShowError(ExceptionMessage(e), this);
        close();
    }
}

void TMainScreen::Startup() {
    // A bad wallpaper never stops the checks that follow.
    const QString wallpaper =
        WallpaperFile(Data->TSystemParams.FieldByName(QStringLiteral("wallpaper")).AsString(),
                      DataAreaDirectory());
    if (!wallpaper.isEmpty()) {
        QPixmap picture;
        if (picture.load(wallpaper)) mdi_->SetWallpaper(picture);
    }
    // Example: with sysavail "F", the program closes for user "JSMITH"; ADMIN passes whatever the
    // flag says.
    if (Data->TSystemParams.FieldByName(QStringLiteral("sysavail")).AsString() !=
            QLatin1String("T") &&
        UserCode != QLatin1String("ADMIN")) {
        ui::ShowError(QStringLiteral("System is currently down for maintenance"), this);
        close();
        return;
    }
    // The record navigators and their search work on this login.
    TNavigatorHost host;
    // Navigators and their search use this login's connection, user and database kind, and log
    // through the data module.
    host.Connection = &Data->Hdbc1;
    host.UserCode = UserCode;
    host.DatabaseKind = DatabaseKind;
    host.LogEvent = [](const QString& text) { Data->LogEvent(text); };
    SetDefaultNavigatorHost(host);
    Tswdbnavigator::SetDefaultSearch([](Tswdbnavigator& nav) { SearchNavigatedTable(nav); });
    Data->TUsers.Locate(QStringLiteral("code"), UserCode);
    Data->LogEvent(QStringLiteral("User logged in"));
    SysAvailTimer->start();
    RefreshStatus();
    OpenUserLock();
    Data->UnLockObj(QString(), QString());
    queries_.Build();
    toolbar_.Load(UserCode);
    toolbar_.Size();
    // Rights are read before they are applied to the menu just below.
    windows_.ReadRights();
    // The buttons that run a hidden item go with it.
    if (!IsAdmin)
        windows_.ApplyMenuRights([this](QAction* item) { Toolbar2->RemoveFirstButtonsOf(item); });
    ApplyUserPreferences();
    setWindowTitle(QStringLiteral("Quenrix! - %1").arg(UserCode));
}

void TMainScreen::ApplyUserPreferences() {
    // Whether each bar is shown comes from the user's stored preferences.
    const TData::TUserPreferences preferences = Data->UserPreferences(UserCode);
    tips_.ShowChoice(preferences.tips);
    taskbar_.ShowChoice(preferences.taskbar);
    toolbar_.ShowChoice(preferences.toolbar);
}

void TMainScreen::OpenUserLock() {
    const QString spec = TLoginLock::Take(Data->Hdbc1, DatabaseKind);
    UserLockName = spec;
    // A spec that starts with a non-digit loses that first character in UserLockName: "X12" gives
    // "12", while "12" stays. The full spec is stored for the user.
    if (!spec.isEmpty() && !spec.at(0).isDigit()) UserLockName = spec.mid(1);
    Data->TUsers.Locate(QStringLiteral("code"), UserCode);
    StoreLockSpec(Data->Hdbc1, UserCode, spec);
}

void TMainScreen::RefreshStatus() {
    // There is nothing to show before login.
    if (!Data) return;
    StatusPanel1->setText(Data->AcceptsCalls(UserCode)
                              ? QStringLiteral("You are accepting calls")
                              : QStringLiteral("You are not currently accepting calls"));
    StatusPanel2->setText(
        QStringLiteral("You have %1 open calls").arg(Data->OpenCallsAssigned(UserCode)));
}

void TMainScreen::SysAvailTimerTimer() {
    // ADMIN is never shut out: its poll stops after one status refresh.
    if (UserCode == QLatin1String("ADMIN")) {
        SysAvailTimer->stop();
        RefreshStatus();
        return;
    }
    // Reread on each poll, so a change to the parameters is seen.
    Data->ReopenSystemParams();
    TOEDataSet& p = Data->TSystemParams;
    if (p.FieldByName(QStringLiteral("sysavail")).AsString() == QLatin1String("T")) {
        RefreshStatus();
        return;
    }
    // Polling stops once a shutdown is announced.
    SysAvailTimer->stop();
    const qlonglong minutes = p.FieldByName(QStringLiteral("sysavailmn")).AsInteger();
    // The countdown runs whether or not the message has been read.
    SysShutdownTimer->start(static_cast<int>(qMax<qlonglong>(0, minutes) * 60000));
    const QString message = QStringLiteral("System going down in ") + QString::number(minutes) +
                            QStringLiteral(" minute(s) ") +
                            p.FieldByName(QStringLiteral("sysavailms")).AsString();
    RefreshStatus();
    ui::ShowError(message, this);
}

void TMainScreen::SysShutdownTimerTimer() {
    // Nobody is asked: unsaved edits are cancelled, their record locks given
    // back, and the system log says which windows lost their changes.
    const QStringList dropped = DropOpenEdits(mdi_);
    // Logging and unlocking need the data module; their errors are reported and the close still
    // happens.
    if (Data) {
        try {
            for (const QString& title : dropped)
                Data->LogEvent(QStringLiteral("Unsaved changes dropped by system shutdown: ") +
                               title);
            Data->UnLockObj(QString(), QString());
        } catch (const std::exception& e) {
            ReportHandlerError(e, this);
        }
    }
    // Forced, so closeEvent closes even if a module window stays open.
    forcedClose_ = true;
    close();
}

void TMainScreen::FormClose() {
    // Logs out at most once, and only after a login has set Data and UserCode.
    if (loggedOut_ || !Data || UserCode.isEmpty()) return;
    loggedOut_ = true;
    try {
        Data->LogEvent(QStringLiteral("User logged out"));
        Data->TUsers.Locate(QStringLiteral("code"), UserCode);
        TLoginLock::Release(Data->Hdbc1);
        // After the lock is released, the spec stored for the user at login is cleared.
        StoreLockSpec(Data->Hdbc1, UserCode, QString());
    } catch (const std::exception& e) {
        // Failures are reported and never stop the close.
        ReportHandlerError(e, this);
    }
}

void TMainScreen::closeEvent(QCloseEvent* event) {
    // Each module window asks about its own unsaved work first; one that
    // stays open keeps the program open.
    if (!CloseModuleWindows(mdi_) && !forcedClose_) {
        event->ignore();
        return;
    }
    // Logout and stopping the timers happen only on a close that goes through.
    FormClose();
    SysAvailTimer->stop();
    SysShutdownTimer->stop();
    event->accept();
}

void TMainScreen::miAcceptToggleClick() {
    if (!Data) return;
    // Asks before flipping the current state, then updates the status panel.
    const bool now = Data->AcceptsCalls(UserCode);
    if (!ui::ConfirmOkCancel(now ? QStringLiteral("Make yourself unavailable for calls?")
                                 : QStringLiteral("Make yourself available for calls?"),
                             this))
        return;
    Data->SetAcceptsCalls(UserCode, !now);
    RefreshStatus();
}

void TMainScreen::EditCommand(const char* command) {
    QWidget* target = QApplication::focusWidget();
    // Boxes that edit through a line editor of their own pass the command on.
    if (auto* combo = qobject_cast<QComboBox*>(target)) target = combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(target))
        target = spin->findChild<QLineEdit*>();
    // Editors have cut(), copy() and paste(); other controls ignore the command.
    if (target && target->metaObject()->indexOfMethod(QByteArray(command) + "()") >= 0)
        QMetaObject::invokeMethod(target, command);
}

void TMainScreen::ShowAbout() {
    // Modal: the About box blocks until it is closed.
    TAboutBox about(this);
    about.exec();
}

bool TMainScreen::HasRight(const QString& eventId) {
    // Administrators pass without a query; before login everyone else fails.
    if (IsAdmin) return true;
    return Data && ::HasRight(Data->Hdbc1, UserCode, IsAdmin, eventId);
}

void TMainScreen::SetNavigatorRights(Tswdbnavigator* navigator, const QString& eventKey) {
    // A null navigator or an administrator keeps the navigator's rights as they are.
    if (!navigator || IsAdmin) return;
    TNavigatorRights r{false, false, false};  // rights that cannot be read grant nothing
    try {
        // Before login, or when reading throws, insert, edit and delete all stay off.
        if (Data) r = NavigatorRights(Data->Hdbc1, UserCode, IsAdmin, eventKey);
    } catch (const std::exception& e) {
        ReportHandlerError(e, this);
    }
    navigator->ApplyRights(r.insert, r.edit, r.remove);
}

TLoginContext& TMainScreen::LoginContext() {
    // Before login there is nothing to build the context on.
    if (!Data) throw std::logic_error("No user is logged in");
    // Built once and kept; later calls return the same context for every module window.
    if (!context_) {
        context_ = std::make_unique<TLoginContext>(Data->Hdbc1, TSqlDialect::ForKind(DatabaseKind),
                                                   clock_);
        context_->UserCode = UserCode;
        context_->IsAdmin = IsAdmin;
        context_->RightsCheck = [this](const QString& eventId) { return HasRight(eventId); };
        // The log and audit lines read Data when called and do nothing while it is null.
        context_->LogLine = [](const QString& text) {
            if (Data) Data->LogEvent(text);
        };
        context_->AuditLine = [](const QString& eventId, const QString& text) {
            if (Data) Data->AuditEvent(eventId, text);
        };
        // Module windows created with this context get their saved layouts through LoadFormDesign.
        context_->FormLayout = [this](QWidget* form) { LoadFormDesign(form); };
    }
    return *context_;
}

QString TMainScreen::DataAreaDirectory() const {
    // When no data-area file is given, the one derived from the program's path is used; the result
    // is that file's absolute folder.
    const QString file = DataAreaFile.isEmpty()
                             ? DataAreaFileFor(QCoreApplication::applicationFilePath())
                             : DataAreaFile;
    return QFileInfo(file).absolutePath();
}

void TMainScreen::ShowHelpContext(int context) { ShowHelp(this, context); }

TData* TMainScreen::UserData() const { return Data; }

bool TMainScreen::LaunchRemoteControl(const QString& contactCode, const QString& clientCode) {
    return StartRemoteControl(*this, contactCode, clientCode);
}
