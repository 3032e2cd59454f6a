// F1 in a program's main window: help on the window or control that has the
// keyboard focus. A window names its help context in its "HelpContext"
// property (a Designer form sets it on its top widget); F1 opens the page of
// the nearest context from the focused control up through its parents, the
// main window's own when none of them has one (the background of the window
// area among them).
//
//   InstallHelpKey(this, 999);   // in the main window's constructor
#pragma once

class QWidget;

inline constexpr char kHelpContextProperty[] = "HelpContext";

// The help context of w or its nearest parent that has one; 0 for none.
int HelpContextOf(const QWidget* w);

// F1 anywhere in owner's window opens the help window on the focused
// control's context; owner's own context is `context`.
void InstallHelpKey(QWidget* owner, int context);
