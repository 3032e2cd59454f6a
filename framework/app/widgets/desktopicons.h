// The programs' pictures come from the desktop's icon theme, by their
// freedesktop.org names ("document-new", "edit-find"). Where the desktop
// names no theme, or its theme lacks a picture, the Tango theme the programs
// are installed with stands in. Every window and tray of the programs shows
// the one application icon.
//
//   UseDesktopIcons();                        // once, as the application starts
//   action->setIcon(ThemeIcon("document-new"));
#pragma once

#include <QIcon>
#include <QString>

// Sets the theme search up and the application's window icon.
void UseDesktopIcons();
// The theme's picture of that name; a null icon where no theme has one.
QIcon ThemeIcon(const QString& name);
// The programs' own icon.
QIcon ApplicationIcon();
