// Drives a modal window that a call is about to open: the watch polls for
// the application's active modal window and, once one of class T is shown,
// runs the step on it. A step that leaves the window open fails the test and
// the window is closed, so that nothing hangs. The watch ends when the window
// showed, and at the latest when the watch is destroyed: keep it in a
// variable for as long as the call runs. A counter given is counted up at
// each show as well.
//
//   auto watch = WhenModalShows<TCloseCall>([](TCloseCall* d) { d->accept(); });
//   window->CloseCall();
//   EXPECT_EQ(watch.Shown(), 1);
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QTimer;

class ModalWatch {
public:
    ModalWatch(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> step,
               int* counter);
    ~ModalWatch();
    ModalWatch(ModalWatch&& other) noexcept;
    ModalWatch& operator=(ModalWatch&&) = delete;
    ModalWatch(const ModalWatch&) = delete;

    // Whether the step ran (0 or 1).
    int Shown() const { return *shown_; }
    // Ends the watch now.
    void Stop();

private:
    QTimer* poll_;
    std::shared_ptr<int> shown_;
};

template <class T>
[[nodiscard]] ModalWatch WhenModalShows(std::function<void(T*)> step, int* counter = nullptr) {
    return ModalWatch([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                      [step](QWidget* w) { step(static_cast<T*>(w)); }, counter);
}
