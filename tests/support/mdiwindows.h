// The module windows of a main window, as the client tests find them: the
// most recently opened window of a class, once closed windows are gone.
//
//   auto* w = LatestWindow<TfrmSolver>(main->MdiArea());
//   auto* o = OpenMenuWindow<TSPurchaseOrders>(main, "miPurchaseOrders", QSize(1100, 620));
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSize>
#include <QString>
#include <memory>

#include "tests/support/userinput.h"

// Deletes the windows closed so far (they go at the next event loop turn).
inline void DeleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Closes the module windows, then the main window they report to, each
// deleted before the next goes.
template <class Main>
void CloseMainWindow(std::unique_ptr<Main>& main) {
    if (main) main->MdiArea()->closeAllSubWindows();
    DeleteClosedWindows();
    main.reset();
    DeleteClosedWindows();
}

template <class T>
T* LatestWindow(QMdiArea* area) {
    DeleteClosedWindows();
    const auto windows = area->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto* w = qobject_cast<T*>((*it)->widget())) return w;
    return nullptr;
}

// The window the main window's menu item opens, its frame at `size`; the
// test fails when the item opens none.
template <class T, class Main>
T* OpenMenuWindow(Main* main, const char* item, QSize size) {
    ChooseMenuItem(main, QString::fromLatin1(item));
    auto* t = LatestWindow<T>(main->MdiArea());
    if (t)
        t->parentWidget()->resize(size);
    else
        ADD_FAILURE() << "no window for " << item;
    return t;
}
