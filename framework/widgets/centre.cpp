#include "framework/widgets/centre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Centres the window in its screen's available area, using the primary screen as fallback; with
// neither, it stays put.
void CentreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    window->move(screen->availableGeometry().center() - window->rect().center());
}
