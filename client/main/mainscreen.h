// TMainScreen: quenrix's main window, the MDI frame every module window
// lives in. Its first show runs the login and the whole start-up; its close
// logs the user out. It holds the login state and is the login window's host.
//
//   TMainScreen w;
//   w.showMaximized();      // the first show logs in
#pragma once

#include <QMainWindow>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "framework/loginhost.h"
#include "framework/loginstate.h"

class QLabel;
class QMdiArea;
class QTimer;
class TData;

class TMainScreen : public QMainWindow, public TLoginHost {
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

    // Values the module windows and dialogs hand to each other.
    class TOEDataSet* ActiveCallData = nullptr;
    bool NewCallPending = false;
    bool OpenCallPending = false;
    QVariant OpenCallNumber;
    QString ForwardToUser;
    QString PickedCode;
    double PickedConfidence = 0;
    QString SelectedQueryName;
    QString CriteriaFieldCode;
    QString CriteriaText;
    QString ReportFilterFormula;
    QString ReportFilterText;
    bool DesignChanged = false;

    // Where the login window reads its data areas and arguments (tests set
    // them; by default the program's own), and a connection string that
    // replaces the data source (tests).
    QString DataAreaFile;
    QStringList Arguments;
    QString ConnectStringOverride;

    // Published handlers.
    void FormShow();
    void FormClose();
    void SysAvailTimerTimer();
    void SysShutdownTimerTimer();
    void OpenUserLock();
    void RefreshStatus();

    // Brings the module window `name` to the front, or creates it from the
    // registered class "T" + name. False when it could not be opened.
    bool ShowForm(const QString& name);
    bool HasRight(const QString& eventId);
    // Hides the menu items of events the user is not granted.
    void ApplyMenuRights();
    void BuildQueryMenu();
    void AddQueryMenuItem(const QString& queryName);
    void UpdateMenuItems();

    QMdiArea* MdiArea() const { return mdi_; }
    QTimer* SysAvailTimer;
    QTimer* SysShutdownTimer;
    QLabel* StatusPanel0;
    QLabel* StatusPanel1;
    QLabel* StatusPanel2;
    bool TaskbarVisible = false;
    bool ToolbarVisible = false;
    bool TipsAutoLoad = false;

    // TLoginHost
    TLoginState& LoginState() override { return state_; }
    TDataModuleBase* CreateDataModule(const QString& userName, const QString& password) override;
    TDataModuleBase* DataModule() override;
    void CheckIndex(const QString& dataSource, const QString& userName, const QString& password,
                    const std::function<void(const QString&)>& status) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Startup();
    void ApplyUserPreferences();
    void ShowAbout();

    TLoginState state_;
    QMdiArea* mdi_;
    QHash<QString, QString> formEvent_;  // upper-case window name -> event id of its menu item
    bool loggedOut_ = false;
};

// The one main window and data module of the program.
extern TMainScreen* MainScreen;
extern TData* Data;
