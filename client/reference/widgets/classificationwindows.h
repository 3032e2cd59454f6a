// Registers the windows that keep the call classification tables (action,
// call and severity types) and the support staff's absences with the form
// registry, so that the main menu offers them. Called by the main window
// before it builds its menu.
#pragma once

class TWindowHost;

void RegisterClassificationWindows(TWindowHost& host);
