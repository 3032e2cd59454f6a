/*
 * Measures each caption of a shown, laid-out window against the room it has on the screen, and
 * checks whether the window opened at a sound size with its controls in place. CutCaptions first
 * settles pending events, then CheckPages runs CheckShown on the window, turns every visible
 * notebook to each of its other enabled pages in turn, checks the window again on each, and puts
 * the first page back. CheckShown picks a fit test by widget class; every fit test measures
 * against the clipped rectangle from VisibleRect, and each entry is named through NameOf. The
 * `turned` set is shared through the recursion, so each notebook is turned only once and its tab
 * bar is no longer measured afterwards. OpeningFaults runs apart from this and reuses VisibleRect,
 * NameOf, InStatusBar and Settle.
 */
#include "tests/support/layoutcheck.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>
#include <climits>
#include <functional>

namespace {

// The part of w that is not clipped by its parents up to the window, in w's
// own coordinates. What a scroll area clips can be scrolled to, so it counts.
QRect VisibleRect(QWidget* w, QWidget* window) {
    // r is w's rectangle in window coordinates, and each clipping ancestor is intersected with it
    // in the same coordinates. Example: a 300-wide label at x 0 in an 80-wide frame at x 0 keeps a
    // width of 80.
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        // A parent that is a scroll area's viewport is not intersected, because its content can be
        // scrolled into view; the ancestors above it still clip.
        auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
        const bool viewport = area && area->viewport() == p;
        if (!viewport) {
            // The window is the origin of these coordinates, so its own rectangle starts at 0,0.
            const QPoint at = p == window ? QPoint(0, 0) : p->mapTo(window, QPoint(0, 0));
            r &= QRect(at, p->size());
        }
        // Stopping at the window keeps widgets above it out of the clipping, even when it is not
        // top-level.
        if (p == window) break;
    }
    // Moved back into w's own coordinates, so it can be intersected with contentsRect and style
    // sub-element rectangles.
    return r.translated(-w->mapTo(window, QPoint(0, 0)));
}

// The room of `inside` (widget coordinates) that shows on the screen.
int Room(const QRect& inside, const QRect& visible) { return (inside & visible).width(); }

// By default '&' marks a shortcut and adds no width; headers and cells pass 0, so the ampersand is
// measured as shown.
int TextWidth(const QFont& font, const QString& text, int flags = Qt::TextShowMnemonic) {
    return QFontMetrics(font).size(flags, text).width();
}

// The widget's object name; a part of a composite control (a name that
// occurs more than once in the window) or an unnamed widget is named after
// its nearest named parent as well.
QString NameOf(QWidget* w, QWidget* window) {
    const QString name = w->objectName();
    // A name that is unique in the window stands alone. Two DescriptionPanel labels under
    // CallClient and CallContact become "CallClient.DescriptionPanel" and
    // "CallContact.DescriptionPanel".
    if (!name.isEmpty() && window->findChildren<QWidget*>(name).size() == 1) return name;
    const QString own = name.isEmpty() ? QLatin1String(w->metaObject()->className()) : name;
    // The nearest named ancestor below the window is used; without one, the bare name or class
    // name is returned.
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (!p->objectName().isEmpty()) return p->objectName() + QLatin1Char('.') + own;
    return own;
}

QString Caption(const QString& text) {
    // Newlines become spaces, so each entry stays on one line.
    QString t = text;
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

bool InStatusBar(QWidget* w) {
    // Any ancestor counts, not only the direct parent.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QStatusBar*>(p)) return true;
    return false;
}

bool LabelFits(QLabel* label, const QRect& visible) {
    const QString text = label->text();
    // A negative indent makes QLabel use half the width of 'x' when it has a frame, else none; the
    // same rule is applied here.
    const int indent = label->indent() >= 0      ? label->indent()
                       : label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(u'x') / 2
                                                 : 0;
    // Margin and indent come off both sides, and only the margin comes off the top and bottom.
    const QRect inside = label->contentsRect().adjusted(
        label->margin() + indent, label->margin(), -label->margin() - indent, -label->margin());
    const int room = Room(inside, visible);
    // AutoText counts as rich only when Qt::mightBeRichText says so.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        // A zero document margin leaves the width of the laid-out text alone.
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (!label->wordWrap()) return doc.idealWidth() <= room;
        // With the width fixed to the room, an ideal width still above it means a word longer than
        // the line; the wrapped height must also fit.
        doc.setTextWidth(room);
        return doc.idealWidth() <= room && doc.size().height() <= inside.height();
    }
    // '&' is read as a shortcut only when the label has a buddy; otherwise it is shown and
    // measured.
    const int flags = label->buddy() ? Qt::TextShowMnemonic : 0;
    if (!label->wordWrap()) return TextWidth(label->font(), text, flags) <= room;
    // An unbounded height lets the wrapped text take the height it needs. For lbWrappedCut in the
    // test, that height exceeds its 16 pixels.
    const QRect wrapped = label->fontMetrics().boundingRect(
        QRect(0, 0, room, INT_MAX), flags | Qt::TextWordWrap | Qt::AlignLeft, text);
    return wrapped.width() <= room && wrapped.height() <= inside.height();
}

bool CheckOrRadioFits(QAbstractButton* b, QStyle::SubElement contents, const QRect& visible) {
    // The option is filled as the button fills it, so the style returns the same contents
    // rectangle.
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    int room = Room(b->style()->subElementRect(contents, &opt, b), visible);
    // The icon and a 4-pixel gap come off the text's room.
    if (!b->icon().isNull()) room -= b->iconSize().width() + 4;
    return TextWidth(b->font(), b->text()) <= room;
}

bool PushButtonFits(QPushButton* b, const QRect& visible) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    // These features change the margins some styles give a button.
    if (b->isFlat()) opt.features |= QStyleOptionButton::Flat;
    if (b->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
    if (b->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    if (b->menu()) opt.features |= QStyleOptionButton::HasMenu;
    int room = Room(b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b), visible);
    if (!b->icon().isNull()) room -= b->iconSize().width() + 4;
    // A button with a menu also loses the width of the style's menu indicator.
    if (b->menu()) room -= b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, b);
    return TextWidth(b->font(), b->text()) <= room;
}

bool ToolButtonFits(QToolButton* b, const QRect& visible) {
    // An icon-only tool button with an icon shows no text, so it fits; any other must show its
    // whole size hint.
    if (b->toolButtonStyle() == Qt::ToolButtonIconOnly && !b->icon().isNull()) return true;
    return b->sizeHint().width() <= visible.width();
}

bool GroupTitleFits(QGroupBox* box, const QRect& visible) {
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    // The option mirrors what the box paints, so the label rectangle matches the painted title.
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = box->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat()) opt.features |= QStyleOptionFrame::Flat;
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
    // The style sizes the title's rectangle for its text; it must show whole.
    return visible.contains(label);
}

void CheckTabs(QTabBar* bar, const QRect& visible, const QString& owner, QStringList& cuts) {
    // The style's horizontal padding per tab is added to each tab's text width.
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i) || bar->tabText(i).isEmpty()) continue;
        int needed = TextWidth(bar->font(), bar->tabText(i)) + space;
        if (!bar->tabIcon(i).isNull()) needed += bar->iconSize().width() + 4;
        const QRect tab = bar->tabRect(i);
        // A tab is cut when it is narrower than its text needs, or not wholly on screen, as the
        // test's long tab in a 200-wide notebook is.
        if (tab.width() < needed || !visible.contains(tab)) cuts << owner + bar->tabText(i);
    }
}

void CheckHeader(QHeaderView* header, const QString& owner, QStringList& cuts) {
    QAbstractItemModel* model = header->model();
    // Only horizontal headers with a model are checked; vertical headers are ignored.
    if (!model || header->orientation() != Qt::Horizontal) return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
        // Hidden and zero-width sections show nothing.
        if (header->isSectionHidden(section) || header->sectionSize(section) == 0) continue;
        const QString text = model->headerData(section, Qt::Horizontal).toString();
        if (text.isEmpty()) continue;
        const QVariant font = model->headerData(section, Qt::Horizontal, Qt::FontRole);
        // The section's FontRole font is used when the model gives one, else the header's font.
        const QFont f = font.isValid() ? font.value<QFont>() : header->font();
        if (header->sectionSize(section) < TextWidth(f, text, 0) + 2 * margin)
            cuts << owner + Caption(text);
    }
}

// The cells of a table the window fills itself (not a grid of rows read from
// a table, whose columns may cut long values); a stretched last column may
// cut them too.
void CheckCells(QTableWidget* table, const QString& owner, QStringList& cuts) {
    QHeaderView* header = table->horizontalHeader();
    // Each cell's text is given the focus frame's horizontal margin plus one pixel on each side.
    const int margin =
        2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    for (int column = 0; column < table->columnCount(); ++column) {
        if (table->isColumnHidden(column) || table->columnWidth(column) == 0) continue;
        // The stretched last column is skipped; the test's 200 'x' cell there is not reported.
        if (header->stretchLastSection() && header->visualIndex(column) == header->count() - 1)
            continue;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem* item = table->item(row, column);
            if (!item || item->text().isEmpty()) continue;
            const QVariant font = item->data(Qt::FontRole);
            const QFont f = font.isValid() ? font.value<QFont>() : table->font();
            if (table->columnWidth(column) < TextWidth(f, item->text(), 0) + margin)
                cuts << owner + Caption(item->text());
        }
    }
}

// The captions of the widgets now shown in the window. The tabs of a notebook
// count as the window opens them: once a notebook has turned to another page
// it may have scrolled its tabs.
void CheckShown(QWidget* window, const QString& windowName, QStringList& cuts,
                const QSet<QTabWidget*>& turned) {
    const QString prefix = windowName + QLatin1Char('/');
    // All descendants are found, including those on other notebook pages; hidden ones are left
    // until CheckPages shows their page.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Qt's own parts of a control (a notebook's tab bar aside) show no
        // caption of the window's.
        if (!w->isVisible() ||
            (w->objectName().startsWith(QLatin1String("qt_")) && !qobject_cast<QTabBar*>(w)))
            continue;
        const QRect visible = VisibleRect(w, window);
        const QString owner = prefix + NameOf(w, window) + QStringLiteral(": ");
        // Empty labels, labels in a status bar and labels that ignore their width are skipped.
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty() || InStatusBar(label) ||
                label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
                continue;
            if (!LabelFits(label, visible)) cuts << owner + Caption(label->text());
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            if (!check->text().isEmpty() &&
                !CheckOrRadioFits(check, QStyle::SE_CheckBoxContents, visible))
                cuts << owner + Caption(check->text());
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            if (!radio->text().isEmpty() &&
                !CheckOrRadioFits(radio, QStyle::SE_RadioButtonContents, visible))
                cuts << owner + Caption(radio->text());
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            if (!push->text().isEmpty() && !PushButtonFits(push, visible))
                cuts << owner + Caption(push->text());
        } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
            if (!tool->text().isEmpty() && !ToolButtonFits(tool, visible))
                cuts << owner + Caption(tool->text());
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (!box->title().isEmpty() && !GroupTitleFits(box, visible))
                cuts << owner + Caption(box->title());
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            // A notebook's tab bar is named after the notebook and skipped once the notebook has
            // been turned, because it may have scrolled its tabs.
            auto* notebook = qobject_cast<QTabWidget*>(bar->parentWidget());
            if (notebook && turned.contains(notebook)) continue;
            QWidget* named = notebook ? static_cast<QWidget*>(notebook) : w;
            CheckTabs(bar, visible, prefix + NameOf(named, window) + QStringLiteral(": "), cuts);
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            // A header is named after its view, so the test's header cuts read "ResGrid".
            QWidget* named = header->parentWidget() ? header->parentWidget() : w;
            CheckHeader(header, prefix + NameOf(named, window) + QStringLiteral(": "), cuts);
        } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
            CheckCells(table, owner, cuts);
        }
    }
}

// Posted events, then what they start at once (a header spreads its
// stretched sections on a zero timer).
void Settle() {
    // Three rounds let a zero timer started in one round run in the next.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Checks the window, then each other page of each notebook in turn (pages of
// notebooks on those pages too), putting the first pages back.
void CheckPages(QWidget* window, const QString& windowName, QStringList& cuts,
                QSet<QTabWidget*>& turned) {
    CheckShown(window, windowName, cuts, turned);
    // The list covers notebooks on every page; those on hidden pages are reached when a recursive
    // call runs on their shown page.
    for (QTabWidget* notebook : window->findChildren<QTabWidget*>()) {
        if (!notebook->isVisible() || turned.contains(notebook)) continue;
        // The notebook is inserted before turning, so recursive calls skip it and its tab bar.
        turned.insert(notebook);
        const int first = notebook->currentIndex();
        for (int i = 0; i < notebook->count(); ++i) {
            // The current page was already checked, and hidden or disabled tabs are never turned
            // to.
            if (i == first || !notebook->isTabVisible(i) || !notebook->isTabEnabled(i)) continue;
            notebook->setCurrentIndex(i);
            Settle();
            // The whole window is checked again, so captions outside the notebook repeat once per
            // page.
            CheckPages(window, windowName, cuts, turned);
        }
        // The first page is restored; the test expects index 0 afterwards.
        notebook->setCurrentIndex(first);
        Settle();
    }
}

}  // namespace

QStringList CutCaptions(QWidget* window, const QString& windowName) {
    Settle();
    QStringList cuts;
    QSet<QTabWidget*> turned;
    CheckPages(window, windowName, cuts, turned);
    // Duplicates come from checking the same widgets again on each turned page.
    cuts.removeDuplicates();
    return cuts;
}

namespace {

bool IsPlainContainer(const QWidget* w) {
    // Exact class names are compared, so a subclass of these containers is treated as a compound
    // control.
    const QByteArray cls = w->metaObject()->className();
    return cls == "QWidget" || cls == "QFrame" || cls == "QGroupBox" || cls == "QTabWidget" ||
           cls == "QStackedWidget" || cls == "QScrollArea" || cls == "QSplitter";
}

// A named, shown control of the window's own (not a part of Qt's).
bool IsOwnControl(const QWidget* w) {
    return w->isVisible() && !w->objectName().isEmpty() &&
           !w->objectName().startsWith(QLatin1String("qt_"));
}

}  // namespace

QStringList OpeningFaults(QWidget* window, const QString& windowName, QSize formSize, QSize room) {
    Settle();
    QStringList faults;
    // Each axis is bounded separately. A 300 x 200 form in 200 x 100 of room asks for only 200 x
    // 100.
    const QSize least = formSize.boundedTo(room);
    if (window->width() < least.width() || window->height() < least.height())
        faults << QStringLiteral("%1: opens at %2 x %3, its form is %4 x %5")
                      .arg(windowName)
                      .arg(window->width())
                      .arg(window->height())
                      .arg(formSize.width())
                      .arg(formSize.height());
    const QString prefix = windowName + QLatin1Char('/');
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Only named, shown controls count, and status bar parts are skipped.
        if (!IsOwnControl(w) || InStatusBar(w)) continue;
        // Only what the window lays out itself: not the parts of a compound control.
        QWidget* parent = w->parentWidget();
        // Controls whose parent is a compound control are skipped; a parent named with "qt_" still
        // counts as a holder.
        if (parent != window && !IsPlainContainer(parent) &&
            !parent->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // Any clipping by an ancestor or the window makes the visible rectangle differ from the
        // full one.
        if (VisibleRect(w, window) != w->rect())
            faults << prefix + NameOf(w, window) + QStringLiteral(": outside the window");
        for (QWidget* other :
             parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Comparing pointers checks each pair of siblings once.
            if (!std::less<QWidget*>()(w, other) || !IsOwnControl(other)) continue;
            // Containers are skipped, because they overlap what they hold.
            if (IsPlainContainer(w) || IsPlainContainer(other)) continue;
            const QRect both = w->geometry() & other->geometry();
            // Touching or an overlap of 2 pixels is allowed. btOK at 10,10 80x24 and an edit at
            // 50,20 80x24 overlap 40 x 14, which is reported.
            if (both.width() > 2 && both.height() > 2)
                faults << prefix + NameOf(w, window) + QStringLiteral(" overlaps ") +
                              NameOf(other, window);
        }
    }
    faults.removeDuplicates();
    return faults;
}
