// TFieldDrag: a drag inside one window, from a press on a control (a list
// of fields, a column of a grid) to the release somewhere else. It begins
// only once the mouse moves with the button held, and the cursor shows it;
// the release hands the point under the mouse, in screen coordinates, to
// the drop, which decides what lies there.
//
//   new TFieldDrag(AvailableFields->viewport(),
//                  [](QMouseEvent* e) { return e->button() == Qt::LeftButton; },
//                  [this](const QPoint& at) { if (Over(Fields, at)) AddDragged(); }, this);
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QMouseEvent;
class QWidget;

class TFieldDrag : public QObject {
public:
    using TStarts = std::function<bool(QMouseEvent* press)>;
    using TDrops = std::function<void(const QPoint& global)>;

    TFieldDrag(QWidget* source, TStarts starts, TDrops drops, QObject* parent);

    // Whether the point (screen coordinates) lies on the shown widget.
    static bool Over(const QWidget* w, const QPoint& global);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void End();

    QWidget* source_;
    TStarts starts_;
    TDrops drops_;
    bool pressed_ = false;
    bool dragging_ = false;
    QPoint pressAt_;
};
