/*
 * Polls every 10 ms for an active, visible modal widget that matches, then stops polling and runs
 * the step once on it. The timer and the show count are reached through the raw pointer and the
 * shared_ptr that the slot captures, so a moved watch keeps working.
 */
#include "tests/support/modalwatch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

ModalWatch::ModalWatch(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> step,
                       int* counter)
    : poll_(new QTimer), shown_(std::make_shared<int>(0)) {
    poll_->setInterval(10);
    QTimer* poll = poll_;
    auto shown = shown_;
    QObject::connect(poll, &QTimer::timeout, [poll, shown, matches, step, counter] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || !window->isVisible() || !matches(window)) return;
        // Stopping before the step keeps a step that runs its own event loop from firing the watch
        // again.
        poll->stop();
        ++*shown;
        if (counter) ++*counter;
        step(window);
        if (window->isVisible()) {
            ADD_FAILURE() << "the modal window was left open";
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            else
                window->close();
        }
    });
    poll_->start();
}

ModalWatch::ModalWatch(ModalWatch&& other) noexcept : poll_(other.poll_), shown_(other.shown_) {
    // The source gives up the timer, so its destructor's Stop does nothing.
    other.poll_ = nullptr;
}

ModalWatch::~ModalWatch() { Stop(); }

void ModalWatch::Stop() {
    if (!poll_) return;
    poll_->stop();
    poll_->deleteLater();
    poll_ = nullptr;
}
