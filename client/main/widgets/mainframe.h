// TMainFrame: what the main window's pieces (the tool bar, the task bar, the
// module windows, the document openings, ...) ask of the frame they live in:
// its window, its window area, the login and the user's rights. TMainScreen
// implements it; a piece never reaches the frame's other members.
#pragma once

#include <QString>

class QMainWindow;
class QMdiArea;
class TData;
class TLoginContext;

class TMainFrame {
public:
    virtual ~TMainFrame() = default;
    // The frame's window: the menu items are found below it, and it owns the
    // bars and is the parent of every box.
    virtual QMainWindow* FrameWindow() = 0;
    virtual QMdiArea* MdiArea() const = 0;
    // The login context the module windows are created with (after login).
    virtual TLoginContext& LoginContext() = 0;
    // The data module and the user once logged in (null and empty before).
    virtual TData* UserData() const = 0;
    virtual QString CurrentUser() const = 0;
    // The folder that holds the data-area file; relative paths of the
    // settings row are taken from here.
    virtual QString DataAreaDirectory() const = 0;
    // The data area's name as the data-area file lists it.
    virtual QString DataAreaName() const = 0;
    // An administrator passes; otherwise a 'T' row of qxsysper for the user
    // or one of the user's groups grants the event.
    virtual bool HasRight(const QString& eventId) = 0;
    // The user's open calls or availability changed: the status bar reads them.
    virtual void RefreshStatus() = 0;
};
