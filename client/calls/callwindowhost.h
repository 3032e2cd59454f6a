// What the call window asks of the program's main window: the window frame
// it lives in, the other module windows and commands, and the call commands
// of the main menu. The main window implements it and hands it to the call
// windows it creates (callwindows.h).
#pragma once

#include <QString>

class QMdiArea;
class QWidget;
class TOEDataSet;

// How a new call window starts.
struct TCallWindowStart {
    bool NewCall = false;   // starts a new call once activated
    bool OpenCall = false;  // shows OpenNumber once shown
    double OpenNumber = 0;
};

// The main menu's commands on the active call window's call; each shown
// command has its caption.
struct TCallCommands {
    bool BookmarkShown = false;
    QString BookmarkText;
    bool PromoteShown = false;
    QString PromoteText;
    bool LinkShown = false;
    QString LinkText;
};

// A call window as the main window sees it.
class TCallView {
public:
    virtual ~TCallView() = default;
    // The call shown (0 while there is none or a new call is typed).
    virtual double ShownCall() const = 0;
    // Browsing (not editing) an open set of calls.
    virtual bool Browsing() const = 0;
    // Moves to the call, reporting failure by exception.
    virtual void GoToCall(double callNumber) = 0;
    // Reads the call and its actions again.
    virtual void RefreshCall() = 0;
};

class TCallWindowHost {
public:
    virtual ~TCallWindowHost() = default;
    // The start of the call window being created (taken once).
    virtual TCallWindowStart TakeCallWindowStart() = 0;
    virtual QMdiArea* MdiArea() const = 0;
    // The active call window's call data (null when none is active).
    virtual void SetActiveCallData(TOEDataSet* calls) = 0;
    virtual TOEDataSet* ActiveCallData() const = 0;
    virtual void ShowCallCommands(const TCallCommands& commands) = 0;
    virtual void LoadFormDesign(QWidget* form) = 0;
    virtual bool ShowForm(const QString& name) = 0;
    // Shows the call in a call window (a browsing one, else a new one).
    virtual bool OpenCall(double callNumber) = 0;
    virtual bool LaunchRemoteControl(const QString& contactCode, const QString& clientCode) = 0;
    // Every call window showing the call reads it again.
    virtual void RefreshCallScreen(double callNumber) = 0;
    // A call was saved or closed (the open-call count).
    virtual void CallsChanged() = 0;
    // The user a call was last forwarded to.
    virtual void SetForwardToUser(const QString& userCode) = 0;
};
