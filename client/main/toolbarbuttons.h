// What each button of the main window's tool bar does: the menu item whose
// command it runs, and the hint it shows. A button without a menu item has
// no command of its own and shows disabled.
#pragma once

#include <QList>
#include <QString>

// The name of the menu item the button runs ("miCallCentre"); empty for a
// button without a command.
QString ToolbarButtonCommand(const QString& caption);
// The hint of the button: its caption, unless it has a longer one.
QString ToolbarButtonHint(const QString& caption);
// The freedesktop.org name of the button's picture in the icon theme
// ("document-new"); a saved query's button has that of a document.
QString ToolbarButtonIconName(const QString& caption);

// The items of the "Setup Toolbar" button's drop-down, in order, with the
// menu item each runs (empty: no command).
struct TToolbarDropDownItem {
    QString Caption;
    QString Command;
};
QList<TToolbarDropDownItem> SetupToolbarDropDown();
