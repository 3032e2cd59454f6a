// TswCustomPanel: the panel the record navigator is built on. Beyond a plain
// panel it draws a caption with a raised, sunken or shadowed look, can be
// dragged and resized with the mouse inside its parent, docks to its
// parent's edges, and keeps its position in an INI file (panelposition.h).
// The windows of the system leave dragging, resizing, docking and the file
// off; the navigator inherits them unused.
//
//   panel->SetDockable(TswCustomPanel::dTop | TswCustomPanel::dBottom);  // also allows dragging
//   panel->SetIniFileName("navpos");   // stored as "navpos.INI"
//   panel->SetIniAutoSave(true);       // saved when the panel is destroyed
#pragma once

#include <QColor>
#include <QFrame>
#include <QPoint>
#include <QSize>
#include <QString>

class TswCustomPanel : public QFrame {
    Q_OBJECT
public:
    enum TswDockPosition { dTop = 1, dBottom = 2, dLeft = 4, dRight = 8 };

    explicit TswCustomPanel(QWidget* parent = nullptr);
    ~TswCustomPanel() override;

    // Caption: position 0-8 (0-2 top left/centre/right, 3-5 middle, 6-8
    // bottom), style 0 raised, 1 sunken, 2 shadowed, 3 plain.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    int CaptionPosition() const { return captionPosition_; }
    void SetCaptionPosition(int position);
    int CaptionStyle() const { return captionStyle_; }
    void SetCaptionStyle(int style);
    int CaptionOffset() const { return captionOffset_; }
    void SetCaptionOffset(int offset);
    QColor CaptionHighlight() const { return captionHighlight_; }
    void SetCaptionHighlight(const QColor& colour);
    QColor CaptionShadow() const { return captionShadow_; }
    void SetCaptionShadow(const QColor& colour);

    bool AllowDrag() const { return allowDrag_; }
    void SetAllowDrag(bool allow);  // false also empties Dockable
    bool AllowResize() const { return allowResize_; }
    void SetAllowResize(bool allow) { allowResize_ = allow; }
    bool AlwaysOnTopDuringDrag() const { return alwaysOnTop_; }
    void SetAlwaysOnTopDuringDrag(bool onTop) { alwaysOnTop_ = onTop; }
    int Dockable() const { return dockable_; }
    void SetDockable(int positions);  // allows dragging when not empty

    // How the panel clings to its parent (TPanelAlign).
    int Align() const { return align_; }
    void SetAlign(int align);
    QSize UndockedSize() const { return undocked_; }

    bool IniAutoLoad() const { return iniAutoLoad_; }
    void SetIniAutoLoad(bool on) { iniAutoLoad_ = on; }
    bool IniAutoSave() const { return iniAutoSave_; }
    void SetIniAutoSave(bool on) { iniAutoSave_ = on; }
    QString IniFileName() const { return iniFileName_; }
    void SetIniFileName(const QString& name);  // ".INI" added when the name has no extension

    // After the window is built: reads the position file when asked to.
    virtual void Loaded();
    virtual void MoveWithinParent(int dx, int dy);
    virtual bool LoadPosition(const QString& fileName);
    virtual bool SavePosition(const QString& fileName);

Q_SIGNALS:
    void componentDragging();
    void componentPositionChanged();
    void sizeChanged();
    void componentDocked();
    void componentUnDocked();
    void mouseEnter();
    void mouseLeave();

protected:
    // The size the panel takes back when it leaves an edge.
    void RememberUndockedSize() { undocked_ = size(); }
    virtual void MouseEntered() {}
    virtual void MouseLeft() {}

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Edges {
        int width = 0;
        int height = 0;
        int topBand = 0;
    };
    Edges ParentEdges(bool forPreview) const;
    void ApplyAlign();
    void DockingPreview();
    void DockOnRelease();

    QString caption_;
    int captionPosition_ = 4;
    int captionStyle_ = 0;
    int captionOffset_ = 1;
    QColor captionHighlight_;
    QColor captionShadow_;
    bool allowDrag_ = false;
    bool allowResize_ = false;
    bool alwaysOnTop_ = true;
    int dockable_ = 0;
    int align_ = 0;
    bool iniAutoLoad_ = false;
    bool iniAutoSave_ = false;
    QString iniFileName_;

    bool dragging_ = false;
    bool resizing_ = false;
    bool moved_ = false;
    bool resizeCursor_ = false;
    QPoint pressPoint_;
    QSize resizeDistance_;
    QSize sizeAtPress_;
    QSize undocked_;
};
