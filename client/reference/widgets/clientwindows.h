// Registers the client register window ("MaintClient") with the form
// registry, so that the main window's menu can create it by class name.
#pragma once

void RegisterClientWindows();
