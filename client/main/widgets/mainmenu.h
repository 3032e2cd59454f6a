// The main window's menu bar: captions and item names as the rights and the
// tool bar know them. Each item that opens a module window carries that
// window's name.
#pragma once

#include <QAction>
#include <QString>
#include <initializer_list>
#include <utility>

#include "framework/app/widgets/handlererror.h"

class QMenuBar;
class QWidget;

// Builds the menus into the bar; items are QActions named after the menu
// item ("miNewCall"). An item that opens a module window has the window's
// name in its "form" property.
void BuildMainMenu(QMenuBar* bar, QWidget* owner);
QAction* FindMenuItem(QWidget* owner, const QString& name);
// The same caption or visibility for the named items (menu and pop-up).
void SetItemsText(QWidget* owner, std::initializer_list<const char*> names, const QString& text);
void SetItemsVisible(QWidget* owner, std::initializer_list<const char*> names, bool visible);
// Shows or hides a bar (`visible` flipped), with its show/hide items'
// caption ("Show " or "Hide " + name) and the items that go with it.
void FlipBar(QWidget* owner, bool& visible, QWidget* bar, const QString& name,
             std::initializer_list<const char*> toggles,
             std::initializer_list<const char*> withBar);
// Runs a handler of `piece` from each named item (menu or pop-up); what it
// raises is reported over `owner`.
template <class Piece>
void ConnectItems(QWidget* owner, Piece* piece,
                  std::initializer_list<std::pair<const char*, void (Piece::*)()>> items) {
    for (const auto& [name, handler] : items)
        if (QAction* a = FindMenuItem(owner, QString::fromLatin1(name)))
            QObject::connect(a, &QAction::triggered, owner, [owner, piece, handler = handler] {
                ReportingErrors(owner, [&] { (piece->*handler)(); });
            });
}
