// Registers the call windows with the form registry, so that the main
// window's ShowForm, OpenCall and the call menu items can create them by
// class name; they talk to the main window through `host`. Called by the
// main window before it builds its menu; calling it again does nothing more.
#pragma once

class TCallWindowHost;

void RegisterCallWindows(TCallWindowHost& host);
