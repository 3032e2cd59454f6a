// The module windows of a main window, as the client tests find them: the
// most recently opened window of a class, once closed windows are gone.
//
//   auto* w = LatestWindow<TfrmSolver>(main->MdiArea());
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

// Deletes the windows closed so far (they go at the next event loop turn).
inline void DeleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

template <class T>
T* LatestWindow(QMdiArea* area) {
    DeleteClosedWindows();
    const auto windows = area->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto* w = qobject_cast<T*>((*it)->widget())) return w;
    return nullptr;
}
