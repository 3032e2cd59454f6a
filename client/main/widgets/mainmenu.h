// The main window's menu bar: captions and item names as the rights and the
// tool bar know them. Each item that opens a module window carries that
// window's name.
#pragma once

#include <QString>
#include <initializer_list>

class QMenuBar;
class QAction;
class QWidget;

// Builds the menus into the bar; items are QActions named after the menu
// item ("miNewCall"). An item that opens a module window has the window's
// name in its "form" property.
void BuildMainMenu(QMenuBar* bar, QWidget* owner);
QAction* FindMenuItem(QWidget* owner, const QString& name);
// The same caption or visibility for the named items (menu and pop-up).
void SetItemsText(QWidget* owner, std::initializer_list<const char*> names, const QString& text);
void SetItemsVisible(QWidget* owner, std::initializer_list<const char*> names, bool visible);
