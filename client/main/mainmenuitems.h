// The main window's menu as data: every menu, item and submenu in order,
// with the names the rights and the tool bar know them by. The menu bar is
// built from it (widgets/mainmenu.h); the rights read it without a screen.
#pragma once

#include <span>

struct TMainMenuItem {
    const char* caption;  // "-" for a separator, a trailing ">" opens a submenu
    const char* name;
    const char* form;  // module window opened by name, or ""
    int level;         // 0 = menu, 1 = item, 2 = item of a submenu, ...
};

std::span<const TMainMenuItem> MainMenuItems();
