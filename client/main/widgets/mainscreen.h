// TMainScreen: quenrix's main window, the MDI frame every module window
// lives in. Its first show runs the login and the whole start-up; its close
// logs the user out. It holds the login state, the status bar and the two
// timers, and is the login window's and every module window's host. Each
// other job is a piece of its own beside it, which reaches the frame only
// through TMainFrame: the module windows and the menu's rights
// (modulewindows.h), the document openings (documentopenings.h), the call
// commands (callmenucommands.h), the tool bar (toolbarcontroller.h), the
// task bar (taskbarcontroller.h), the Queries menu (querymenu.h), the tips
// (tipscontroller.h), the screen designer's entry (designerentry.h) and the
// remote control (remotecontrollaunch.h).
//
//   TMainScreen w;
//   w.showMaximized();      // the first show logs in
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "client/designer/widgets/designhost.h"
#include "client/main/widgets/callmenucommands.h"
#include "client/main/widgets/designerentry.h"
#include "client/main/widgets/documentopenings.h"
#include "client/main/widgets/mainframe.h"
#include "client/main/widgets/modulewindows.h"
#include "client/main/widgets/querymenu.h"
#include "client/main/widgets/taskbarcontroller.h"
#include "client/main/widgets/tipscontroller.h"
#include "client/main/widgets/toolbarcontroller.h"
#include "client/main/widgets/wallpaperarea.h"
#include "client/queries/querywindowhost.h"
#include "framework/app/clock.h"
#include "framework/login/loginstate.h"
#include "framework/login/widgets/datamodulehost.h"

class QLabel;
class QMdiArea;
class QTimer;
class TData;
class TLoginContext;
class TLoginMenuLock;
class Tswdbnavigator;

class TMainScreen : public QMainWindow,
                    public TDataModuleHost,
                    public TQueryWindowHost,
                    public TMainFrame,
                    public TDesignHost {
    Q_OBJECT
    // The pieces, before the members that name their parts.
    TLoginState state_;
    TModuleWindows windows_{*this};
    TDocumentOpenings openings_{*this, windows_};
    TCallMenuCommands callCommands_{*this, windows_};
    TToolbarController toolbar_{*this};
    TTaskbarController taskbar_{*this, openings_};
    TTipsController tips_{*this};
    TQueryMenu queries_{*this, toolbar_, windows_};
    TDesignerEntry designer_{*this, *this};

public:
    explicit TMainScreen(QWidget* parent = nullptr);
    ~TMainScreen() override;

    // Login state (filled by the login window).
    QString& UserCode = state_.UserCode;
    QString& UserPassword = state_.UserPassword;
    QString& DataSourceName = state_.DataSourceName;
    QString& DatabaseKind = state_.DatabaseKind;
    bool& IsAdmin = state_.IsAdmin;
    bool& LoginOK = state_.LoginOK;
    bool StartupDone = false;
    QString UserLockName;

    // Where the login window reads its data areas and arguments (tests set
    // them; by default the program's own).
    QString DataAreaFile;
    QStringList Arguments;

    // The frame's life cycle: the first show, the availability and shutdown
    // timers, the status bar, the user's lock and the logout.
    void FormShow();
    void FormClose();
    void SysAvailTimerTimer();
    void SysShutdownTimerTimer();
    void OpenUserLock();
    void RefreshStatus() override;
    // "Toggle Availability": asks, then stores the user's acptcalls flipped.
    void miAcceptToggleClick();
    // Edit > Cut, Copy and Paste: act on the editor that has the focus.
    void EditCommand(const char* command);
    // The help window on the page of a help context.
    void ShowHelpContext(int context);
    // Shows a navigator's Insert, Edit and Delete by the user's rights on
    // eventKey + "AD", "ED", "DL"; Save and Cancel stay while Insert or Edit
    // does. Administrators keep every button.
    void SetNavigatorRights(Tswdbnavigator* navigator, const QString& eventKey);

    // TMainFrame
    QMainWindow* FrameWindow() override { return this; }
    QMdiArea* MdiArea() const override { return mdi_; }
    TLoginContext& LoginContext() override;
    TData* UserData() const override;
    QString CurrentUser() const override { return state_.UserCode; }
    QString DataAreaDirectory() const override;
    QString DataAreaName() const override { return state_.DataAreaName; }
    bool HasRight(const QString& eventId) override;
    TClock& Clock() { return clock_; }

    // The module windows (modulewindows.h).
    bool ShowForm(const QString& name) override { return windows_.ShowForm(name); }
    bool WindowAllowed(const QString& name) { return windows_.WindowAllowed(name); }
    void UpdateMenuItems() { windows_.UpdateMenuItems(); }

    // The document openings (documentopenings.h).
    bool NewCall() { return openings_.NewCall(); }
    bool CallCentre() { return openings_.CallCentre(); }
    bool OpenCall(double callNumber) override { return openings_.OpenCall(callNumber); }
    bool OpenChangeProject(double cmNumber) { return openings_.OpenChangeProject(cmNumber); }
    bool OpenPurchaseRequest(double prNumber) { return openings_.OpenPurchaseRequest(prNumber); }
    bool PurchaseRequests() { return openings_.PurchaseRequests(); }
    TCallWindowStart TakeCallWindowStart() override { return openings_.TakeCallWindowStart(); }
    bool TakeRequestsReview() override { return openings_.TakeRequestsReview(); }

    // The call commands of the main menu (callmenucommands.h).
    void SetActiveCallData(TOEDataSet* calls) override { callCommands_.ActiveCallData = calls; }
    TOEDataSet* ActiveCallData() const override { return callCommands_.ActiveCallData; }
    void ShowCallCommands(const TCallCommands& commands) override { callCommands_.Show(commands); }
    void miBookMarkCallClick() { callCommands_.BookMarkCall(); }
    void cmPromoteCallClick() { callCommands_.PromoteCall(); }
    void cmLinkCallClick() { callCommands_.LinkCall(); }
    void RefreshCallScreen(double callNumber) override {
        callCommands_.RefreshCallScreen(callNumber);
    }
    void RefreshCMScreen(double cmNumber) { callCommands_.RefreshCMScreen(cmNumber); }
    void CallsChanged() override { RefreshStatus(); }
    // The user the last call was forwarded to.
    QString ForwardToUser;
    void SetForwardToUser(const QString& userCode) override { ForwardToUser = userCode; }
    bool LaunchRemoteControl(const QString& contactCode,
                             const QString& clientCode = QString()) override;

    // The tool bar (toolbarcontroller.h).
    TSpeedBar*& Toolbar2 = toolbar_.Bar;
    bool& ToolbarVisible = toolbar_.Visible;
    void ToggleToolBar() { toolbar_.Toggle(); }
    bool Saveini(const QString& userCode) { return toolbar_.Save(userCode); }
    bool Loadini(const QString& userCode) { return toolbar_.Load(userCode); }
    void miSetupToolbarClick() { toolbar_.Setup(); }
    void miSaveToolbarLayoutClick() { toolbar_.SaveLayout(); }

    // The task bar and the pop-up menu (taskbarcontroller.h).
    TLookOutBar*& LookOutBar = taskbar_.Bar;
    QMenu*& PopupMenu3 = taskbar_.Popup;
    bool& TaskbarVisible = taskbar_.Visible;
    void RefreshTaskbar() { taskbar_.Refresh(); }
    void OvcLookOutBar1ItemClick(const QString& folderCaption, const QString& itemCaption) {
        taskbar_.ItemClick(folderCaption, itemCaption);
    }
    void ToggleTaskBar() { taskbar_.Toggle(); }
    void PopupMenu3Popup() { taskbar_.PopupShown(); }

    // The tips (tipscontroller.h).
    TTips*& Tips1 = tips_.Tips;
    bool& TipsAutoLoad = tips_.AutoLoad;
    void miStartTipsClick() { tips_.StartTipsClick(); }
    void Tips1ShowAgainCheckBoxClick(bool checked) { tips_.ShowAgainClick(checked); }

    // The Queries menu (querymenu.h).
    QString& SelectedQueryName = queries_.SelectedQueryName;
    QString SelectedQuery() const override { return queries_.SelectedQueryName; }
    void BuildQueryMenu() override { queries_.Build(); }
    void AddQueryMenuItem(const QString& queryName) { queries_.AddItem(queryName); }
    void QueryButtonClick(QAction* button) { queries_.ButtonClick(button); }
    void OpenQueryResult(const QString& queryName) { queries_.OpenResult(queryName); }

    // The screen designer and the saved layouts (designerentry.h).
    QPointer<TDreamDesigner>& FormDesigner = designer_.Session.Designer;
    QPointer<QWidget>& DesignedForm = designer_.Session.Form;
    bool& DesignChanged = designer_.Session.Changed;
    std::function<bool(QWidget* form, const QString& layoutFile)>& FormDesignLoader =
        designer_.Loader;
    void LoadFormDesign(QWidget* form) override { designer_.LoadFormDesign(form); }
    QString FormLayoutFile(const QString& windowName) const override {
        return designer_.FormLayoutFile(windowName);
    }
    void DesignForm(const QString& formName) override { designer_.DesignForm(formName); }
    void miFormDesignerClick() { designer_.OpenDesigner(); }
    TDesignSession& Design() override { return designer_.Session; }
    void ShowMainWindow() override { show(); }

    QTimer* SysAvailTimer;
    QTimer* SysShutdownTimer;
    QLabel* StatusPanel0;
    QLabel* StatusPanel1;
    QLabel* StatusPanel2;
    QLabel* StatusPanel3;
    QLabel* StatusGlyph1;
    QLabel* StatusGlyph2;

    // TLoginHost
    TLoginState& LoginState() override { return state_; }

protected:
    void DataModuleOpened() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The constructor's parts: the status panels, the availability and
    // shutdown timers, and the menu commands of the frame itself.
    void BuildStatusBar();
    void BuildTimers();
    void ConnectMenuCommands();
    void Startup();
    void ApplyUserPreferences();
    void ShowAbout();

    TClock clock_;
    std::unique_ptr<TLoginContext> context_;
    TWallpaperArea* mdi_;
    bool loggedOut_ = false;
    bool forcedClose_ = false;  // the shutdown countdown closes without asking
    // The menus, disabled until the login.
    TLoginMenuLock* loginMenuLock_ = nullptr;
};

// The one main window and data module of the program.
extern TMainScreen* MainScreen;
extern TData* Data;
