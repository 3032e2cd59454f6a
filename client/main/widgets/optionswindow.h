// Registers the system options window with the form registry, which enables
// its menu item and tool-bar button.
#pragma once

void RegisterOptionsWindow();
