// TDreamDesigner: the run-time designer of one window's designable area
// (its limit control). In design mode the controls in the area take no input:
// a click selects one (Ctrl or Shift adds to the selection), dragging moves
// the selection, the handles of a single selection resize it, both snapped
// to the grid; the arrow keys move by a point (with Shift they resize);
// Delete removes the controls the designer added (the window's own can only
// be hidden). A kind chosen on a palette is placed where the area is clicked
// next. The inspector shows and edits the selected control, with the
// alignment palette above it. Ctrl+F12 switches design mode on and off.
//
//   auto* designer = new TDreamDesigner(window);      // named "DreamDesigner1"
//   connect(designer, &TDreamDesigner::Changed, ...);
//   designer->SetActive(true);
//   designer->SaveToFile(dir + "CallEntry.sfm");
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include "platform/designer/palette.h"

class QKeyEvent;
class QMouseEvent;
class QPixmap;
class QWidget;
class TDesignInspector;
class TDesignOverlay;

class TDreamDesigner : public QObject {
    Q_OBJECT
public:
    explicit TDreamDesigner(QWidget* window);
    ~TDreamDesigner() override;

    QWidget* Window() const { return window_; }
    QWidget* LimitControl() const { return area_; }
    bool Active() const { return active_; }
    void SetActive(bool active);
    int GridSize() const { return grid_; }

    QList<QWidget*> Selection() const;
    void Select(QWidget* control, bool add = false);
    void ClearSelection();
    void MoveSelection(const QPoint& delta);
    void SetGeometry(QWidget* control, const QRect& geometry);
    void Align(TAlignment alignment);
    // The next click in the area places a control of this kind.
    void SetPendingKind(const QString& kind) { pendingKind_ = kind; }
    QString PendingKind() const { return pendingKind_; }
    QWidget* AddControl(const QString& kind, QWidget* container, const QPoint& at);
    void DeleteSelection();
    // Sets an edited property of a control (and its mark for saving).
    void SetProperty(QWidget* control, const QString& property, const QVariant& value);
    bool BindControl(QWidget* control, const QString& dataSet, const QString& field);
    // Shows a picture in an added image (saved with the layout).
    void SetPicture(QWidget* control, const QPixmap& picture);

    TDesignInspector* Inspector() const { return inspector_; }
    void SaveToFile(const QString& fileName);
    void LoadFromFile(const QString& fileName);

Q_SIGNALS:
    void Changed();
    void CloseForm();
    void SelectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* ControlAt(QWidget* widget) const;
    QWidget* ContainerAt(const QPoint& areaPos) const;
    int HandleAt(const QPoint& areaPos) const;
    void Watch(QWidget* widget);
    void Snap(QRect& rect, bool moveOnly) const;
    bool MousePress(QWidget* widget, QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseRelease();
    // A dragged added control dropped on a container moves into it.
    void MoveIntoContainer();
    bool KeyPress(QKeyEvent* event);
    void Touched();

    QWidget* window_;
    QWidget* area_;
    bool active_ = false;
    int grid_ = 8;
    QList<QPointer<QWidget>> selection_;
    QString pendingKind_;
    TDesignOverlay* overlay_ = nullptr;
    TDesignInspector* inspector_ = nullptr;
    // A drag under way: its start (area coordinates), the handle (-1 moves)
    // and the geometries it started from.
    bool dragging_ = false;
    bool dragged_ = false;
    int handle_ = -1;
    QPoint dragStart_;
    QList<QRect> startGeometry_;

    friend class TDesignOverlay;
};
