// TswNavButton: one button of the record navigator. It knows its index;
// Prior, Page Up, Page Down and Next repeat while held (first after 400 ms,
// then every 100 ms); the navigator's focused button shows a focus
// rectangle while the navigator has the keyboard focus.
#pragma once

#include <QToolButton>

#include "framework/navigator/visiblebuttons.h"

class TswNavButton : public QToolButton {
    Q_OBJECT
public:
    TswNavButton(TswEventButton index, QWidget* navigator);
    TswEventButton Index() const { return index_; }
    // Drawn with the focus rectangle.
    void SetFocusMark(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TswEventButton index_;
    bool focusMark_ = false;
};
