// TQueryMenu: the Queries menu and the tool bar's "Queries" section: one
// item and one button for each saved query the user may run from the menu
// (the buttons the user had shown stay shown, in their order); each opens
// the query's result window.
//
//   queries.Build();   // at login and whenever the saved queries change
#pragma once

#include <QString>

class QAction;
class TMainFrame;
class TModuleWindows;
class TToolbarController;

class TQueryMenu {
public:
    TQueryMenu(TMainFrame& frame, TToolbarController& toolbar, TModuleWindows& windows)
        : frame_(frame), toolbar_(toolbar), windows_(windows) {}

    // The query the menu or a button last chose, for the result window.
    QString SelectedQueryName;

    void Build();
    void AddItem(const QString& queryName);
    void ButtonClick(QAction* button);
    void OpenResult(const QString& queryName);

private:
    TMainFrame& frame_;
    TToolbarController& toolbar_;
    TModuleWindows& windows_;
};
