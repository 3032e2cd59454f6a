// TMainScreen: quenrix's main window, the MDI frame every module window
// lives in. Its first show runs the login and the whole start-up; its close
// logs the user out. It holds the login state and is the login window's host.
//
//   TMainScreen w;
//   w.showMaximized();      // the first show logs in
#pragma once

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>

#include "client/main/menurights.h"
#include "client/main/toolbarlayout.h"
#include "client/main/widgets/wallpaperarea.h"
#include "client/queries/querywindowhost.h"
#include "framework/app/clock.h"
#include "framework/forms/formlayoutfile.h"
#include "framework/login/loginstate.h"
#include "framework/login/widgets/datamodulehost.h"

class QAction;
class QLabel;
class QMdiArea;
class QTimer;
class TData;
class TDreamDesigner;
class TLoginContext;
class TLoginMenuLock;
class TLookOutBar;
class TSpeedBar;
class TTips;
class QMenu;
class Tswdbnavigator;

class TMainScreen : public QMainWindow, public TDataModuleHost, public TQueryWindowHost {
    Q_OBJECT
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

    // The query the query menu last chose.
    QString SelectedQueryName;
    QString SelectedQuery() const override { return SelectedQueryName; }

    // Where the login window reads its data areas and arguments (tests set
    // them; by default the program's own), and a connection string that
    // replaces the data source (tests).
    QString DataAreaFile;
    QStringList Arguments;

    // Published handlers.
    void FormShow();
    void FormClose();
    void SysAvailTimerTimer();
    void SysShutdownTimerTimer();
    void OpenUserLock();
    void RefreshStatus();
    // "Toggle Availability": asks, then stores the user's acptcalls flipped.
    void miAcceptToggleClick();
    // Edit > Cut, Copy and Paste: act on the editor that has the focus.
    void EditCommand(const char* command);

    // Brings the module window `name` to the front, or creates it from the
    // registered class "T" + name. False when it could not be opened (or the
    // user lacks the right of the menu item that opens it).
    bool ShowForm(const QString& name) override;
    // An administrator passes; otherwise a 'T' row of qxsysper for the user
    // or one of the user's groups grants the event.
    bool HasRight(const QString& eventId);
    // Whether the user may open the module window `name`: the right of the
    // first menu item that opens it (windows without one are free).
    bool WindowAllowed(const QString& name);
    // Shows a navigator's Insert, Edit and Delete by the user's rights on
    // eventKey + "AD", "ED", "DL"; Save and Cancel stay while Insert or Edit
    // does. Administrators keep every button.
    void SetNavigatorRights(Tswdbnavigator* navigator, const QString& eventKey);

    // The call commands: "New Call" (a new call window that starts a new
    // call), "Call Centre" (a new call window), and opening a call by number
    // (every call window that is browsing moves to it; without one a new
    // call window opens on it). All check the right of their menu item.
    bool NewCall();
    bool CallCentre();
    bool OpenCall(double callNumber) override;
    // Opening a change project or a purchase request by number: every
    // window of its kind that is browsing comes to the front and the last
    // one moves to it; without one a new window opens on it.
    bool OpenChangeProject(double cmNumber);
    bool OpenPurchaseRequest(double prNumber);
    // The task bar: rebuilt from the user's open work; an item click opens
    // what it names by its folder; showing or hiding stores the choice.
    void RefreshTaskbar();
    void OvcLookOutBar1ItemClick(const QString& folderCaption, const QString& itemCaption);
    void ToggleTaskBar();
    // The tool bar: showing or hiding stores the choice; its layout is kept
    // per user in "<current directory>/<trimmed user code>.INI" (false when
    // there is no such file to read or it cannot be written).
    void ToggleToolBar();
    bool Saveini(const QString& userCode);
    bool Loadini(const QString& userCode);
    // "Setup Toolbar": the dialog that shows, hides and orders the buttons.
    void miSetupToolbarClick();
    // "Save Current Toolbar Layout".
    void miSaveToolbarLayoutClick();
    // The button of a saved query: opens its result window.
    void QueryButtonClick(QAction* button);
    // The result window of a saved query, as its menu item and button open it.
    void OpenQueryResult(const QString& queryName);
    // The help window on the page of a help context.
    void ShowHelpContext(int context);
    // The pop-up menu of the background and the task bar: "Refresh Taskbar"
    // while the task bar shows, "Setup Toolbar" while the tool bar does.
    void PopupMenu3Popup();
    // "Show Tips at Startup" (already flipped by the click) and the tips
    // window's show-next-time box: both store the user's choice.
    void miStartTipsClick();
    void Tips1ShowAgainCheckBoxClick(bool checked);
    // Bookmarks the active call window's call.
    void miBookMarkCallClick();
    // Every call window showing the call reads it and its actions again.
    void RefreshCallScreen(double callNumber) override;
    // Every change-project window showing the project reads its calls again.
    void RefreshCMScreen(double cmNumber);
    // The change-management commands on the active call window's call: a
    // new project from the call, and linking the call to a project (or
    // removing its link, as the item's caption says).
    void cmPromoteCallClick();
    void cmLinkCallClick();
    // Starts the settings row's remote-control program for a client contact,
    // with the contact's parameter as its one argument (no shell). False,
    // after saying why, when it cannot be started.
    bool LaunchRemoteControl(const QString& contactCode,
                             const QString& clientCode = QString()) override;
    // Applies the saved layout of a module window (forms_dir + the window's
    // name + ".sfm") through FormDesignLoader, then its size from the
    // dictionary; nothing happens without a layout file or a loader.
    void LoadFormDesign(QWidget* form) override;
    std::function<bool(QWidget* form, const QString& layoutFile)> FormDesignLoader;
    // The layout file a window's design is saved in: forms_dir (below the
    // data area's own folder when relative) + the window's name + ".sfm".
    QString FormLayoutFile(const QString& windowName) const;
    // The screen designer: the window being designed (a top-level window,
    // owned by the application), its designer, and whether the designer
    // changed it since it was opened or saved.
    QPointer<TDreamDesigner> FormDesigner;
    QPointer<QWidget> DesignedForm;
    bool DesignChanged = false;
    // Creates the registered class `formName` and switches it to design mode.
    void DesignForm(const QString& formName);
    // "Form Designer": hides this window and opens the designer's tool window.
    void miFormDesignerClick();
    // The folder that holds the data-area file; relative paths of the
    // settings row are taken from here.
    QString DataAreaDirectory() const;
    // Hides the menu items of events the user is not granted.
    void ApplyMenuRights();
    void BuildQueryMenu() override;
    void AddQueryMenuItem(const QString& queryName);
    void UpdateMenuItems();

    QMdiArea* MdiArea() const override { return mdi_; }
    // The login context the module windows are created with (after login).
    TLoginContext& LoginContext();
    TClock& Clock() { return clock_; }

    // TCallWindowHost
    TCallWindowStart TakeCallWindowStart() override;
    void SetActiveCallData(TOEDataSet* calls) override { activeCallData_ = calls; }
    TOEDataSet* ActiveCallData() const override { return activeCallData_; }
    void ShowCallCommands(const TCallCommands& commands) override;
    void CallsChanged() override { RefreshStatus(); }
    // The user the last call was forwarded to.
    QString ForwardToUser;
    void SetForwardToUser(const QString& userCode) override { ForwardToUser = userCode; }
    // "Purchase Requests" of the main menu: the requests window it opens
    // offers the requests awaiting the user's approval.
    bool PurchaseRequests();
    bool TakeRequestsReview() override;
    QTimer* SysAvailTimer;
    QTimer* SysShutdownTimer;
    QLabel* StatusPanel0;
    QLabel* StatusPanel1;
    QLabel* StatusPanel2;
    QLabel* StatusPanel3;
    QLabel* StatusGlyph1;
    QLabel* StatusGlyph2;
    TLookOutBar* LookOutBar;
    TSpeedBar* Toolbar2;
    QMenu* PopupMenu3;
    TTips* Tips1;
    bool TaskbarVisible = false;
    bool ToolbarVisible = false;
    bool TipsAutoLoad = false;

    // TLoginHost
    TLoginState& LoginState() override { return state_; }

protected:
    void DataModuleOpened() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The constructor's parts: every area's module windows registered, the
    // status panels, the availability and shutdown timers, and the menu
    // commands that need no module window or open one by name.
    void RegisterModuleWindows();
    void BuildStatusBar();
    void BuildTimers();
    void ConnectMenuCommands();
    void Startup();
    // The window's layout files in this data area.
    TFormLayoutFiles LayoutFiles(const QString& windowName) const;
    void ApplyUserPreferences();
    void ShowAbout();
    void ReadWindowRights();
    bool ItemAllowed(const QString& itemName);
    QWidget* CreateModuleWindow(const QString& name);
    // Shows the window in a frame of the main window; both go when it closes.
    void AddModuleWindow(QWidget* w);
    // OpenChangeProject and OpenPurchaseRequest: the window `name` (without
    // its "T") that shows documents by number.
    bool OpenDocument(const QString& name, double number);
    void BuildTaskbar();
    // Shows or hides a bar, with its show/hide items' caption and the items
    // that go with it.
    void FlipBar(bool& visible, QWidget* bar, const QString& name,
                 std::initializer_list<const char*> toggles,
                 std::initializer_list<const char*> withBar);
    // The tool bar's sections and buttons as delivered, hidden.
    void BuildToolbar();
    // 27 pixels across the bar, whichever way it stands.
    void SizeToolbar();
    TToolbarLayout CurrentToolbarLayout() const;
    void BuildPopupMenu();
    void BuildTips();

    TLoginState state_;
    TClock clock_;
    std::unique_ptr<TLoginContext> context_;
    TCallWindowStart callStart_;
    bool requestsReview_ = false;
    TOEDataSet* activeCallData_ = nullptr;
    TWallpaperArea* mdi_;
    QIcon callsGlyph_;  // the "Calls" button's, for the query buttons
    TMenuRights rights_;
    bool loggedOut_ = false;
    bool forcedClose_ = false;  // the shutdown countdown closes without asking
    // The menus, disabled until the login.
    TLoginMenuLock* loginMenuLock_ = nullptr;
};

// The one main window and data module of the program.
extern TMainScreen* MainScreen;
extern TData* Data;
