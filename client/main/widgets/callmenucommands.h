// TCallMenuCommands: the main menu's commands on the active call window's
// call: "Book Mark Call", a new change project from the call, and linking
// the call to a project (or removing its link, as the item's caption says);
// the call window shows and names them. Also reading the call and project
// windows again after a change.
//
//   commands.Show(callCommands);
#pragma once

#include "client/calls/callwindowhost.h"

class TMainFrame;
class TModuleWindows;
class TOEDataSet;

class TCallMenuCommands {
public:
    TCallMenuCommands(TMainFrame& frame, TModuleWindows& windows)
        : frame_(frame), windows_(windows) {}

    // Hidden until a call window shows them.
    void ConnectMenu();
    void Show(const TCallCommands& commands);
    TOEDataSet* ActiveCallData = nullptr;

    void BookMarkCall();
    void PromoteCall();
    void LinkCall();
    // Every call window showing the call reads it and its actions again.
    void RefreshCallScreen(double callNumber);
    // Every change-project window showing the project reads its calls again.
    void RefreshCMScreen(double cmNumber);

private:
    bool HasCall() const;

    TMainFrame& frame_;
    TModuleWindows& windows_;
};
