// TModuleWindows: the module windows in the main window's area: created from
// their registered class "T" + name, placed in a frame at their designed
// size, brought forward by name, and opened only with the right of the menu
// item that opens them. Also the main menu's items that open a window by
// name and the Window menu.
//
//   windows.ShowForm("SSLA");
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "client/main/menurights.h"

class QAction;
class QWidget;
class TMainFrame;
class TQueryWindowHost;

// Every area's module windows registered with the main window as their host;
// those that keep files find them by the frame's data area.
void RegisterModuleWindows(TQueryWindowHost& host, TMainFrame& frame);

class TModuleWindows {
public:
    explicit TModuleWindows(TMainFrame& frame) : frame_(frame) {}

    // The menu items that open a window by name (those not in
    // `openedElsewhere`), the analysis windows and the Window menu; a window
    // this build does not have is shown disabled.
    void ConnectMenu(const QStringList& openedElsewhere);
    // Reads which event grants which item and window (at login) and hides
    // the items of events the user is not granted; `hidden` is told of the
    // first item of each.
    void ReadRights();
    void ApplyMenuRights(const std::function<void(QAction*)>& hidden);
    bool ItemAllowed(const QString& itemName);
    // Whether the user may open the module window `name`: the right of the
    // first menu item that opens it (windows without one are free).
    bool WindowAllowed(const QString& name);

    // Brings the module window `name` to the front, or creates it. False
    // when it could not be opened (or the user lacks the right).
    bool ShowForm(const QString& name);
    // A new window of the registered class "T" + name in the area (null,
    // after saying why, when it could not be made).
    QWidget* CreateModuleWindow(const QString& name);
    // Shows the window in a frame of the area; both go when it closes.
    void AddModuleWindow(QWidget* w);
    // The Edit and Window items work while a window is open.
    void UpdateMenuItems();

private:
    TMainFrame& frame_;
    TMenuRights rights_;
};
