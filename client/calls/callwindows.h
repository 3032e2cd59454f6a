// Registers the call windows with the main window's form registry, so that
// ShowForm, OpenCall and the call menu items can create them by class name.
// Called by the main window before it builds its menu; calling it again does
// nothing more.
#pragma once

void RegisterCallWindows();
