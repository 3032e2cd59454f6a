/*
 * Defers a start function to a window's first programmatic show. A watcher parented to the window
 * filters its events; on that show it queues the start for the event loop, then removes its filter
 * and deletes itself, so later shows run nothing.
 */
#include "framework/widgets/aftershow.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Waits for the window's first show, queues the start and goes.
class TFirstShowWatch : public QObject {
public:
    TFirstShowWatch(QWidget* window, std::function<void()> start)
        : QObject(window), start_(std::move(start)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Spontaneous show events come from the window system, not from a call to show().
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, std::move(start_));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> start_;
};

}  // namespace

void AfterFirstShow(QWidget* window, std::function<void()> start) {
    new TFirstShowWatch(window, std::move(start));
}
