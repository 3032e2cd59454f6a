/*
 * A framed panel that draws an embossed caption and can be dragged within its parent, resized from
 * its bottom-right corner, docked to the parent's edges, and stored in an INI file. An alignment
 * other than alNone is kept by watching the parent's resize events and reapplying the geometry.
 * While a dockable panel is dragged, each move clears its alignment and previews a stretch along
 * an edge; the release then picks the alignment. undocked_ holds the size the panel returns to
 * when it leaves an edge.
 */
#include "framework/navigator/widgets/swcustompanel.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "framework/navigator/widgets/panelposition.h"

namespace {

// The band before the bottom-right corner in which the mouse resizes.
constexpr int kResizeBand = 10;

}  // namespace

TswCustomPanel::TswCustomPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    // The caption colours start from the palette's light and dark roles until SetCaptionHighlight
    // or SetCaptionShadow replaces them.
    captionHighlight_ = palette().color(QPalette::Light);
    captionShadow_ = palette().color(QPalette::Dark);
    // The size before any docking; DockingPreview and DockOnRelease restore it.
    undocked_ = size();
}

TswCustomPanel::~TswCustomPanel() {
    // Saves only with auto-save on and a file name set; SetIniFileName has already added ".INI"
    // when the name had no extension.
    if (iniAutoSave_ && !iniFileName_.isEmpty()) SavePosition(iniFileName_);
}

void TswCustomPanel::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    update();
}

void TswCustomPanel::SetCaptionPosition(int position) {
    // Nine positions, 0 to 8, which paintEvent reads as row times three plus column; any other
    // value is ignored.
    if (position == captionPosition_ || position < 0 || position > 8) return;
    captionPosition_ = position;
    update();
}

void TswCustomPanel::SetCaptionStyle(int style) {
    // Style 0 draws the highlight above-left and the shadow below-right, 1 the reverse, 2 only the
    // shadow, and 3 neither.
    if (style == captionStyle_ || style < 0 || style > 3) return;
    captionStyle_ = style;
    update();
}

void TswCustomPanel::SetCaptionOffset(int offset) {
    if (offset == captionOffset_) return;
    captionOffset_ = offset;
    update();
}

void TswCustomPanel::SetCaptionHighlight(const QColor& colour) {
    if (colour == captionHighlight_) return;
    captionHighlight_ = colour;
    update();
}

void TswCustomPanel::SetCaptionShadow(const QColor& colour) {
    if (colour == captionShadow_) return;
    captionShadow_ = colour;
    update();
}

void TswCustomPanel::SetAllowDrag(bool allow) {
    allowDrag_ = allow;
    // Turning dragging off also turns docking off, because docking is decided only on the release
    // of a drag.
    if (!allow) dockable_ = 0;
}

void TswCustomPanel::SetDockable(int positions) {
    // Bits other than the four edges are dropped, and dragging is on exactly when an edge is left.
    dockable_ = positions & (dTop | dBottom | dLeft | dRight);
    allowDrag_ = dockable_ != 0;
    undocked_ = size();
    update();
}

void TswCustomPanel::SetAlign(int align) {
    align_ = align;
    if (parentWidget()) {
        // The filter stays installed only while the alignment is not alNone.
        parentWidget()->removeEventFilter(this);
        if (align_ != alNone) parentWidget()->installEventFilter(this);
    }
    ApplyAlign();
}

void TswCustomPanel::ApplyAlign() {
    QWidget* p = parentWidget();
    // With no parent, or with alNone, the geometry stays as it is.
    if (!p || align_ == alNone) return;
    const int w = p->width();
    const int h = p->height();
    switch (align_) {
        case alTop:
            setGeometry(0, 0, w, height());
            break;
        case alBottom:
            // For example, a 40-high panel in a 300-high parent goes to y 260 and takes the full
            // width.
            setGeometry(0, h - height(), w, height());
            break;
        case alLeft:
            setGeometry(0, 0, width(), h);
            break;
        case alRight:
            setGeometry(w - width(), 0, width(), h);
            break;
        case alClient:
            setGeometry(0, 0, w, h);
            break;
        default:
            break;
    }
}

bool TswCustomPanel::eventFilter(QObject* watched, QEvent* event) {
    // The resize still goes on to the parent; the filter never consumes it.
    if (watched == parentWidget() && event->type() == QEvent::Resize) ApplyAlign();
    return QFrame::eventFilter(watched, event);
}

void TswCustomPanel::SetIniFileName(const QString& name) {
    iniFileName_ = IniFileNameWithExt(name);
}

void TswCustomPanel::Loaded() {
    if (iniAutoLoad_ && !iniFileName_.isEmpty()) LoadPosition(iniFileName_);
}

bool TswCustomPanel::LoadPosition(const QString& fileName) {
    TPanelPosition p{geometry(), align_};
    // The object name keys the sections, so a panel without one reads sections named just "Left",
    // "Top" and so on.
    if (!LoadPanelPosition(fileName, objectName(), p)) return false;
    setGeometry(p.bounds);
    // Applied after setGeometry, so an aligned panel's stretched edges replace the stored bounds.
    SetAlign(p.align);
    return true;
}

bool TswCustomPanel::SavePosition(const QString& fileName) {
    return SavePanelPosition(fileName, objectName(), TPanelPosition{geometry(), align_});
}

void TswCustomPanel::MoveWithinParent(int dx, int dy) {
    QWidget* p = parentWidget();
    int left = x() + dx;
    int top = y() + dy;
    if (p) {
        // Clamped inside the parent: a 50-wide panel in a 200-wide parent keeps its left edge
        // within 0 to 150, and a panel wider than its parent goes to 0.
        top = qMax(0, qMin(top, p->height() - height()));
        left = qMax(0, qMin(left, p->width() - width()));
    }
    move(left, top);
}

// --- painting ---

void TswCustomPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (caption_.isEmpty()) return;
    QPainter painter(this);
    const QRect r = contentsRect();
    // For example, position 5 gives column 2 and row 1, which draws the caption right-aligned and
    // vertically centred.
    const int column = captionPosition_ % 3;
    const int row = captionPosition_ / 3;
    const int flags = Qt::TextSingleLine |
                      (column == 0   ? Qt::AlignLeft
                       : column == 1 ? Qt::AlignHCenter
                                     : Qt::AlignRight) |
                      (row == 0   ? Qt::AlignTop
                       : row == 1 ? Qt::AlignVCenter
                                  : Qt::AlignBottom);
    // The highlight and shadow copies move this many pixels each way.
    const int o = captionOffset_;
    auto text = [&](int dx, int dy, const QColor& colour) {
        painter.setPen(colour);
        painter.drawText(r.translated(dx, dy), flags, caption_);
    };
    if (isEnabled()) {
        switch (captionStyle_) {
            case 0:
                text(-o, -o, captionHighlight_);
                text(o, o, captionShadow_);
                break;
            case 1:
                text(-o, -o, captionShadow_);
                text(o, o, captionHighlight_);
                break;
            case 2:
                text(o, o, captionShadow_);
                break;
            default:
                break;
        }
        // The caption is drawn last, over its copies, in the window text colour.
        text(0, 0, palette().color(QPalette::WindowText));
    } else {
        // A disabled panel draws one flat copy in the disabled text colour, whatever the caption
        // style.
        text(0, 0, palette().color(QPalette::Disabled, QPalette::WindowText));
    }
}

// --- dragging, resizing, docking ---

TswCustomPanel::Edges TswCustomPanel::ParentEdges(bool forPreview) const {
    Edges e;
    QWidget* p = parentWidget();
    if (!p) return e;
    e.width = p->width();
    e.height = p->height();
    if (p->isWindow())
        e.topBand = forPreview ? 0 : p->frameGeometry().height() - p->height();
    else
        e.topBand = p->y();
    return e;
}

void TswCustomPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Lets the release tell whether a resize actually changed the size.
    sizeAtPress_ = size();
    // mouseMoveEvent sets resizeCursor_ while the mouse is in the corner band, so a press there
    // resizes and a press elsewhere drags.
    if (allowResize_ && resizeCursor_) {
        resizing_ = true;
        // Keeps the press's distance from the bottom-right corner: pressing at (95, 45) on a
        // 100×50 panel keeps 5 and 5.
        resizeDistance_ = QSize(width() - pos.x(), height() - pos.y());
    } else if (allowDrag_) {
        dragging_ = true;
        moved_ = false;
        pressPoint_ = pos;
        if (alwaysOnTop_) raise();
    }
    QFrame::mousePressEvent(event);
}

void TswCustomPanel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int mx = pos.x();
    const int my = pos.y();
    if (mx < 0 || my < 0 || mx > x() + width() || my > y() + height()) return;
    if (allowResize_) {
        // On a 100×50 panel the band covers x 90 to 99 and y 40 to 49.
        const bool corner = mx >= width() - kResizeBand && mx < width() &&
                            my >= height() - kResizeBand && my < height();
        if (corner != resizeCursor_) {
            resizeCursor_ = corner;
            if (corner)
                setCursor(Qt::SizeFDiagCursor);
            else
                unsetCursor();
        }
    }
    if (resizing_) {
        // With the distance 5 and 5 kept, the mouse at (120, 60) gives a size of 125×65.
        resize(mx + resizeDistance_.width(), my + resizeDistance_.height());
        return;
    }
    if (dragging_) {
        moved_ = true;
        // The panel moves by the mouse's offset from the press point, both taken in the panel's
        // own coordinates.
        MoveWithinParent(mx - pressPoint_.x(), my - pressPoint_.y());
        if (dockable_ != 0) {
            // Clearing the alignment first stops the parent's resize filter from snapping the
            // panel back while it is dragged.
            SetAlign(alNone);
            DockingPreview();
        }
        update();
        Q_EMIT componentDragging();
    }
}

void TswCustomPanel::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (resizing_) {
        resizing_ = false;
        // Only a real size change becomes the new undocked size and emits sizeChanged.
        if (size() != sizeAtPress_) {
            undocked_ = size();
            Q_EMIT sizeChanged();
        }
        if (allowResize_) {
            resizeCursor_ = false;
            unsetCursor();
        }
    }
    if (dragging_) {
        dragging_ = false;
        // A press and release without movement emits neither position nor docking signals.
        if (moved_) {
            if (dockable_ != 0) {
                const bool outside = pos.x() < 0 || pos.y() < 0 || pos.x() > x() + width() ||
                                     pos.y() > y() + height();
                if (outside) return;
                // componentDocked follows when an edge was taken, componentUnDocked otherwise.
                DockOnRelease();
                if (align_ != alNone)
                    Q_EMIT componentDocked();
                else
                    Q_EMIT componentUnDocked();
            }
            Q_EMIT componentPositionChanged();
        }
    }
    QFrame::mouseReleaseEvent(event);
}

void TswCustomPanel::DockingPreview() {
    const Edges e = ParentEdges(true);
    const bool wide = width() > height();
    // A preview counts as at the top or bottom when y is within the top band (0 here) or at least
    // the parent's height minus the panel's.
    const bool atTopOrBottom = y() <= e.topBand || y() >= e.height - height();
    // A preview stretches only at the left edge of a wider parent, and the panel first snaps to x
    // 0.
    if (e.width > width() && x() <= 0 && atTopOrBottom) {
        move(0, y());
        const bool horizontalDock = ((dockable_ & dTop) && y() <= e.topBand) ||
                                    ((dockable_ & dBottom) && y() >= e.height - height());
        // A wide panel allowed on that edge stretches to the parent's width; otherwise, with dLeft
        // allowed, it stretches to the parent's height.
        if (wide && horizontalDock)
            resize(e.width, height());
        else if (dockable_ & dLeft)
            resize(width(), e.height);
        return;
    }
    // Away from an edge the panel takes back its undocked size and is pulled one pixel inside the
    // parent's right and bottom edges.
    resize(undocked_);
    if (x() + width() > e.width) move(e.width - width() - 1, y());
    if (y() + height() > e.height) move(x(), e.height - height() - 1);
}

void TswCustomPanel::DockOnRelease() {
    SetAlign(alNone);
    const Edges e = ParentEdges(false);
    const bool wide = width() > height();
    // A wide panel at the top or bottom takes alTop or alBottom when allowed, and otherwise stays
    // unaligned at its current size.
    if (wide && (y() <= e.topBand || y() >= e.height - height())) {
        if ((dockable_ & dTop) && y() <= e.topBand)
            SetAlign(alTop);
        else if ((dockable_ & dBottom) && y() >= e.height - height())
            SetAlign(alBottom);
        return;
    }
    if (wide && (x() <= 0 || x() + width() >= e.width)) {
        if ((dockable_ & dLeft) && x() <= 0) {
            SetAlign(alLeft);
        } else if ((dockable_ & dRight) && x() + width() >= e.width) {
            // Moved flush against the right edge before alRight, which keeps the panel's own
            // width.
            move(e.width - width(), y());
            SetAlign(alRight);
        }
        return;
    }
    // Away from every edge, the panel returns to its undocked size and stays unaligned.
    resize(undocked_);
}

void TswCustomPanel::enterEvent(QEnterEvent* event) {
    // The panel's own hook runs before the mouseEnter signal is emitted.
    MouseEntered();
    Q_EMIT mouseEnter();
    QFrame::enterEvent(event);
}

void TswCustomPanel::leaveEvent(QEvent* event) {
    MouseLeft();
    Q_EMIT mouseLeave();
    QFrame::leaveEvent(event);
}
