// TTaskbarController: the task bar on the left of the window area, rebuilt
// from the user's open work (an item click opens what it names by its
// folder), shown or hidden by the user's choice (stored); and the pop-up
// menu of the background and the task bar ("Refresh Taskbar" while the task
// bar shows, "Setup Toolbar" while the tool bar does).
//
//   taskbar.Build(area);
//   taskbar.Refresh();
#pragma once

#include <QString>

class QMenu;
class QWidget;
class TDocumentOpenings;
class TLookOutBar;
class TMainFrame;

class TTaskbarController {
public:
    TTaskbarController(TMainFrame& frame, TDocumentOpenings& openings)
        : frame_(frame), openings_(openings) {}

    TLookOutBar* Bar = nullptr;
    QMenu* Popup = nullptr;
    bool Visible = false;

    // The bar beside `area` in the frame's centre, hidden until the user's
    // choice is read; the pop-up menu over both.
    void Build(QWidget* area);
    void BuildPopup(QWidget* area);
    void ConnectMenu();
    void ShowChoice(bool visible);
    void Refresh();
    void ItemClick(const QString& folderCaption, const QString& itemCaption);
    void Toggle();
    // The pop-up's items as it opens.
    void PopupShown();

private:
    TMainFrame& frame_;
    TDocumentOpenings& openings_;
};
