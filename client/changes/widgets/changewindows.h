// Registers the change-management windows (the projects and their reference
// tables) with the form registry, so that the main menu offers them. Called
// by the main window before it builds its menu.
#pragma once

class TCallWindowHost;

void RegisterChangeWindows(TCallWindowHost& host);
