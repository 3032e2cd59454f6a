// TToolbarController: the main window's tool bar: its sections and buttons
// as delivered (each runs its menu item's command), 27 pixels across however
// it stands, shown or hidden by the user's choice (stored), set up in a
// dialog, and its layout kept per user in "<current directory>/<trimmed user
// code>.INI".
//
//   toolbar.Build();
//   toolbar.Load(user);
#pragma once

#include <QIcon>
#include <QString>

class TMainFrame;
class TSpeedBar;
struct TToolbarLayout;

class TToolbarController {
public:
    explicit TToolbarController(TMainFrame& frame) : frame_(frame) {}

    TSpeedBar* Bar = nullptr;
    bool Visible = false;
    // The "Calls" button's picture, for the query buttons.
    QIcon CallsGlyph;

    // The sections and buttons as delivered, hidden.
    void Build();
    void ConnectMenu();
    void Size();
    // The user's choice read at login.
    void ShowChoice(bool visible);
    // Showing or hiding stores the choice.
    void Toggle();
    // False when there is no such file to read or it cannot be written.
    bool Save(const QString& userCode);
    bool Load(const QString& userCode);
    // "Setup Toolbar" and "Save Current Toolbar Layout".
    void Setup();
    void SaveLayout();

private:
    TToolbarLayout CurrentLayout() const;

    TMainFrame& frame_;
};
