/*
 * Watches mouse events on one source widget through an event filter, with pressed_ and dragging_
 * as the drag's state. A press accepted by starts_ arms the drag. A move past the platform's drag
 * distance turns it into a drag and sets its cursor. The release calls drops_ with the screen
 * point. Press and release still pass on to the source.
 */
#include "client/queries/widgets/fielddrag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

TFieldDrag::TFieldDrag(QWidget* source, TStarts starts, TDrops drops, QObject* parent)
    : QObject(parent), source_(source), starts_(std::move(starts)), drops_(std::move(drops)) {
    source_->installEventFilter(this);
}

bool TFieldDrag::Over(const QWidget* w, const QPoint& global) {
    // A hidden widget never counts, whatever lies under the point.
    return w->isVisible() && w->rect().contains(w->mapFromGlobal(global));
}

bool TFieldDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != source_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            // A press starts from a clear state and restores the cursor if an earlier drag left it
            // set.
            End();
            pressed_ = starts_(e);
            pressAt_ = e->position().toPoint();
            break;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            // Uses Manhattan distance: with a drag distance of 10, a press at (5,5) and a move to
            // (9,12) give 4 + 7 = 11, which is enough to start.
            if (pressed_ && !dragging_ &&
                (e->position().toPoint() - pressAt_).manhattanLength() >=
                    QApplication::startDragDistance()) {
                dragging_ = true;
                source_->setCursor(Qt::DragMoveCursor);
            }
            // The list does not select along the way while a field is dragged.
            if (dragging_) return true;
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            // A release away from the press ends a drag even when no move
            // was reported on the way.
            const bool dropped =
                dragging_ || (pressed_ && (e->position().toPoint() - pressAt_).manhattanLength() >=
                                              QApplication::startDragDistance());
            // End runs before drops_, so the cursor and state are reset whatever drops_ does.
            End();
            if (dropped) drops_(e->globalPosition().toPoint());
            break;
        }
        default:
            break;
    }
    return false;
}

void TFieldDrag::End() {
    // Only a drag set the cursor, so only a drag unsets it.
    if (dragging_) source_->unsetCursor();
    pressed_ = false;
    dragging_ = false;
}
