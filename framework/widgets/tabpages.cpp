/*
 * Colours a page's tab caption blue when marked and black otherwise, doing nothing for a page not
 * found.
 */
#include "framework/widgets/tabpages.h"

#include <QColor>
#include <QTabBar>
#include <QTabWidget>

void MarkTabPage(QTabWidget* notebook, QWidget* page, bool marked) {
    const int index = notebook ? notebook->indexOf(page) : -1;
    if (index < 0) return;
    notebook->tabBar()->setTabTextColor(index, marked ? QColor(Qt::blue) : QColor(Qt::black));
}
