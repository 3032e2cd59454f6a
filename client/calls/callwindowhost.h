// What the call window asks of the program's main window beyond what every
// module window asks (TWindowHost): how it starts, the active call, the
// call commands of the main menu, remote control and forwarding. The main
// window implements it and hands it to the call windows it creates
// (callwindows.h).
#pragma once

#include <QString>

#include "framework/forms/windowhost.h"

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

class TCallWindowHost : public TWindowHost {
public:
    // The start of the call window being created (taken once).
    virtual TCallWindowStart TakeCallWindowStart() = 0;
    // Set by the call window that becomes active (null when none is).
    virtual void SetActiveCallData(TOEDataSet* calls) = 0;
    virtual void ShowCallCommands(const TCallCommands& commands) = 0;
    virtual bool LaunchRemoteControl(const QString& contactCode, const QString& clientCode) = 0;
    // The user a call was last forwarded to.
    virtual void SetForwardToUser(const QString& userCode) = 0;
    // Set by the main menu's "Purchase Requests" command for the requests
    // window it opens, which takes it once (and then offers the requests
    // awaiting the user's approval).
    virtual bool TakeRequestsReview() = 0;
};
