#include "client/main/widgets/mainscreen.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include "client/agentsetup/widgets/conditionwindows.h"
#include "client/agentsetup/widgets/emailwindows.h"
#include "client/calls/remotecontrol.h"
#include "client/calls/widgets/bookmarksave.h"
#include "client/calls/widgets/callwindows.h"
#include "client/changes/projectlinks.h"
#include "client/changes/projectview.h"
#include "client/changes/widgets/calls_cm.h"
#include "client/changes/widgets/changewindows.h"
#include "client/dashboards/widgets/dashboardwindows.h"
#include "client/dashboards/widgets/dataware.h"
#include "client/designer/widgets/designerwindows.h"
#include "client/designer/widgets/dsgnmenu.h"
#include "client/knowledge/widgets/knowledgewindows.h"
#include "client/main/menurights.h"
#include "client/main/qxdata.h"
#include "client/main/taskbarrows.h"
#include "client/main/toolbarbuttons.h"
#include "client/main/wallpaper.h"
#include "client/main/widgets/aboutbox.h"
#include "client/main/widgets/lookoutbar.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mdiwindows.h"
#include "client/main/widgets/optionswindow.h"
#include "client/main/widgets/setuptoolbar.h"
#include "client/main/widgets/speedbar.h"
#include "client/purchasing/widgets/purchasingwindows.h"
#include "client/queries/widgets/querywindows.h"
#include "client/reference/widgets/classificationwindows.h"
#include "client/reference/widgets/clientwindows.h"
#include "client/reports/widgets/reportwindows.h"
#include "client/resources/widgets/resourcewindows.h"
#include "client/sla/widgets/slawindows.h"
#include "client/tips/quenrixtips.h"
#include "client/tips/widgets/tips.h"
#include "client/users/widgets/adminwindows.h"
#include "client/users/widgets/userwindows.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/app/widgets/desktopicons.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/databinding/displayformats.h"
#include "framework/forms/documentview.h"
#include "framework/forms/formlayoutfile.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/widgets/designcontrols.h"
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
#include "platform/designer/widgets/dreamdesigner.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

TMainScreen* MainScreen = nullptr;
TData* Data = nullptr;

namespace {

std::unique_ptr<TData> g_data;

// What the call's link item does under its caption.
TCallProjectCommand LinkCommand(const QAction* item) {
    return item->text().startsWith(QLatin1String("&Link")) ? TCallProjectCommand::Link
                                                           : TCallProjectCommand::Unlink;
}

}  // namespace

void TMainScreen::RegisterModuleWindows() {
    RegisterCallWindows(*this);
    RegisterClassificationWindows(*this);
    RegisterResourceWindows(*this);
    RegisterChangeWindows(*this);
    RegisterSlaWindows(*this);
    RegisterConditionWindows(*this);
    RegisterClientWindows();
    RegisterKnowledgeWindows(*this);
    RegisterReportWindows(*this, [this] { return DataAreaDirectory(); });
    RegisterOptionsWindow();
    RegisterAdminWindows();
    RegisterUserWindows(*this);
    RegisterDesignerWindows();
    InstallDesignControls();
    FormDesignLoader = LoadLayoutFile;
    RegisterEmailWindows(*this);
    RegisterQueryWindows(*this);
    RegisterDashboardWindows(*this, [this] {
        return TDataAreaPlace{DataAreaDirectory(), state_.DataAreaName};
    });
    RegisterPurchasingWindows(*this);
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
    statusBar()->addWidget(StatusPanel0, 1);
    statusBar()->addPermanentWidget(StatusGlyph1);
    statusBar()->addPermanentWidget(StatusPanel1);
    statusBar()->addPermanentWidget(StatusGlyph2);
    statusBar()->addPermanentWidget(StatusPanel2);
    statusBar()->addPermanentWidget(StatusPanel3);
    connect(statusBar(), &QStatusBar::messageChanged, this,
            [this](const QString& hint) { StatusPanel0->setText(hint); });
}

void TMainScreen::BuildTaskbar() {
    // The task bar on the left of the window area; hidden until the user's
    // choice is read.
    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("MainArea"));
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    LookOutBar = new TLookOutBar(centre);
    LookOutBar->setVisible(false);
    connect(LookOutBar, &TLookOutBar::ItemClicked, this,
            [this](const QString& folder, const QString& item) {
                ReportingErrors(this, [&] { OvcLookOutBar1ItemClick(folder, item); });
            });
    row->addWidget(LookOutBar);
    row->addWidget(mdi_, 1);
    setCentralWidget(centre);
}

void TMainScreen::BuildToolbar() {
    Toolbar2 = new TSpeedBar(this);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    Toolbar2->setWindowTitle(QStringLiteral("Toolbar"));
    // Shown and hidden only through the user's choice.
    Toolbar2->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, Toolbar2);
    const TToolbarLayout delivered = DeliveredToolbarLayout();
    for (const TToolbarSectionLayout& section : delivered.Sections) {
        Toolbar2->AddSection(section.Caption);
        for (const QString& caption : section.Order) {
            const QString command = ToolbarButtonCommand(caption);
            QAction* button = Toolbar2->AddButton(
                section.Caption, caption, command.isEmpty() ? nullptr : FindMenuItem(this, command),
                ThemeIcon(ToolbarButtonIconName(caption)));
            button->setToolTip(ToolbarButtonHint(caption));
            button->setStatusTip(ToolbarButtonHint(caption));
        }
    }
    callsGlyph_ = Toolbar2->Button(QStringLiteral("Call Centre"), QStringLiteral("Calls"))->icon();
    if (QAction* setup =
            Toolbar2->Button(QStringLiteral("Misc"), QStringLiteral("Setup Toolbar"))) {
        auto* dropDown = new QMenu(this);
        dropDown->setObjectName(QStringLiteral("SetupToolbarDropDown"));
        for (const TToolbarDropDownItem& item : SetupToolbarDropDown()) {
            QAction* entry = dropDown->addAction(item.Caption);
            FollowCommand(entry,
                          item.Command.isEmpty() ? nullptr : FindMenuItem(this, item.Command));
        }
        setup->setMenu(dropDown);
        setup->setEnabled(true);
    }
    Toolbar2->ApplySections(delivered.Sections);
    Toolbar2->setVisible(false);
    connect(Toolbar2, &QToolBar::orientationChanged, this, &TMainScreen::SizeToolbar);
}

void TMainScreen::SizeToolbar() {
    if (Toolbar2->orientation() == Qt::Horizontal) {
        Toolbar2->setMinimumWidth(0);
        Toolbar2->setMaximumWidth(QWIDGETSIZE_MAX);
        Toolbar2->setFixedHeight(27);
    } else {
        Toolbar2->setMinimumHeight(0);
        Toolbar2->setMaximumHeight(QWIDGETSIZE_MAX);
        Toolbar2->setFixedWidth(27);
    }
}

void TMainScreen::BuildPopupMenu() {
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    const std::pair<const char*, const char*> items[] = {{"pmTaskbarToggle", "Hide Taskbar"},
                                                         {"pmRefreshTaskbar", "Refresh Taskbar"},
                                                         {"pmToolbarToggle", "Hide Toolbar"},
                                                         {"pmSetupToolbar", "Setup Toolbar"}};
    for (const auto& [name, caption] : items)
        PopupMenu3->addAction(QString::fromLatin1(caption))
            ->setObjectName(QString::fromLatin1(name));
    connect(PopupMenu3, &QMenu::aboutToShow, this, &TMainScreen::PopupMenu3Popup);
    for (QWidget* owner : {static_cast<QWidget*>(mdi_), static_cast<QWidget*>(LookOutBar)}) {
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(owner, &QWidget::customContextMenuRequested, this,
                [this, owner](const QPoint& at) { PopupMenu3->popup(owner->mapToGlobal(at)); });
    }
}

void TMainScreen::BuildTips() {
    Tips1 = new TTips(this);
    Tips1->setObjectName(QStringLiteral("Tips1"));
    Tips1->TipsToShow = QuenrixTips();
    Tips1->Options = QuenrixTipsOptions();
    connect(Tips1, &TTips::OnShowAgainCheckBoxClick, this, [this](bool checked) {
        ReportingErrors(this, [&] { Tips1ShowAgainCheckBoxClick(checked); });
    });
}

void TMainScreen::BuildTimers() {
    SysAvailTimer = new QTimer(this);
    SysAvailTimer->setObjectName(QStringLiteral("SysAvailTimer"));
    SysAvailTimer->setInterval(180000);
    connect(SysAvailTimer, &QTimer::timeout, this, &TMainScreen::SysAvailTimerTimer);
    SysShutdownTimer = new QTimer(this);
    SysShutdownTimer->setObjectName(QStringLiteral("SysShutdownTimer"));
    SysShutdownTimer->setSingleShot(true);
    connect(SysShutdownTimer, &QTimer::timeout, this, &TMainScreen::SysShutdownTimerTimer);
}

void TMainScreen::ConnectMenuCommands() {
    // Menu commands that need no module window.
    if (QAction* a = FindMenuItem(this, QStringLiteral("miExit")))
        connect(a, &QAction::triggered, this, &QWidget::close);
    if (QAction* a = FindMenuItem(this, QStringLiteral("miAbout")))
        connect(a, &QAction::triggered, this, &TMainScreen::ShowAbout);
    if (QAction* a = FindMenuItem(this, QStringLiteral("miCascade")))
        connect(a, &QAction::triggered, mdi_, &QMdiArea::cascadeSubWindows);
    if (QAction* a = FindMenuItem(this, QStringLiteral("miTile")))
        connect(a, &QAction::triggered, mdi_, &QMdiArea::tileSubWindows);
    if (QAction* a = FindMenuItem(this, QStringLiteral("miMinimizeAll"))) {
        connect(a, &QAction::triggered, this, [this] {
            const auto windows = mdi_->subWindowList();
            for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->showMinimized();
        });
    }
    // Shown by the active call window.
    if (QAction* a = FindMenuItem(this, QStringLiteral("miBookMarkCall"))) {
        a->setVisible(false);
        connect(a, &QAction::triggered, this, &TMainScreen::miBookMarkCallClick);
    }
    if (QAction* a = FindMenuItem(this, QStringLiteral("cmPromoteCall"))) {
        a->setVisible(false);
        connect(a, &QAction::triggered, this,
                [this] { ReportingErrors(this, [this] { cmPromoteCallClick(); }); });
    }
    if (QAction* a = FindMenuItem(this, QStringLiteral("cmLinkCall"))) {
        a->setVisible(false);
        connect(a, &QAction::triggered, this,
                [this] { ReportingErrors(this, [this] { cmLinkCallClick(); }); });
    }
    // Menu commands that open a module window by name; a window this build
    // does not have is shown disabled.
    for (QAction* a : findChildren<QAction*>()) {
        const QString form = a->property("form").toString();
        if (form.isEmpty()) continue;
        if (a->objectName() == QLatin1String("miNewCall")) {
            connect(a, &QAction::triggered, this, &TMainScreen::NewCall);
        } else if (a->objectName() == QLatin1String("miCallCentre")) {
            connect(a, &QAction::triggered, this, &TMainScreen::CallCentre);
        } else if (a->objectName() == QLatin1String("miPurchaseRequests")) {
            connect(a, &QAction::triggered, this, &TMainScreen::PurchaseRequests);
        } else {
            connect(a, &QAction::triggered, this, [this, form] { ShowForm(form); });
        }
        a->setEnabled(static_cast<bool>(FindFormClass(QStringLiteral("T") + form)));
    }
    if (QAction* a = FindMenuItem(this, QStringLiteral("miFormDesigner")))
        ConnectReporting(a, &QAction::triggered, this, &TMainScreen::miFormDesignerClick);
    if (QAction* a = FindMenuItem(this, QStringLiteral("miHelpContents")))
        connect(a, &QAction::triggered, this, [this] { ShowHelpContents(this); });
    // A new analysis window every time, after the item's right.
    for (const auto& [item, form] :
         {std::pair{"miDatawarehouse", "Dataware"}, {"miDashboard", "Livestats"}})
        if (QAction* a = FindMenuItem(this, QString::fromLatin1(item))) {
            a->setEnabled(
                static_cast<bool>(FindFormClass(QStringLiteral("T") + QLatin1String(form))));
            connect(a, &QAction::triggered, this,
                    [this, item = QString::fromLatin1(item), form = QString::fromLatin1(form)] {
                        if (!ItemAllowed(item))
                            ui::ShowError(
                                QStringLiteral("You do not have the rights to use this function"),
                                this);
                        else
                            CreateModuleWindow(form);
                    });
        }
    // The bars' commands, in the menu and in the pop-up.
    const std::pair<const char*, void (TMainScreen::*)()> barCommands[] = {
        {"miToolbarToggle", &TMainScreen::ToggleToolBar},
        {"pmToolbarToggle", &TMainScreen::ToggleToolBar},
        {"miSetupToolbar", &TMainScreen::miSetupToolbarClick},
        {"pmSetupToolbar", &TMainScreen::miSetupToolbarClick},
        {"miSaveToolbarLayout", &TMainScreen::miSaveToolbarLayoutClick},
        {"miTaskbarToggle", &TMainScreen::ToggleTaskBar},
        {"pmTaskbarToggle", &TMainScreen::ToggleTaskBar},
        {"miRefreshTaskbar", &TMainScreen::RefreshTaskbar},
        {"pmRefreshTaskbar", &TMainScreen::RefreshTaskbar}};
    for (const auto& [name, handler] : barCommands)
        if (QAction* a = FindMenuItem(this, QString::fromLatin1(name)))
            ConnectReporting(a, &QAction::triggered, this, handler);
    if (QAction* a = FindMenuItem(this, QStringLiteral("miShowTips"))) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this,
                [this] { ReportingErrors(this, [this] { miStartTipsClick(); }); });
    }
    if (QAction* a = FindMenuItem(this, QStringLiteral("miArrangeIcons")))
        connect(a, &QAction::triggered, this, [this] { ArrangeIcons(mdi_); });
    if (QAction* a = FindMenuItem(this, QStringLiteral("miAcceptToggle")))
        connect(a, &QAction::triggered, this, &TMainScreen::miAcceptToggleClick);
    const std::pair<const char*, const char*> editCommands[] = {
        {"miCut", "cut"}, {"miCopy", "copy"}, {"miPaste", "paste"}};
    for (const auto& [item, command] : editCommands)
        if (QAction* a = FindMenuItem(this, QString::fromLatin1(item)))
            connect(a, &QAction::triggered, this, [this, command] { EditCommand(command); });
}

TMainScreen::TMainScreen(QWidget* parent)
    : QMainWindow(parent),
      TDataModuleHost(g_data, [this] { return std::make_unique<TData>(state_); }) {
    MainScreen = this;
    RegisterModuleWindows();
    setObjectName(QStringLiteral("MainScreen"));
    setWindowTitle(QStringLiteral("Quenrix!"));
    mdi_ = new TWallpaperArea(this);
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    mdi_->setBackground(QColor(0x80, 0x80, 0x80));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    BuildTaskbar();
    BuildTips();
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    BuildMainMenu(menuBar(), this);
    BuildStatusBar();
    BuildPopupMenu();
    BuildTimers();
    ConnectMenuCommands();
    BuildToolbar();
    InstallHelpKey(this, 999);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { UpdateMenuItems(); });
    UpdateMenuItems();
    loginMenuLock_ = new TLoginMenuLock(menuBar(), this);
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
        for (const QPointer<QMdiSubWindow>& frame : frames) {
            if (frame) delete frame->widget();
            delete frame.data();
        }
    }
    if (MainScreen == this) MainScreen = nullptr;
}

void TMainScreen::DataModuleOpened() { Data = g_data.get(); }

void TMainScreen::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!StartupDone) QTimer::singleShot(0, this, &TMainScreen::FormShow);
}

void TMainScreen::FormShow() {
    if (StartupDone) return;
    StartupDone = true;  // runs once, whatever happens below
    DisplayFormats().SetClientFormats();
    TSplashForm::RunLogin(*this, this, DataAreaFile, Arguments);
    if (!LoginOK) {
        close();
        return;
    }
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
    if (Data->TSystemParams.FieldByName(QStringLiteral("sysavail")).AsString() !=
            QLatin1String("T") &&
        UserCode != QLatin1String("ADMIN")) {
        ui::ShowError(QStringLiteral("System is currently down for maintenance"), this);
        close();
        return;
    }
    // The record navigators and their search work on this login.
    TNavigatorHost host;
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
    BuildQueryMenu();
    Loadini(UserCode);
    SizeToolbar();
    ReadWindowRights();
    if (!IsAdmin) ApplyMenuRights();
    ApplyUserPreferences();
    setWindowTitle(QStringLiteral("Quenrix! - %1").arg(UserCode));
}

void TMainScreen::ApplyUserPreferences() {
    const TData::TUserPreferences preferences = Data->UserPreferences(UserCode);
    TaskbarVisible = preferences.taskbar;
    ToolbarVisible = preferences.toolbar;
    TipsAutoLoad = preferences.tips;
    // The tips show once, when the window is next activated.
    Tips1->AutoLoad = TipsAutoLoad;
    if (QAction* a = FindMenuItem(this, QStringLiteral("miShowTips"))) a->setChecked(TipsAutoLoad);
    LookOutBar->setVisible(TaskbarVisible);
    if (!TaskbarVisible) {
        SetItemsText(this, {"miTaskbarToggle", "pmTaskbarToggle"}, QStringLiteral("Show Taskbar"));
        SetItemsVisible(this, {"miRefreshTaskbar", "pmRefreshTaskbar"}, false);
    } else {
        RefreshTaskbar();
    }
    Toolbar2->setVisible(ToolbarVisible);
    if (!ToolbarVisible) {
        SetItemsText(this, {"miToolbarToggle", "pmToolbarToggle"}, QStringLiteral("Show Toolbar"));
        SetItemsVisible(this, {"miSetupToolbar", "miSaveToolbarLayout"}, false);
    }
}

void TMainScreen::OpenUserLock() {
    const QString spec = TLoginLock::Take(Data->Hdbc1, DatabaseKind);
    UserLockName = spec;
    if (!spec.isEmpty() && !spec.at(0).isDigit()) UserLockName = spec.mid(1);
    Data->TUsers.Locate(QStringLiteral("code"), UserCode);
    StoreLockSpec(Data->Hdbc1, UserCode, spec);
}

void TMainScreen::RefreshStatus() {
    if (!Data) return;
    StatusPanel1->setText(Data->AcceptsCalls(UserCode)
                              ? QStringLiteral("You are accepting calls")
                              : QStringLiteral("You are not currently accepting calls"));
    StatusPanel2->setText(
        QStringLiteral("You have %1 open calls").arg(Data->OpenCallsAssigned(UserCode)));
}

void TMainScreen::SysAvailTimerTimer() {
    if (UserCode == QLatin1String("ADMIN")) {
        SysAvailTimer->stop();
        RefreshStatus();
        return;
    }
    Data->ReopenSystemParams();
    TOEDataSet& p = Data->TSystemParams;
    if (p.FieldByName(QStringLiteral("sysavail")).AsString() == QLatin1String("T")) {
        RefreshStatus();
        return;
    }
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
    forcedClose_ = true;
    close();
}

void TMainScreen::FormClose() {
    if (loggedOut_ || !Data || UserCode.isEmpty()) return;
    loggedOut_ = true;
    try {
        Data->LogEvent(QStringLiteral("User logged out"));
        Data->TUsers.Locate(QStringLiteral("code"), UserCode);
        TLoginLock::Release(Data->Hdbc1);
        StoreLockSpec(Data->Hdbc1, UserCode, QString());
    } catch (const std::exception& e) {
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
    FormClose();
    SysAvailTimer->stop();
    SysShutdownTimer->stop();
    event->accept();
}

void TMainScreen::miAcceptToggleClick() {
    if (!Data) return;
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
    TAboutBox about(this);
    about.exec();
}

void TMainScreen::UpdateMenuItems() {
    const bool any = !mdi_->subWindowList().isEmpty();
    for (const char* name :
         {"miCut", "miCopy", "miPaste", "miCascade", "miTile", "miArrangeIcons", "miMinimizeAll"})
        if (QAction* a = FindMenuItem(this, QString::fromLatin1(name))) a->setEnabled(any);
}

bool TMainScreen::HasRight(const QString& eventId) {
    if (IsAdmin) return true;
    return Data && ::HasRight(Data->Hdbc1, UserCode, IsAdmin, eventId);
}

void TMainScreen::ApplyMenuRights() {
    if (!Data) return;
    for (const TMenuItemsShown& e : rights_.ItemsShown(GrantedEvents(Data->Hdbc1, UserCode))) {
        QAction* a = FindMenuItem(this, e.Item);
        if (!a) continue;
        for (QAction* item : {a, e.Item2.isEmpty() ? nullptr : FindMenuItem(this, e.Item2)})
            if (item) item->setVisible(e.Shown);
        // The buttons that run a hidden item go with it.
        if (!e.Shown) Toolbar2->RemoveFirstButtonsOf(a);
    }
}

bool TMainScreen::ShowForm(const QString& name) {
    bool found = false;
    const auto windows = mdi_->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QWidget* w = (*it)->widget();
        if (w && w->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            mdi_->setActiveSubWindow(*it);
            (*it)->raise();
            found = true;
        }
    }
    if (found) return true;
    if (!WindowAllowed(name)) {
        ui::ShowError(QStringLiteral("You do not have the rights to use this function"), this);
        return false;
    }
    return CreateModuleWindow(name) != nullptr;
}

void TMainScreen::AddModuleWindow(QWidget* w) {
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The form's size as designed, or what its layout asks for.
    const QSize formSize =
        w->testAttribute(Qt::WA_Resized) ? w->size().expandedTo(w->sizeHint()) : w->sizeHint();
    QMdiSubWindow* sub = mdi_->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (formSize.isValid()) FitFrameToForm(mdi_, sub, formSize);
    // A window that closes itself takes its frame with it.
    connect(w, &QObject::destroyed, sub, &QObject::deleteLater);
    w->show();
}

QWidget* TMainScreen::CreateModuleWindow(const QString& name) {
    const TFormFactory factory = FindFormClass(QStringLiteral("T") + name);
    if (!factory) {
        ui::ShowError(QStringLiteral("Class T%1 not found").arg(name), this);
        return nullptr;
    }
    QWidget* w = nullptr;
    try {
        w = factory(nullptr, LoginContext());
        if (!w) return nullptr;
        AddModuleWindow(w);
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
        if (w) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                sub->deleteLater();
            else
                w->deleteLater();
        }
        w = nullptr;
    }
    UpdateMenuItems();
    return w;
}

void TMainScreen::ReadWindowRights() {
    rights_ = Data ? TMenuRights(ReadMenuEvents(Data->Hdbc1), MainMenuItems()) : TMenuRights();
}

bool TMainScreen::WindowAllowed(const QString& name) {
    return rights_.WindowAllowed(name, [this](const QString& id) { return HasRight(id); });
}

bool TMainScreen::ItemAllowed(const QString& itemName) {
    return rights_.ItemAllowed(itemName, [this](const QString& id) { return HasRight(id); });
}

void TMainScreen::SetNavigatorRights(Tswdbnavigator* navigator, const QString& eventKey) {
    if (!navigator || IsAdmin) return;
    TNavigatorRights r{false, false, false};  // rights that cannot be read grant nothing
    try {
        if (Data) r = NavigatorRights(Data->Hdbc1, UserCode, IsAdmin, eventKey);
    } catch (const std::exception& e) {
        ReportHandlerError(e, this);
    }
    navigator->ApplyRights(r.insert, r.edit, r.remove);
}

bool TMainScreen::NewCall() {
    if (!ItemAllowed(QStringLiteral("miNewCall")) || !WindowAllowed(QStringLiteral("CallEntry"))) {
        ui::ShowError(QStringLiteral("You do not have the rights to use this function"), this);
        return false;
    }
    callStart_ = TCallWindowStart{true, false, 0};
    QWidget* w = CreateModuleWindow(QStringLiteral("CallEntry"));
    callStart_ = TCallWindowStart();  // taken by the new window
    return w != nullptr;
}

bool TMainScreen::CallCentre() {
    if (!ItemAllowed(QStringLiteral("miCallCentre")) ||
        !WindowAllowed(QStringLiteral("CallEntry"))) {
        ui::ShowError(QStringLiteral("You do not have the rights to use this function"), this);
        return false;
    }
    return CreateModuleWindow(QStringLiteral("CallEntry")) != nullptr;
}

bool TMainScreen::OpenCall(double callNumber) {
    if (!WindowAllowed(QStringLiteral("CallEntry"))) {
        ui::ShowError(QStringLiteral("You do not have the rights to use this function"), this);
        return false;
    }
    bool found = false;
    const auto windows = mdi_->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto* call = dynamic_cast<TCallView*>((*it)->widget());
        if (!call || !call->Browsing()) continue;
        mdi_->setActiveSubWindow(*it);
        (*it)->raise();
        ReportingErrors(this, [&] { call->GoToCall(callNumber); });
        found = true;
    }
    if (found) return true;
    callStart_ = TCallWindowStart{false, true, callNumber};
    const bool opened = CreateModuleWindow(QStringLiteral("CallEntry")) != nullptr;
    callStart_ = TCallWindowStart();  // taken by the new window
    return opened;
}

bool TMainScreen::OpenChangeProject(double cmNumber) {
    return OpenDocument(QStringLiteral("frmChangeManagement"), cmNumber);
}

bool TMainScreen::OpenPurchaseRequest(double prNumber) {
    return OpenDocument(QStringLiteral("SPurchaseRequest"), prNumber);
}

bool TMainScreen::OpenDocument(const QString& name, double number) {
    if (!WindowAllowed(name)) {
        ui::ShowError(QStringLiteral("You do not have the rights to use this function"), this);
        return false;
    }
    TDocumentView* target = nullptr;
    const auto windows = mdi_->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QWidget* w = (*it)->widget();
        auto* view = dynamic_cast<TDocumentView*>(w);
        if (!view || w->objectName().compare(name, Qt::CaseInsensitive) != 0 || !view->Browsing())
            continue;
        mdi_->setActiveSubWindow(*it);
        (*it)->raise();
        target = view;
    }
    if (!target) target = dynamic_cast<TDocumentView*>(CreateModuleWindow(name));
    if (!target) return false;
    ReportingErrors(this, [&] { target->GoToDocument(number); });
    return true;
}

void TMainScreen::RefreshTaskbar() {
    if (!Data) return;
    LookOutBar->SetFolders(ReadTaskbar(Data->Hdbc1, UserCode));
}

void TMainScreen::OvcLookOutBar1ItemClick(const QString& folderCaption,
                                          const QString& itemCaption) {
    const double number = TaskbarItemNumber(itemCaption);
    TTaskbarKind kind;
    if (!TaskbarKindOf(folderCaption, kind)) return;
    switch (kind) {
        case TTaskbarKind::Calls:
        case TTaskbarKind::CallActions:
            OpenCall(number);
            break;
        case TTaskbarKind::Projects:
            OpenChangeProject(number);
            break;
        case TTaskbarKind::PurchaseRequests:
            OpenPurchaseRequest(number);
            break;
    }
}

void TMainScreen::FlipBar(bool& visible, QWidget* bar, const QString& name,
                          std::initializer_list<const char*> toggles,
                          std::initializer_list<const char*> withBar) {
    SetItemsText(this, toggles,
                 (visible ? QStringLiteral("Show ") : QStringLiteral("Hide ")) + name);
    visible = !visible;
    bar->setVisible(visible);
    SetItemsVisible(this, withBar, visible);
}

void TMainScreen::ToggleTaskBar() {
    if (!Data) return;  // nothing to store before the login
    FlipBar(TaskbarVisible, LookOutBar, QStringLiteral("Taskbar"),
            {"miTaskbarToggle", "pmTaskbarToggle"}, {"miRefreshTaskbar", "pmRefreshTaskbar"});
    if (TaskbarVisible) RefreshTaskbar();
    Data->SetUserFlag(UserCode, TData::TUserFlag::Taskbar, TaskbarVisible);
}

void TMainScreen::ToggleToolBar() {
    if (!Data) return;  // nothing to store before the login
    FlipBar(ToolbarVisible, Toolbar2, QStringLiteral("Toolbar"),
            {"miToolbarToggle", "pmToolbarToggle"}, {"miSetupToolbar", "miSaveToolbarLayout"});
    Data->SetUserFlag(UserCode, TData::TUserFlag::Toolbar, ToolbarVisible);
}

TToolbarLayout TMainScreen::CurrentToolbarLayout() const {
    TToolbarLayout layout;
    layout.Sections = Toolbar2->Sections();
    layout.Visible = ToolbarVisible;
    layout.Area = int(toolBarArea(Toolbar2));
    if (Toolbar2->isFloating()) {
        layout.Left = Toolbar2->x();
        layout.Top = Toolbar2->y();
    }
    return layout;
}

bool TMainScreen::Saveini(const QString& userCode) {
    return SaveToolbarLayout(QDir::currentPath(), userCode, CurrentToolbarLayout());
}

bool TMainScreen::Loadini(const QString& userCode) {
    TToolbarLayout layout = CurrentToolbarLayout();
    if (!LoadToolbarLayout(QDir::currentPath(), userCode, layout)) return false;
    Toolbar2->ApplySections(layout.Sections);
    // Whether the bar shows is the user's choice in the database.
    const auto area = static_cast<Qt::ToolBarArea>(layout.Area);
    if (area != toolBarArea(Toolbar2) &&
        (area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea ||
         area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea)) {
        const bool visible = Toolbar2->isVisible();
        addToolBar(area, Toolbar2);
        Toolbar2->setVisible(visible);
    }
    SizeToolbar();
    return true;
}

void TMainScreen::miSetupToolbarClick() {
    TSetupToolbar setup(Toolbar2, this);
    if (setup.exec() == QDialog::Accepted) Toolbar2->ApplySections(setup.Sections());
}

void TMainScreen::miSaveToolbarLayoutClick() {
    if (!Saveini(UserCode))
        ui::ShowError(QStringLiteral("The toolbar layout could not be saved in %1")
                          .arg(QDir::toNativeSeparators(QDir::currentPath())),
                      this);
}

void TMainScreen::ShowHelpContext(int context) { ShowHelp(this, context); }

void TMainScreen::PopupMenu3Popup() {
    auto reads = [this](const char* item, const char* caption) {
        QAction* a = FindMenuItem(this, QString::fromLatin1(item));
        return a && a->text() == QLatin1String(caption);
    };
    SetItemsVisible(this, {"pmRefreshTaskbar"}, reads("miTaskbarToggle", "Hide Taskbar"));
    SetItemsVisible(this, {"pmSetupToolbar"}, reads("miToolbarToggle", "Hide Toolbar"));
}

void TMainScreen::miStartTipsClick() {
    QAction* a = FindMenuItem(this, QStringLiteral("miShowTips"));
    if (!a || !Data) return;
    Data->SetUserFlag(UserCode, TData::TUserFlag::Tips, a->isChecked());
}

void TMainScreen::Tips1ShowAgainCheckBoxClick(bool checked) {
    if (QAction* a = FindMenuItem(this, QStringLiteral("miShowTips"))) a->setChecked(checked);
    if (Data) Data->SetUserFlag(UserCode, TData::TUserFlag::Tips, checked);
}

void TMainScreen::RefreshCallScreen(double callNumber) {
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        auto* call = dynamic_cast<TCallView*>(sub->widget());
        if (call && call->ShownCall() == callNumber) call->RefreshCall();
    }
}

void TMainScreen::RefreshCMScreen(double cmNumber) {
    if (cmNumber == 0) return;
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        auto* view = dynamic_cast<TChangeProjectView*>(sub->widget());
        if (view && view->ShownProject() == cmNumber)
            ReportingErrors(this, [view] { view->RefreshLinkedCalls(); });
    }
}

void TMainScreen::cmPromoteCallClick() {
    if (!activeCallData_ || !activeCallData_->Active() || activeCallData_->IsEmpty()) return;
    if (!CallProjectCommandAllowed(LoginContext(), TCallProjectCommand::Promote)) {
        ui::ShowError(QStringLiteral("You do not have the rights to use this function"), this);
        return;
    }
    const QString problem = activeCallData_->FieldByName(QStringLiteral("probdesc")).AsString();
    TChangeProjectView* view = nullptr;
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        auto* found = dynamic_cast<TChangeProjectView*>(sub->widget());
        if (!found) continue;
        mdi_->setActiveSubWindow(sub);
        sub->raise();
        view = found;
    }
    if (!view) {
        if (!WindowAllowed(QStringLiteral("frmChangeManagement"))) {
            ui::ShowError(QStringLiteral("You do not have the rights to use this function"), this);
            return;
        }
        view = dynamic_cast<TChangeProjectView*>(
            CreateModuleWindow(QStringLiteral("frmChangeManagement")));
    }
    if (!view) return;
    if (view->EditingProject()) {
        ui::ShowInformation(QStringLiteral("Save existing changes in Change Management window "
                                           "before opening Call as Change Management project"),
                            this);
        return;
    }
    view->StartProjectFromCall(problem);
}

void TMainScreen::cmLinkCallClick() {
    QAction* item = FindMenuItem(this, QStringLiteral("cmLinkCall"));
    if (!item || !activeCallData_ || !activeCallData_->Active() || activeCallData_->IsEmpty())
        return;
    const double call = activeCallData_->FieldByName(QStringLiteral("callnumber")).AsFloat();
    if (call <= 0) return;
    if (!CallProjectCommandAllowed(LoginContext(), LinkCommand(item))) {
        ui::ShowError(QStringLiteral("You do not have the rights to use this function"), this);
        return;
    }
    THdbc& db = LoginContext().Db();
    const double before = CallProject(db, call);
    if (item->text().startsWith(QLatin1String("&Link"))) {
        TCallsLinkCM dialog(LoginContext(), call, this);
        if (dialog.exec() != QDialog::Accepted) return;
        RefreshCallScreen(call);
        RefreshCMScreen(dialog.LinkedProject());
        if (before != dialog.LinkedProject()) RefreshCMScreen(before);
        if (dialog.Outcome().Closed) CallsChanged();
        return;
    }
    if (!ui::ConfirmOkCancel(QStringLiteral("Remove the link for this call?"), this)) return;
    UnlinkCall(db, call);
    RefreshCallScreen(call);
    RefreshCMScreen(before);
}

TLoginContext& TMainScreen::LoginContext() {
    if (!Data) throw std::logic_error("No user is logged in");
    if (!context_) {
        context_ = std::make_unique<TLoginContext>(Data->Hdbc1, TSqlDialect::ForKind(DatabaseKind),
                                                   clock_);
        context_->UserCode = UserCode;
        context_->IsAdmin = IsAdmin;
        context_->RightsCheck = [this](const QString& eventId) { return HasRight(eventId); };
        context_->LogLine = [](const QString& text) {
            if (Data) Data->LogEvent(text);
        };
        context_->AuditLine = [](const QString& eventId, const QString& text) {
            if (Data) Data->AuditEvent(eventId, text);
        };
        context_->FormLayout = [this](QWidget* form) { LoadFormDesign(form); };
    }
    return *context_;
}

TCallWindowStart TMainScreen::TakeCallWindowStart() {
    const TCallWindowStart start = callStart_;
    callStart_ = TCallWindowStart();
    return start;
}

bool TMainScreen::PurchaseRequests() {
    requestsReview_ = true;
    const bool shown = ShowForm(QStringLiteral("SPurchaseRequest"));
    requestsReview_ = false;  // taken by a new window
    return shown;
}

bool TMainScreen::TakeRequestsReview() {
    const bool review = requestsReview_;
    requestsReview_ = false;
    return review;
}

void TMainScreen::miBookMarkCallClick() {
    if (!activeCallData_ || !activeCallData_->Active() || activeCallData_->IsEmpty()) return;
    const double call = activeCallData_->FieldByName(QStringLiteral("callnumber")).AsFloat();
    if (call <= 0) return;
    TfrmSaveBookMark dialog(LoginContext(), call, this);
    dialog.exec();
}

void TMainScreen::ShowCallCommands(const TCallCommands& commands) {
    if (QAction* bookmark = FindMenuItem(this, QStringLiteral("miBookMarkCall"))) {
        if (!commands.BookmarkText.isEmpty()) bookmark->setText(commands.BookmarkText);
        bookmark->setVisible(commands.BookmarkShown);
    }
    if (QAction* promote = FindMenuItem(this, QStringLiteral("cmPromoteCall"))) {
        if (!commands.PromoteText.isEmpty()) promote->setText(commands.PromoteText);
        promote->setVisible(
            commands.PromoteShown &&
            CallProjectCommandAllowed(LoginContext(), TCallProjectCommand::Promote));
    }
    if (QAction* link = FindMenuItem(this, QStringLiteral("cmLinkCall"))) {
        if (!commands.LinkText.isEmpty()) link->setText(commands.LinkText);
        link->setVisible(commands.LinkShown &&
                         CallProjectCommandAllowed(LoginContext(), LinkCommand(link)));
    }
}

QString TMainScreen::DataAreaDirectory() const {
    const QString file = DataAreaFile.isEmpty()
                             ? DataAreaFileFor(QCoreApplication::applicationFilePath())
                             : DataAreaFile;
    return QFileInfo(file).absolutePath();
}

bool TMainScreen::LaunchRemoteControl(const QString& contactCode, const QString& clientCode) {
    if (!Data) return false;
    TRemoteControlCommand command;
    try {
        command = RemoteControlCommand(Data->Hdbc1, contactCode, clientCode);
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
        return false;
    }
    QString program = command.Program;
    if (!program.isEmpty() && QFileInfo(program).isRelative())
        program = QDir(DataAreaDirectory()).filePath(program);
    const QFileInfo info(program);
    if (command.Program.isEmpty() || !info.isFile()) {
        ui::ShowError(QStringLiteral("Remote Control software not found - cannot connect"), this);
        return false;
    }
    if (!QProcess::startDetached(info.absoluteFilePath(), command.Arguments)) {
        ui::ShowError(QStringLiteral("Remote Control software could not be started"), this);
        return false;
    }
    return true;
}

TFormLayoutFiles TMainScreen::LayoutFiles(const QString& windowName) const {
    return FormLayoutFiles(Data->TSystemParams.FieldByName(QStringLiteral("forms_dir")).AsString(),
                           DataAreaDirectory(), state_.DataAreaName, windowName);
}

QString TMainScreen::FormLayoutFile(const QString& windowName) const {
    return LayoutFiles(windowName).Own;
}

void TMainScreen::LoadFormDesign(QWidget* form) {
    if (!form || !Data || !FormDesignLoader) return;
    ReportingErrors(this, [&] {
        const QString file = LayoutFiles(form->objectName()).Readable();
        if (!QFileInfo(file).isFile() || !FormDesignLoader(form, file)) return;
        const QSize size = Data->FormSize(QStringLiteral("T") + form->objectName());
        const QSize before = form->size();
        if (size.width() > 0) form->resize(size.width(), form->height());
        if (size.height() > 0) form->resize(form->width(), size.height());
        // A window in the window area takes its frame along.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
            frame->resize(frame->size() + form->size() - before);
    });
}

void TMainScreen::DesignForm(const QString& formName) {
    const TFormFactory factory = FindFormClass(formName);
    if (!factory) {
        ui::ShowError(QStringLiteral("Class %1 not found").arg(formName), this);
        return;
    }
    QWidget* form = factory(nullptr, LoginContext());
    if (!form) return;
    // Top-level while designed: a window inside the hidden main window
    // would not be seen.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    DesignedForm = form;
    auto* designer = new TDreamDesigner(form);
    FormDesigner = designer;
    connect(designer, &TDreamDesigner::Changed, this, [this] { DesignChanged = true; });
    form->show();
    designer->SetActive(true);
}

void TMainScreen::miFormDesignerClick() {
    auto* tool = new TfrmScreenDesigner(*this);
    hide();
    tool->show();
}

void TMainScreen::BuildQueryMenu() {
    QMenu* menu = findChild<QMenu*>(QStringLiteral("miQueries"));
    if (!menu || !Data) return;
    menu->clear();
    // The query buttons the user had shown stay shown, in their order.
    const QString queries = QStringLiteral("Queries");
    QList<TToolbarSectionLayout> before;
    for (const TToolbarSectionLayout& section : Toolbar2->Sections())
        if (section.Caption == queries) before << section;
    Toolbar2->ClearSection(queries);
    int counter = 1;
    for (const QString& name : Data->MenuQueries(UserCode)) {
        AddQueryMenuItem(name);
        QAction* button = Toolbar2->AddButton(queries, name, nullptr, callsGlyph_);
        button->setObjectName(QStringLiteral("QButt%1").arg(counter++));
        button->setEnabled(static_cast<bool>(FindFormClass(QStringLiteral("TSViewCalls"))));
        connect(button, &QAction::triggered, this,
                [this, button] { ReportingErrors(this, [&] { QueryButtonClick(button); }); });
    }
    Toolbar2->ApplySections(before);
}

void TMainScreen::AddQueryMenuItem(const QString& queryName) {
    QMenu* menu = findChild<QMenu*>(QStringLiteral("miQueries"));
    if (!menu) return;
    QAction* a = menu->addAction(queryName);
    a->setEnabled(static_cast<bool>(FindFormClass(QStringLiteral("TSViewCalls"))));
    connect(a, &QAction::triggered, this,
            [this, queryName] { ReportingErrors(this, [&] { OpenQueryResult(queryName); }); });
}

void TMainScreen::QueryButtonClick(QAction* button) {
    if (button) OpenQueryResult(button->text());
}

void TMainScreen::OpenQueryResult(const QString& queryName) {
    SelectedQueryName = queryName;
    if (TFormFactory f = FindFormClass(QStringLiteral("TSViewCalls"))) {
        QWidget* w = f(nullptr, LoginContext());
        AddModuleWindow(w);
    }
}
