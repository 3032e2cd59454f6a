// Registers the saved-query windows with the form registry, so that the
// main window's menus and query buttons can create them by class name;
// they talk to the main window through `host`. Called by the main window
// before it builds its menu.
#pragma once

class TQueryWindowHost;

void RegisterQueryWindows(TQueryWindowHost& host);
