/*
 * Makes a window's design area freely placeable, records it as a TFormLayout and applies one back.
 * MakeAbsolute removes the area's layouts once, storing on each control how it followed its
 * container's edges; TAnchors then replays that on resizes. CaptureLayout walks the named controls
 * and reads geometry, stacking and properties through ControlProperty. ApplyLayout first creates
 * added controls through CreatePaletteControl, then sets geometry and properties through
 * SetControlProperty, restacks them and fits in controls the layout does not name. State lives in
 * dynamic properties on the widgets, and ControlFactory supplies optional hooks for data controls.
 */
#include "platform/designer/widgets/designarea.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSet>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

#include "platform/designer/palette.h"
#include "platform/designer/widgets/shape.h"
#include "platform/ui/picturefile.h"

namespace {

// These are the names of dynamic properties kept on widgets. kAddedKind holds the palette kind of
// a control the designer created. kAnchor holds a TAnchor as four numbers. kEdited lists the
// properties changed in the designer. kItems holds an added list box's entries.
const char* const kAddedKind = "designKind";
const char* const kAnchor = "designAnchor";
// Pixels of extra room given to a layout to see how its controls follow. Each measured growth is
// divided by this to get a share.
constexpr int kProbe = 200;
const char* const kEdited = "designEdited";
const char* const kItems = "designItems";

// Unnamed widgets and Qt's internal "qt_" children are not designable. Collect does not descend
// through them either.
bool IsOwnName(const QWidget* w) {
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// The widgets a container shows as its content.
QList<QWidget*> ContentOf(QWidget* container) {
    // For tab and stacked widgets only the pages count, not the tab bar. For a scroll area only
    // its content widget counts, not the viewport or scroll bars.
    if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
        QList<QWidget*> pages;
        for (int i = 0; i < tabs->count(); ++i) pages << tabs->widget(i);
        return pages;
    }
    if (auto* stack = qobject_cast<QStackedWidget*>(container)) {
        QList<QWidget*> pages;
        for (int i = 0; i < stack->count(); ++i) pages << stack->widget(i);
        return pages;
    }
    if (auto* scroll = qobject_cast<QScrollArea*>(container))
        return scroll->widget() ? QList<QWidget*>{scroll->widget()} : QList<QWidget*>{};
    return container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// Depth first, with each parent listed before its children, which lets later passes find parents
// already handled. Separate windows parented here are left out.
void Collect(QWidget* container, QList<QWidget*>& into) {
    for (QWidget* child : ContentOf(container)) {
        if (!IsOwnName(child) || child->isWindow()) continue;
        into << child;
        if (IsContainer(child)) Collect(child, into);
    }
}

// The share of a container's change in width or height by which a control
// moves (x, y) and grows (w, h).
struct TAnchor {
    // A share of 1 follows the change fully, 0.5 takes half of it, and 0 stays put.
    qreal x = 0, w = 0, y = 0, h = 0;

    // A fixed control, with all shares zero, is neither stored nor followed.
    bool IsFixed() const { return x == 0 && w == 0 && y == 0 && h == 0; }
    // For example, with x = 1, r = (10,20,50,20) and a change of (100,0), the result is
    // (110,20,50,20). With w = 1 instead, the width becomes 150. Width and height never drop below
    // 1.
    QRect Shifted(const QRect& r, const QSize& change) const {
        return QRect(r.x() + qRound(x * change.width()), r.y() + qRound(y * change.height()),
                     qMax(1, r.width() + qRound(w * change.width())),
                     qMax(1, r.height() + qRound(h * change.height())));
    }
    QVariant ToVariant() const { return QVariantList{x, w, y, h}; }
    // Anything but a four-entry list, including an unset property, reads as a fixed anchor.
    static TAnchor Of(const QVariant& v) {
        const QVariantList l = v.toList();
        if (l.size() != 4) return {};
        return {l[0].toReal(), l[1].toReal(), l[2].toReal(), l[3].toReal()};
    }
};

// Keeps the controls of a container whose layout was removed following its
// edges as the layout had them follow: once the window has settled at the
// size it opens with, each resize beyond that size moves and grows every
// anchored control by its share of the growth. A control placed anew since
// (by the designer) is taken where it stands.
class TAnchors : public QObject {
public:
    // Parented to the container, so the filter and its state are deleted along with it.
    explicit TAnchors(QWidget* container) : QObject(container), container_(container) {
        container->installEventFilter(this);
        // The layout is applied and the window sized within the same event.
        QTimer::singleShot(0, this, [this] { Settle(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Resizes before Settle are ignored, because they are the window reaching the size it
        // opens with.
        if (watched == container_ && event->type() == QEvent::Resize && settled_)
            Follow(static_cast<QResizeEvent*>(event)->oldSize());
        // Returning false lets the container still handle its own resize.
        return false;
    }

private:
    struct TPlaced {
        TAnchor anchor;
        QRect base;  // at the base size
        QRect set;   // where it was put last
    };

    // Only direct children with a non-fixed anchor are recorded here. Children created later are
    // not followed.
    void Settle() {
        settled_ = true;
        base_ = container_->size();
        for (QWidget* child :
             container_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const TAnchor anchor = TAnchor::Of(child->property(kAnchor));
            if (!anchor.IsFixed())
                placed_.insert(child, {anchor, child->geometry(), child->geometry()});
        }
    }

    void Follow(const QSize& old) {
        // While the design area is marked as designing, controls stay where the designer puts
        // them.
        if (DesignArea(container_->window())->property(kDesigning).toBool()) return;
        // Made smaller than it opened, nothing shrinks.
        const QSize now = container_->size().expandedTo(base_);
        const QSize before = old.expandedTo(base_);
        for (auto it = placed_.begin(); it != placed_.end(); ++it) {
            QWidget* child = it.key();
            TPlaced& p = it.value();
            // A child deleted or moved to another parent is no longer among the children, so its
            // entry is skipped.
            if (!container_->children().contains(child)) continue;
            // A child not where Follow last put it was moved by someone else. Its new place is
            // carried back to the base size. For example, with a base width of 400, an old width
            // of 500, x = 1 and the child at 300, the new base is 200. At a width of 600 the child
            // is then set at 400.
            if (old.isValid() && child->geometry() != p.set)
                p.base = p.anchor.Shifted(child->geometry(), base_ - before);
            p.set = p.anchor.Shifted(p.base, now - base_);
            child->setGeometry(p.set);
        }
    }

    QWidget* container_;
    bool settled_ = false;
    QSize base_;
    QHash<QWidget*, TPlaced> placed_;
};

void FollowResizes(QWidget* container) {
    // The flag keeps a container from getting a second TAnchors.
    if (container->property("designFollows").toBool()) return;
    container->setProperty("designFollows", true);
    new TAnchors(container);
}

void Absolutize(QWidget* container) {
    // A container without a layout is left as it is, with no anchors recorded.
    if (QLayout* layout = container->layout()) {
        // Activating first makes the recorded geometries the ones the layout gives.
        layout->activate();
        QList<std::pair<QWidget*, QRect>> placed;
        for (QWidget* child :
             container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            placed.append({child, child->geometry()});
        // How each control follows the container's edges: the layout laid
        // out once more with room to spare shows what moves and what grows.
        // A layout never given room has nothing to tell.
        const QRect room = layout->geometry();
        if (!room.isEmpty()) {
            // For example, a control that moves 200 pixels right without growing gets x = 1 and w
            // = 0. One that grows by 100 gets w = 0.5.
            layout->setGeometry(room.adjusted(0, 0, kProbe, kProbe));
            for (const auto& [child, geometry] : placed) {
                const QRect grown = child->geometry();
                const TAnchor anchor{qreal(grown.x() - geometry.x()) / kProbe,
                                     qreal(grown.width() - geometry.width()) / kProbe,
                                     qreal(grown.y() - geometry.y()) / kProbe,
                                     qreal(grown.height() - geometry.height()) / kProbe};
                if (!anchor.IsFixed()) child->setProperty(kAnchor, anchor.ToVariant());
            }
            // The layout gets its real room back before it is deleted.
            layout->setGeometry(room);
        }
        // The children stay in the container when the layout goes. Each one is then put back where
        // the layout had it before the probe.
        delete layout;
        for (const auto& [child, geometry] : placed) child->setGeometry(geometry);
        // The least size the layout asked for goes with it (a fixed size stays).
        if (container->minimumSize() != container->maximumSize()) container->setMinimumSize(0, 0);
        // Resizing is followed only from here on, once the layout is gone.
        FollowResizes(container);
    }
}

// An added image or data image: a label that shows a picture, no text.
bool IsPicture(const QWidget* control) {
    // The decision rests on the added kind alone. A window's own label with a pixmap is not
    // treated as a picture.
    const QString kind = control->property(kAddedKind).toString();
    return kind == QLatin1String("TImage") || kind == QLatin1String("TDBImage");
}

// The control must be a QListWidget that was also added as a TDBListBox.
bool IsAddedList(const QWidget* control) {
    return qobject_cast<const QListWidget*>(control) &&
           control->property(kAddedKind).toString() == QLatin1String("TDBListBox");
}

// The "#rrggbb" form, without alpha.
QString ColourName(const QColor& colour) { return colour.name(QColor::HexRgb); }

}  // namespace

// One factory for the process. Each of its hooks, Create, DataSets and Bind, is checked before it
// is called.
TControlFactory& ControlFactory() {
    static TControlFactory factory;
    return factory;
}

// The window's "designArea" property names the child to design. An unset name, or one with no
// matching child, means the whole window.
QWidget* DesignArea(QWidget* window) {
    const QString name = window->property("designArea").toString();
    if (!name.isEmpty())
        if (auto* area = window->findChild<QWidget*>(name)) return area;
    return window;
}

// The class name must match exactly, so subclasses are not containers and their children are not
// collected.
bool IsContainer(const QWidget* control) {
    const QByteArray cls = control->metaObject()->className();
    return cls == "QWidget" || cls == "QFrame" || cls == "QGroupBox" || cls == "QTabWidget" ||
           cls == "QStackedWidget" || cls == "QScrollArea" || cls == "QSplitter";
}

QList<QWidget*> DesignableControls(QWidget* area) {
    QList<QWidget*> controls;
    Collect(area, controls);
    return controls;
}

// Returns the nearest named ancestor below the area, skipping unnamed ones such as a scroll area's
// viewport. A control straight in the area gets the area's own name, and ApplyLayout finds parents
// by these names.
QString DesignParentName(const QWidget* control, const QWidget* area) {
    for (QWidget* p = control->parentWidget(); p && p != area; p = p->parentWidget())
        if (IsOwnName(p)) return p->objectName();
    return area->objectName();
}

void MakeAbsolute(QWidget* area) {
    // Runs once per area, and later calls return at once.
    if (area->property("designAbsolute").toBool()) return;
    area->setProperty("designAbsolute", true);
    Absolutize(area);
    // Covers the area, then each control's pages or scroll content and the control itself. Parents
    // come before children. Any control holding a layout loses it, not only containers.
    for (QWidget* control : DesignableControls(area)) {
        for (QWidget* page : ContentOf(control))
            if (page != control) Absolutize(page);
        Absolutize(control);
    }
}

QString AddedKind(const QWidget* control) { return control->property(kAddedKind).toString(); }

QWidget* CreatePaletteControl(const QString& kind, QWidget* parent, const QString& name) {
    // Kinds outside the palette are refused, so a layout file creates only those.
    if (!IsPaletteKind(kind)) return nullptr;
    QWidget* control = nullptr;
    if (kind == QLatin1String("TLabel") || kind == QLatin1String("TStaticText")) {
        auto* label = new QLabel(name, parent);
        if (kind == QLatin1String("TStaticText"))
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        control = label;
    } else if (kind == QLatin1String("TPanel")) {
        auto* panel = new QLabel(name, parent);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setAlignment(Qt::AlignCenter);
        control = panel;
    } else if (kind == QLatin1String("TBevel")) {
        auto* bevel = new QFrame(parent);
        bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
        control = bevel;
    } else if (kind == QLatin1String("TShape")) {
        control = new TDesignShape(parent);
    } else if (kind == QLatin1String("TImage")) {
        auto* image = new QLabel(parent);
        image->setScaledContents(true);
        control = image;
    } else if (kind == QLatin1String("TSplitter")) {
        auto* splitter = new QFrame(parent);
        splitter->setFrameStyle(QFrame::VLine | QFrame::Raised);
        splitter->setCursor(Qt::SplitHCursor);
        control = splitter;
    } else if (kind == QLatin1String("TPageControl")) {
        control = new QTabWidget(parent);
    } else if (kind == QLatin1String("TStatusBar")) {
        auto* status = new QStatusBar(parent);
        status->setSizeGripEnabled(false);
        control = status;
    } else if (ControlFactory().Create) {
        control = ControlFactory().Create(kind, parent);
    }
    // The name and the kind property are set only once creation has succeeded.
    if (!control) return nullptr;
    control->setObjectName(name);
    control->setProperty(kAddedKind, kind);
    // Room for what the kind shows: a picture, several lines, or one.
    if (kind == QLatin1String("TImage") || kind == QLatin1String("TDBImage"))
        control->setGeometry(0, 0, 104, 104);
    else if (kind == QLatin1String("TDBMemo") || kind == QLatin1String("TDBListBox"))
        control->setGeometry(0, 0, 120, 80);
    else
        control->setGeometry(0, 0, 120, 24);
    // A child created after its parent is shown stays hidden until shown.
    control->show();
    return control;
}

void ShowListValue(QListWidget* list, const QString& value) {
    // A value not among the entries is added as an extra entry so it can still be shown. An empty
    // value clears the selection.
    if (!value.isEmpty() && list->findItems(value, Qt::MatchExactly).isEmpty())
        list->addItem(value);
    const auto found = list->findItems(value, Qt::MatchExactly);
    // With repeated entries, the first match is selected.
    list->setCurrentItem(found.isEmpty() ? nullptr : found.first());
}

void MarkEdited(QWidget* control, const QString& property) {
    QStringList edited = control->property(kEdited).toStringList();
    // Each name is listed once, in the order of first edit.
    if (!edited.contains(property)) control->setProperty(kEdited, edited << property);
}

// Returns an invalid QVariant when the control has no such property, and CaptureLayout then leaves
// that property out.
QVariant ControlProperty(const QWidget* control, const QString& property) {
    if (property == QLatin1String("text")) {
        if (IsPicture(control)) return {};
        if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
        if (auto* box = qobject_cast<const QGroupBox*>(control)) return box->title();
        return {};
    }
    if (property == QLatin1String("hint")) return control->toolTip();
    if (property == QLatin1String("font")) return control->font().toString();
    // Read from WindowText. Setting a colour writes both WindowText and Text.
    if (property == QLatin1String("color"))
        return ColourName(control->palette().color(QPalette::WindowText));
    if (property == QLatin1String("background"))
        return ColourName(control->palette().color(QPalette::Window));
    if (property == QLatin1String("alignment")) {
        // Stored as the integer value of the alignment flags.
        if (auto* label = qobject_cast<const QLabel*>(control)) return int(label->alignment());
        if (auto* edit = qobject_cast<const QLineEdit*>(control)) return int(edit->alignment());
        return {};
    }
    // isHidden reports only the control's own hiding, not whether an ancestor is hidden.
    if (property == QLatin1String("visible")) return !control->isHidden();
    if (property == QLatin1String("shape"))
        if (auto* shape = qobject_cast<const TDesignShape*>(control)) return shape->Shape();
    // Titles in tab order.
    if (property == QLatin1String("pages"))
        if (auto* tabs = qobject_cast<const QTabWidget*>(control)) {
            QStringList pages;
            for (int i = 0; i < tabs->count(); ++i) pages << tabs->tabText(i);
            return pages;
        }
    // The entries an added list box offers (not a value it shows besides).
    if (property == QLatin1String("items") && IsAddedList(control))
        return control->property(kItems).toStringList();
    return {};
}

// Names it does not know, and properties the control's class lacks, are ignored.
void SetControlProperty(QWidget* control, const QString& property, const QVariant& value) {
    if (property == QLatin1String("text")) {
        if (IsPicture(control)) return;  // a caption would take the picture's place
        if (auto* label = qobject_cast<QLabel*>(control)) label->setText(value.toString());
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(value.toString());
        if (auto* box = qobject_cast<QGroupBox*>(control)) box->setTitle(value.toString());
    } else if (property == QLatin1String("hint")) {
        control->setToolTip(value.toString());
    } else if (property == QLatin1String("font")) {
        QFont font;
        // A font text that cannot be parsed leaves the font unchanged.
        if (font.fromString(value.toString())) control->setFont(font);
    } else if (property == QLatin1String("color") || property == QLatin1String("background")) {
        const QColor colour(value.toString());
        // A colour name Qt cannot parse, such as an empty one, changes nothing.
        if (!colour.isValid()) return;
        QPalette palette = control->palette();
        if (property == QLatin1String("color")) {
            palette.setColor(QPalette::WindowText, colour);
            palette.setColor(QPalette::Text, colour);
        } else {
            palette.setColor(QPalette::Window, colour);
            palette.setColor(QPalette::Base, colour);
            // Without autoFillBackground, a plain widget would not paint the Window colour.
            control->setAutoFillBackground(true);
        }
        control->setPalette(palette);
    } else if (property == QLatin1String("alignment")) {
        const auto alignment = Qt::Alignment(value.toInt());
        if (auto* label = qobject_cast<QLabel*>(control)) label->setAlignment(alignment);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setAlignment(alignment);
    } else if (property == QLatin1String("visible")) {
        // A layout may hide a control; one the program hid stays hidden.
        if (!value.toBool()) control->hide();
    } else if (property == QLatin1String("shape")) {
        if (auto* shape = qobject_cast<TDesignShape*>(control)) shape->SetShape(value.toString());
    } else if (property == QLatin1String("items")) {
        if (!IsAddedList(control)) return;
        auto* list = static_cast<QListWidget*>(control);
        const QStringList items = value.toStringList();
        control->setProperty(kItems, items);
        // The value the list shows stays shown.
        const QString shown = list->currentItem() ? list->currentItem()->text() : QString();
        // The blocker keeps the clearing and refilling from emitting the list's change signals.
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItems(items);
        ShowListValue(list, shown);
    } else if (property == QLatin1String("pages")) {
        auto* tabs = qobject_cast<QTabWidget*>(control);
        if (!tabs) return;
        const QStringList pages = value.toStringList();
        while (tabs->count() > pages.size()) delete tabs->widget(tabs->count() - 1);
        for (int i = 0; i < pages.size(); ++i) {
            if (i < tabs->count()) {
                tabs->setTabText(i, pages[i]);
            } else {
                auto* page = new QWidget;
                // A new page gets a name such as "PageControl1Sheet2", so controls saved on it can
                // find their parent.
                page->setObjectName(control->objectName() + QStringLiteral("Sheet%1").arg(i + 1));
                tabs->addTab(page, pages[i]);
            }
        }
    }
}

// Controls come in DesignableControls order, parents first, which ApplyLayout needs when it
// creates them again.
TFormLayout CaptureLayout(QWidget* window, QWidget* area) {
    TFormLayout layout;
    layout.Window = window->objectName();
    layout.Area = area->objectName();
    for (QWidget* control : DesignableControls(area)) {
        TDesignedControl c;
        c.Name = control->objectName();
        const QString added = AddedKind(control);
        c.Added = !added.isEmpty();
        // A window's own control records its Qt class name, and an added one records its palette
        // kind.
        c.Kind = c.Added ? added : QString::fromLatin1(control->metaObject()->className());
        c.Parent = DesignParentName(control, area);
        c.Geometry = control->geometry();
        if (QWidget* parent = control->parentWidget())
            c.Order = int(parent->children().indexOf(control));
        QStringList properties = control->property(kEdited).toStringList();
        // An added control always saves these properties. A window's own control saves only those
        // marked edited.
        if (c.Added)
            for (const QString& p :
                 {QStringLiteral("text"), QStringLiteral("shape"), QStringLiteral("pages"),
                  QStringLiteral("items"), QStringLiteral("visible")})
                if (!properties.contains(p)) properties << p;
        for (const QString& p : properties) {
            const QVariant value = ControlProperty(control, p);
            // Properties with no value, such as the text of a picture, are skipped.
            if (value.isValid()) c.Properties.insert(p, value);
        }
        c.DataSet = control->property("designDataSet").toString();
        c.Field = control->property("designField").toString();
        if (auto* label = qobject_cast<QLabel*>(control);
            label && added == QLatin1String("TImage")) {
            const QPixmap picture = label->pixmap();
            if (!picture.isNull()) c.Picture = ui::PictureBytes(picture.toImage());
        }
        layout.Controls << c;
    }
    return layout;
}

namespace {

// Field names must be plain identifiers. "Caller_Name" passes and "Due Date" does not.
bool IsFieldName(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// The place nearest `wanted` inside `room` (in steps of 4 pixels) that
// overlaps none of `taken`; below them all where there is none.
QRect FreePlace(const QRect& wanted, const QRect& room, const QList<QRect>& taken) {
    const auto free = [&](const QRect& r) {
        return std::none_of(taken.begin(), taken.end(),
                            [&](const QRect& t) { return t.intersects(r); });
    };
    // The wanted place itself is used when nothing overlaps it.
    if (free(wanted)) return wanted;
    QRect best;
    qint64 bestDistance = -1;
    // Scans the room in 4-pixel steps from its top-left. Because the comparison is strict, ties
    // keep the first place found. For example, (12,10) is at distance 4 from a wanted (10,10).
    for (int y = room.top(); y + wanted.height() <= room.bottom() + 1; y += 4)
        for (int x = room.left(); x + wanted.width() <= room.right() + 1; x += 4) {
            const QRect r(QPoint(x, y), wanted.size());
            const qint64 dx = x - wanted.x(), dy = y - wanted.y();
            const qint64 distance = dx * dx + dy * dy;
            // The distance is checked first, so the overlap test runs only for places nearer than
            // the best so far.
            if ((bestDistance < 0 || distance < bestDistance) && free(r)) {
                best = r;
                bestDistance = distance;
            }
        }
    if (bestDistance >= 0) return best;
    int bottom = room.top();
    for (const QRect& t : taken) bottom = qMax(bottom, t.bottom() + 1);
    // When no place is free, the control keeps its x and goes 4 pixels below the lowest taken
    // rectangle, which may lie outside the room.
    return QRect(QPoint(wanted.x(), bottom + 4), wanted.size());
}

// The window's own controls that the layout does not name (added to the
// window since the layout was saved) keep their place where no control the
// layout placed covers it, else move to the nearest free place in their
// container; they show above the others.
void PlaceUnknownControls(QWidget* area, const QSet<QWidget*>& placed) {
    for (QWidget* control : DesignableControls(area)) {
        // Controls the layout placed, and hidden ones, keep their places.
        if (placed.contains(control) || control->isHidden()) continue;
        QWidget* parent = control->parentWidget();
        // A page, or the content of a scroll area, has its place from its owner.
        if (!parent || qobject_cast<QStackedWidget*>(parent) ||
            parent->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QList<QRect> taken;
        for (QWidget* sibling :
             parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (sibling != control && placed.contains(sibling) && !sibling->isHidden())
                taken << sibling->geometry();
        // The room is the parent's rectangle widened to cover every placed sibling.
        QRect room = parent->rect();
        for (const QRect& t : taken) room |= t;
        control->setGeometry(FreePlace(control->geometry(), room, taken));
        // Raising it keeps the control above those the layout stacked.
        control->raise();
    }
}

}  // namespace

void ApplyLayout(QWidget* window, QWidget* area, const TFormLayout& layout) {
    // Layouts are removed first, or they would override the geometries set below.
    MakeAbsolute(area);
    QHash<QString, QWidget*> byName;
    // Listing the area under its own name lets controls that name it as parent find it.
    byName.insert(area->objectName(), area);
    for (QWidget* control : DesignableControls(area)) byName.insert(control->objectName(), control);
    // Without the DataSets hook no data set is offered, so no control is bound.
    const QStringList dataSets =
        ControlFactory().DataSets ? ControlFactory().DataSets(window) : QStringList();
    // Added controls first, in file order, so that later ones find their parents.
    for (const TDesignedControl& c : layout.Controls) {
        // A name already present is skipped, whether it is the window's own or created earlier in
        // the file. Kinds outside the palette are skipped too.
        if (!c.Added || byName.contains(c.Name) || !IsPaletteKind(c.Kind)) continue;
        QWidget* parent = byName.value(c.Parent);
        if (!parent) continue;
        // On a tab widget the control goes onto the current page, and on a scroll area into its
        // content.
        if (auto* tabs = qobject_cast<QTabWidget*>(parent)) parent = tabs->currentWidget();
        if (auto* scroll = qobject_cast<QScrollArea*>(parent)) parent = scroll->widget();
        if (!parent) continue;
        QWidget* control = CreatePaletteControl(c.Kind, parent, c.Name);
        if (!control) continue;
        // A control is bound only when the window offers its data set, the field is a plain
        // identifier and a Bind hook exists. Otherwise it stays unbound.
        if (IsDataControlKind(c.Kind) && dataSets.contains(c.DataSet) && IsFieldName(c.Field) &&
            ControlFactory().Bind)
            ControlFactory().Bind(window, control, c.DataSet, c.Field);
        if (!c.Picture.isEmpty() && c.Kind == QLatin1String("TImage"))
            if (auto* label = qobject_cast<QLabel*>(control)) {
                QPixmap picture;
                // The picture must decode as PNG, or the image stays empty.
                if (picture.loadFromData(c.Picture, "PNG")) label->setPixmap(picture);
            }
        byName.insert(c.Name, control);
        // Pages first so that controls on them find their parents.
        if (c.Properties.contains(QStringLiteral("pages"))) {
            SetControlProperty(control, QStringLiteral("pages"), c.Properties.value("pages"));
            for (QWidget* page : ContentOf(control)) byName.insert(page->objectName(), page);
        }
    }
    // The second pass covers both the window's own controls and the added ones.
    QList<std::pair<int, QWidget*>> stacking;
    for (const TDesignedControl& c : layout.Controls) {
        QWidget* control = byName.value(c.Name);
        if (!control || control == area) continue;
        control->setGeometry(c.Geometry);
        for (auto it = c.Properties.cbegin(); it != c.Properties.cend(); ++it) {
            SetControlProperty(control, it.key(), it.value());
            // Own controls are marked edited so the next capture saves these properties again.
            // Added controls save theirs anyway.
            if (!c.Added) MarkEdited(control, it.key());
        }
        stacking.append({c.Order, control});
    }
    // The stable sort keeps file order for equal orders. Raising each control in turn leaves the
    // highest order on top.
    std::stable_sort(stacking.begin(), stacking.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QSet<QWidget*> placed;
    for (const auto& [order, control] : stacking) {
        control->raise();
        placed.insert(control);
    }
    // Runs last, once every named control stands in its place.
    PlaceUnknownControls(area, placed);
}

bool LoadLayoutFile(QWidget* window, const QString& fileName) {
    // A file that cannot be used throws ELayoutFile before anything is applied. Failure comes as
    // an exception, so the result is always true.
    const TFormLayout layout = ReadFormLayout(fileName);
    ApplyLayout(window, DesignArea(window), layout);
    window->setProperty("designApplied", true);
    return true;
}

void SaveLayoutFile(QWidget* window, const QString& fileName) {
    // Captures only the design area, under the window's and the area's names.
    WriteFormLayout(fileName, CaptureLayout(window, DesignArea(window)));
}
