/*
 * Puts a window into a design mode, toggled by Ctrl+F12, in which its controls are moved, resized,
 * added and deleted by hand instead of acting on input. While active, the designer filters the
 * events of the window and each of its descendants, turning presses, drags and keys inside the
 * design area into selection, geometry edits or the placing of a palette control. The selection is
 * kept as guarded pointers in the order it was made, so a deleted control drops out and the first
 * one serves as the reference for Align. An overlay child of the area paints the grid, dashed
 * outlines and eight handles per selected control. Every edit ends in Touched(), which keeps the
 * overlay on top and emits Changed(); selection edits also emit SelectionChanged().
 */
#include "platform/designer/widgets/dreamdesigner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>

#include "platform/designer/formlayout.h"
#include "platform/designer/widgets/designarea.h"
#include "platform/designer/widgets/inspector.h"

namespace {

// Side of a handle square in pixels; HandleAt widens each square by 2 pixels on every side, so the
// hit box is 10 by 10.
constexpr int kHandle = 6;

// A page of a page control or the content of a scroll area: it is placed by
// its owner, so the designer treats it as background.
bool IsPage(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    // A tab widget's pages sit inside a QStackedWidget, and a scroll area's content sits in its
    // viewport, whose parent is the QScrollArea, hence the grandparent test.
    return parent &&
           (qobject_cast<const QStackedWidget*>(parent) ||
            (parent->parentWidget() && qobject_cast<const QScrollArea*>(parent->parentWidget())));
}

QRect AreaRect(const QWidget* control, const QWidget* area) {
    // Maps the control's origin through every level of nesting, so painting, handle hits and
    // container drops all share area coordinates.
    return QRect(control->mapTo(area, QPoint(0, 0)), control->size());
}

QList<QRect> HandleRects(const QRect& r) {
    const int cx = r.center().x(), cy = r.center().y();
    // Handle indices run clockwise from the top-left: 0 top-left, 1 top middle, 2 top-right, 3
    // right middle, 4 bottom-right, 5 bottom middle, 6 bottom-left, 7 left middle. MouseMove picks
    // the edges to drag from these numbers, e.g. 4 moves right and bottom.
    const QList<QPoint> centres = {r.topLeft(),     {cx, r.top()},   r.topRight(),
                                   {r.right(), cy}, r.bottomRight(), {cx, r.bottom()},
                                   r.bottomLeft(),  {r.left(), cy}};
    QList<QRect> rects;
    for (const QPoint& c : centres)
        rects << QRect(c.x() - kHandle / 2, c.y() - kHandle / 2, kHandle, kHandle);
    return rects;
}

}  // namespace

// Paints the selection and its handles over the area; takes no input.
class TDesignOverlay : public QWidget {
public:
    TDesignOverlay(TDreamDesigner* designer, QWidget* area) : QWidget(area), designer_(designer) {
        // An empty name keeps the overlay out of the named controls that the designer and layouts
        // work with.
        setObjectName(QString());
        // Presses pass through to the control beneath, where the event filter sees them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        // Fitted once here; Touched() and the area's Resize event refit it later.
        setGeometry(area->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QPen grid(QColor(0, 0, 0, 40));
        painter.setPen(grid);
        const int step = designer_->GridSize();
        for (int x = 0; x < width(); x += step)
            for (int y = 0; y < height(); y += step) painter.drawPoint(x, y);
        const QList<QWidget*> selected = designer_->Selection();
        for (QWidget* control : selected) {
            // parentWidget() is the area, so the rectangle is in the overlay's own coordinates.
            const QRect r = AreaRect(control, parentWidget());
            painter.setPen(QPen(Qt::darkBlue, 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(-1, -1, 0, 0));
            painter.setPen(Qt::black);
            // Black handles only when a single control is selected, the one case HandleAt lets
            // them resize; gray marks a multiple selection.
            painter.setBrush(selected.size() == 1 ? Qt::black : Qt::gray);
            for (const QRect& h : HandleRects(r)) painter.drawRect(h);
        }
    }

private:
    TDreamDesigner* designer_;
};

TDreamDesigner::TDreamDesigner(QWidget* window)
    : QObject(window), window_(window), area_(DesignArea(window)) {
    setObjectName(QStringLiteral("DreamDesigner1"));
    // Ctrl+F12 reaches the designer wherever the focus is in the window.
    Watch(window_);
}

TDreamDesigner::~TDreamDesigner() { delete inspector_; }

void TDreamDesigner::Watch(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

void TDreamDesigner::SetActive(bool active) {
    // Repeated calls return early, so a second overlay is never made.
    if (active == active_) return;
    active_ = active;
    // Controls stay where the designer puts them while the border is dragged.
    area_->setProperty(kDesigning, active);
    if (active) {
        // The controls leave their layouts first, so the geometry the designer sets is not undone
        // by a layout.
        MakeAbsolute(area_);
        // Watching again reaches widgets created since construction.
        Watch(window_);
        overlay_ = new TDesignOverlay(this, area_);
        overlay_->show();
        overlay_->raise();
        if (!inspector_) inspector_ = new TDesignInspector(this);
        // Beside the designed window, where the screen has room.
        const QRect frame = window_->frameGeometry();
        inspector_->adjustSize();
        inspector_->move(frame.right() + 8, frame.top());
        inspector_->show();
    } else {
        // Clearing through Select emits SelectionChanged, so listeners see an empty selection
        // before the overlay goes.
        ClearSelection();
        delete overlay_;
        overlay_ = nullptr;
        if (inspector_) inspector_->hide();
        // A palette kind chosen but not yet placed is dropped.
        pendingKind_.clear();
    }
}

QList<QWidget*> TDreamDesigner::Selection() const {
    // Entries whose control was deleted have become null and are skipped; the order is the order
    // of selecting.
    QList<QWidget*> selected;
    for (const QPointer<QWidget>& w : selection_)
        if (w) selected << w;
    return selected;
}

// Without add, the selection becomes just the control, or nothing for null. With add, the control
// is toggled: from {A,B}, Select(A,true) leaves {B}, and Select(C,true) gives {A,B,C}.
void TDreamDesigner::Select(QWidget* control, bool add) {
    if (!add) selection_.clear();
    if (control) {
        const int at = selection_.indexOf(control);
        if (at >= 0 && add)
            selection_.removeAt(at);
        else if (at < 0)
            selection_ << control;
    }
    if (overlay_) overlay_->update();
    Q_EMIT SelectionChanged();
}

void TDreamDesigner::ClearSelection() { Select(nullptr); }

void TDreamDesigner::Touched() {
    // Added or reparented controls can end up above the overlay, so it is refitted and raised on
    // every edit.
    if (overlay_) {
        overlay_->setGeometry(area_->rect());
        overlay_->raise();
        overlay_->update();
    }
    Q_EMIT Changed();
}

void TDreamDesigner::Snap(QRect& r, bool moveOnly) const {
    // Rounds to the nearest multiple of the grid: with grid_ 8, 13 becomes (13+4)/8*8 = 16 and 11
    // becomes 8.
    const auto snap = [this](int v) { return (v + grid_ / 2) / grid_ * grid_; };
    if (moveOnly) {
        r.moveTopLeft(QPoint(snap(r.left()), snap(r.top())));
    } else {
        r.setLeft(snap(r.left()));
        r.setTop(snap(r.top()));
        // The right and bottom edges are snapped as the exclusive edge one past them: right 37
        // gives snap(38)-1 = 39, so a left edge of 16 yields a width of 24.
        r.setRight(snap(r.right() + 1) - 1);
        r.setBottom(snap(r.bottom() + 1) - 1);
    }
}

void TDreamDesigner::SetGeometry(QWidget* control, const QRect& geometry) {
    QRect r = geometry;
    // Controls never get narrower or lower than 4 pixels.
    r.setWidth(qMax(4, r.width()));
    r.setHeight(qMax(4, r.height()));
    // An unchanged geometry emits no Changed().
    if (r == control->geometry()) return;
    control->setGeometry(r);
    Touched();
}

void TDreamDesigner::MoveSelection(const QPoint& delta) {
    // Moves by the exact delta without snapping; the arrow keys use this for 1-pixel steps.
    for (QWidget* control : Selection()) control->move(control->pos() + delta);
    if (!selection_.isEmpty()) Touched();
    Q_EMIT SelectionChanged();
}

void TDreamDesigner::Align(TAlignment alignment) {
    const QList<QWidget*> selected = Selection();
    if (selected.size() < 2) return;
    // The first selected control is the reference and stays put; with fewer than two nothing
    // happens.
    const QRect first = selected.first()->geometry();
    for (QWidget* control : selected.mid(1)) {
        QRect r = control->geometry();
        switch (alignment) {
            case TAlignment::Lefts:
                r.moveLeft(first.left());
                break;
            case TAlignment::Rights:
                r.moveRight(first.right());
                break;
            case TAlignment::Tops:
                r.moveTop(first.top());
                break;
            case TAlignment::Bottoms:
                r.moveBottom(first.bottom());
                break;
            case TAlignment::HorizontalCentres:
                // Centre alignments move along one axis only and keep the other coordinate.
                r.moveCenter({first.center().x(), r.center().y()});
                break;
            case TAlignment::VerticalCentres:
                r.moveCenter({r.center().x(), first.center().y()});
                break;
            case TAlignment::SameWidth:
                // setWidth and setHeight keep the left and top edges.
                r.setWidth(first.width());
                break;
            case TAlignment::SameHeight:
                r.setHeight(first.height());
                break;
        }
        control->setGeometry(r);
    }
    Touched();
    Q_EMIT SelectionChanged();
}

QWidget* TDreamDesigner::AddControl(const QString& kind, QWidget* container, const QPoint& at) {
    QSet<QString> taken;
    // Names are collected from the whole window, so the new name is unique beyond its container.
    for (QWidget* w : window_->findChildren<QWidget*>()) taken.insert(w->objectName());
    // A tab widget receives the control on its current page; with no page nothing is added.
    if (auto* tabs = qobject_cast<QTabWidget*>(container)) container = tabs->currentWidget();
    if (!container) return nullptr;
    QWidget* control = CreatePaletteControl(kind, container, UniqueControlName(kind, taken));
    if (!control) return nullptr;
    // A new page control starts with one page.
    if (auto* tabs = qobject_cast<QTabWidget*>(control))
        SetControlProperty(tabs, QStringLiteral("pages"), QStringList{QStringLiteral("TabSheet1")});
    QRect r(at, control->size());
    // Only the position snaps; the size is the control's own default.
    Snap(r, true);
    control->move(r.topLeft());
    // Its inner widgets must reach the filter as well, or presses on them would act on the
    // control.
    Watch(control);
    Select(control);
    Touched();
    return control;
}

void TDreamDesigner::DeleteSelection() {
    bool deleted = false;
    // Only controls the designer added are deleted; the program's own stay, though the selection
    // is cleared either way.
    for (QWidget* control : Selection())
        if (!AddedKind(control).isEmpty()) {
            delete control;
            deleted = true;
        }
    Select(nullptr);
    if (deleted) Touched();
}

void TDreamDesigner::SetProperty(QWidget* control, const QString& property, const QVariant& value) {
    // Visibility is set on the widget directly; every other property goes through
    // SetControlProperty.
    if (property == QLatin1String("visible")) {
        control->setVisible(value.toBool());
    } else {
        SetControlProperty(control, property, value);
    }
    // Marked in both cases so that the edit is saved.
    MarkEdited(control, property);
    Touched();
}

void TDreamDesigner::SetPicture(QWidget* control, const QPixmap& picture) {
    auto* image = qobject_cast<QLabel*>(control);
    // Only a designer-added TImage takes a picture.
    if (!image || AddedKind(control) != QLatin1String("TImage")) return;
    image->setPixmap(picture);
    Touched();
}

bool TDreamDesigner::BindControl(QWidget* control, const QString& dataSet, const QString& field) {
    const TControlFactory& factory = ControlFactory();
    // Refused for the program's own controls, when no factory functions are installed, or for a
    // data set the window does not offer.
    if (AddedKind(control).isEmpty() || !factory.Bind || !factory.DataSets ||
        !factory.DataSets(window_).contains(dataSet))
        return false;
    if (!factory.Bind(window_, control, dataSet, field)) return false;
    Touched();
    return true;
}

void TDreamDesigner::SaveToFile(const QString& fileName) { SaveLayoutFile(window_, fileName); }

void TDreamDesigner::LoadFromFile(const QString& fileName) {
    LoadLayoutFile(window_, fileName);
    // Controls the layout created need the filter too.
    Watch(window_);
    Touched();
}

QWidget* TDreamDesigner::ControlAt(QWidget* widget) const {
    const QList<QWidget*> controls = DesignableControls(area_);
    QWidget* found = nullptr;
    // Walks up from the widget to the area, keeping the outermost designable, non-page ancestor.
    // For a compound control inside a group box, the break stops at the control because its parent
    // is a container, so the group box does not replace it.
    for (QWidget* w = widget; w && w != area_; w = w->parentWidget())
        if (controls.contains(w) && !IsPage(w)) {
            found = w;
            // The outermost compound control wins over its inner parts, but
            // a container's children stay selectable on their own.
            if (w->parentWidget() && IsContainer(w->parentWidget())) break;
        }
    return found;
}

QWidget* TDreamDesigner::ContainerAt(const QPoint& areaPos) const {
    // childAt gives the deepest widget under the point, so walking up finds the innermost
    // designable container.
    QWidget* w = area_->childAt(areaPos);
    for (; w && w != area_; w = w->parentWidget())
        if (IsContainer(w) && DesignableControls(area_).contains(w)) return w;
    return area_;
}

void TDreamDesigner::MoveIntoContainer() {
    // Only an added control: the window's own ones keep the parents its code
    // gives them.
    const QList<QWidget*> selected = Selection();
    if (selected.size() != 1 || AddedKind(selected.first()).isEmpty()) return;
    QWidget* control = selected.first();
    const QRect rect = AreaRect(control, area_);
    QWidget* target = area_;
    for (QWidget* w : DesignableControls(area_))
        if (w != control && !control->isAncestorOf(w) && IsContainer(w) && w->isVisibleTo(area_) &&
            AreaRect(w, area_).contains(rect.center()) && target->isAncestorOf(w))
            target = w;  // the innermost one
    if (auto* tabs = qobject_cast<QTabWidget*>(target)) target = tabs->currentWidget();
    // A page control receives its current page and a scroll area its content widget as the parent.
    if (auto* scroll = qobject_cast<QScrollArea*>(target)) target = scroll->widget();
    if (!target || target == control->parentWidget()) return;
    control->setParent(target);
    // The on-screen position is kept by mapping the area rectangle into the new parent, then
    // snapped.
    QRect placed(target->mapFrom(area_, rect.topLeft()), rect.size());
    Snap(placed, true);
    control->setGeometry(placed);
    // setParent hides a widget, so it is shown again.
    control->show();
}

int TDreamDesigner::HandleAt(const QPoint& areaPos) const {
    const QList<QWidget*> selected = Selection();
    // Handles only work for a single selection; -1 means none was hit.
    if (selected.size() != 1) return -1;
    const QList<QRect> handles = HandleRects(AreaRect(selected.first(), area_));
    for (int i = 0; i < handles.size(); ++i)
        if (handles[i].adjusted(-2, -2, 2, 2).contains(areaPos)) return i;
    return -1;
}

bool TDreamDesigner::MousePress(QWidget* widget, QMouseEvent* event) {
    // Other buttons are swallowed so that controls never react to them; double-clicks also arrive
    // here.
    if (event->button() != Qt::LeftButton) return true;
    const QPoint pos = widget->mapTo(area_, event->position().toPoint());
    // A chosen palette kind is placed by the next press and then forgotten.
    if (!pendingKind_.isEmpty()) {
        QWidget* container = ContainerAt(pos);
        const QString kind = pendingKind_;
        pendingKind_.clear();
        // The drop point is made relative to the container, or to a tab widget's current page.
        QPoint at = container == area_ ? pos : pos - container->mapTo(area_, QPoint(0, 0));
        if (auto* tabs = qobject_cast<QTabWidget*>(container); tabs && tabs->currentWidget())
            at = pos - tabs->currentWidget()->mapTo(area_, QPoint(0, 0));
        AddControl(kind, container, at);
        return true;
    }
    // A handle hit starts a resize and leaves the selection as it is.
    handle_ = HandleAt(pos);
    if (handle_ < 0) {
        // The control under the pointer, wherever the press was delivered.
        QWidget* hit = area_->childAt(pos);
        QWidget* control = ControlAt(hit ? hit : widget);
        const bool add = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
        if (!control) {
            if (!add) ClearSelection();
            return true;
        }
        // Pressing an already selected control without modifiers keeps a multiple selection, so it
        // can be dragged as a group.
        if (add || !Selection().contains(control)) Select(control, add);
    }
    dragging_ = true;
    dragged_ = false;
    dragStart_ = pos;
    startGeometry_.clear();
    // Start geometries line up index by index with Selection(), which MouseMove relies on.
    for (QWidget* control : Selection()) startGeometry_ << control->geometry();
    return true;
}

void TDreamDesigner::MouseMove(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    // Global coordinates are used because the event may belong to any nested widget.
    const QPoint pos = area_->mapFromGlobal(event->globalPosition().toPoint());
    const QPoint delta = pos - dragStart_;
    // Under 3 pixels of travel counts as a click, so a click never nudges a control.
    if (!dragged_ && delta.manhattanLength() < 3) return;
    dragged_ = true;
    const QList<QWidget*> selected = Selection();
    // A selection that changed since the press no longer matches the stored geometries, so nothing
    // moves.
    if (selected.size() != startGeometry_.size()) return;
    if (handle_ < 0) {
        // The first control snaps to the grid; the others keep their distance.
        QRect first = startGeometry_.first().translated(delta);
        // With grid 8, a start at (10,10) dragged by (5,3) snaps (15,13) to (16,16), and every
        // selected control moves by (6,6).
        Snap(first, true);
        const QPoint snapped = first.topLeft() - startGeometry_.first().topLeft();
        for (int i = 0; i < selected.size(); ++i)
            selected[i]->move(startGeometry_[i].topLeft() + snapped);
    } else {
        QRect r = startGeometry_.first();
        if (handle_ == 0 || handle_ == 6 || handle_ == 7) r.setLeft(r.left() + delta.x());
        if (handle_ == 2 || handle_ == 3 || handle_ == 4) r.setRight(r.right() + delta.x());
        if (handle_ == 0 || handle_ == 1 || handle_ == 2) r.setTop(r.top() + delta.y());
        if (handle_ == 4 || handle_ == 5 || handle_ == 6) r.setBottom(r.bottom() + delta.y());
        // Only the edges the handle drags snap to the grid.
        QRect snapped = r;
        Snap(snapped, false);
        if (handle_ == 0 || handle_ == 6 || handle_ == 7) r.setLeft(snapped.left());
        if (handle_ == 2 || handle_ == 3 || handle_ == 4) r.setRight(snapped.right());
        if (handle_ == 0 || handle_ == 1 || handle_ == 2) r.setTop(snapped.top());
        if (handle_ == 4 || handle_ == 5 || handle_ == 6) r.setBottom(snapped.bottom());
        // Dragging an edge past the opposite one flips the rectangle instead of giving a negative
        // size.
        r = r.normalized();
        r.setWidth(qMax(4, r.width()));
        r.setHeight(qMax(4, r.height()));
        selected.first()->setGeometry(r);
    }
    if (overlay_) overlay_->update();
}

void TDreamDesigner::MouseRelease() {
    // Only a finished move, not a resize or a plain click, can drop the control into a container.
    if (dragging_ && dragged_ && handle_ < 0) MoveIntoContainer();
    if (dragging_ && dragged_) {
        Touched();
        Q_EMIT SelectionChanged();
    }
    dragging_ = false;
    dragged_ = false;
    handle_ = -1;
}

bool TDreamDesigner::KeyPress(QKeyEvent* event) {
    // Arrows move the selection by 1 pixel; with Shift they resize it, never below 4 pixels.
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    QPoint step;
    switch (event->key()) {
        case Qt::Key_Left:
            step = {-1, 0};
            break;
        case Qt::Key_Right:
            step = {1, 0};
            break;
        case Qt::Key_Up:
            step = {0, -1};
            break;
        case Qt::Key_Down:
            step = {0, 1};
            break;
        case Qt::Key_Delete:
            DeleteSelection();
            return true;
        case Qt::Key_Escape:
            ClearSelection();
            return true;
        default:
            // Every other key is swallowed so controls get no typing while designed.
            return true;
    }
    const QList<QWidget*> selected = Selection();
    if (selected.isEmpty()) return true;
    if (shift) {
        for (QWidget* control : selected)
            control->resize(qMax(4, control->width() + step.x()),
                            qMax(4, control->height() + step.y()));
        Touched();
        Q_EMIT SelectionChanged();
    } else {
        MoveSelection(step);
    }
    return true;
}

bool TDreamDesigner::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Exactly Ctrl, so Ctrl+Shift+F12 does not toggle; this runs whether or not the designer
        // is active.
        if (key->key() == Qt::Key_F12 && key->modifiers() == Qt::ControlModifier) {
            if (event->type() == QEvent::KeyPress)
                SetActive(!active_);
            else
                event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::ChildAdded && active_) {
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        // Children created while active get the filter at once; those created while inactive are
        // watched on the next activation.
        if (child) child->installEventFilter(this);
    }
    if (!active_) return false;
    if (widget == window_ && event->type() == QEvent::Close) {
        Q_EMIT CloseForm();
        // The window stays open while designed; CloseForm lets the program decide.
        event->ignore();
        return true;
    }
    const bool inArea = widget == area_ || area_->isAncestorOf(widget);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Presses outside the area, such as on the window's frame controls, are left alone.
            return inArea ? MousePress(widget, static_cast<QMouseEvent*>(event)) : false;
        case QEvent::MouseMove:
            if (inArea) MouseMove(static_cast<QMouseEvent*>(event));
            return inArea;
        case QEvent::MouseButtonRelease:
            if (inArea) MouseRelease();
            return inArea;
        case QEvent::KeyPress:
            // Key presses are handled wherever the focus is in the window.
            return KeyPress(static_cast<QKeyEvent*>(event));
        case QEvent::ShortcutOverride:
            // The window's own shortcuts do not fire while it is designed.
            event->accept();
            return true;
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return inArea || widget == window_;
        case QEvent::Resize:
            if (widget == area_ && overlay_) overlay_->setGeometry(area_->rect());
            return false;
        default:
            return false;
    }
}
