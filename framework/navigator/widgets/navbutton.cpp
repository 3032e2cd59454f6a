/*
 * Builds one navigator tool button from its index alone: the object name, the picture-resource
 * property, a standard style icon and the default hint all derive from it, and the four stepping
 * buttons auto-repeat. The button never takes keyboard focus; instead the navigator sets a focus
 * mark, which paintEvent draws over the normal button face.
 */
#include "framework/navigator/widgets/navbutton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

QStyle::StandardPixmap Picture(TswEventButton index) {
    switch (index) {
        case snbFirst:
            return QStyle::SP_MediaSkipBackward;
        case snbPrior:
            return QStyle::SP_MediaSeekBackward;
        case snbPageUp:
            return QStyle::SP_ArrowUp;
        case snbPageDn:
            return QStyle::SP_ArrowDown;
        case snbNext:
            return QStyle::SP_MediaSeekForward;
        case snbLast:
            return QStyle::SP_MediaSkipForward;
        case snbInsert:
            return QStyle::SP_FileDialogNewFolder;
        case snbDelete:
            return QStyle::SP_TrashIcon;
        case snbEdit:
            return QStyle::SP_FileDialogDetailedView;
        case snbPost:
            return QStyle::SP_DialogApplyButton;
        case snbCancel:
            return QStyle::SP_DialogCancelButton;
        case snbRefresh:
            return QStyle::SP_BrowserReload;
        case snbSearch:
            return QStyle::SP_FileDialogContentsView;
    }
    // Reached only by a value outside the enumerators handled above.
    return QStyle::SP_CustomBase;
}

}  // namespace

TswNavButton::TswNavButton(TswEventButton index, QWidget* navigator)
    : QToolButton(navigator), index_(index) {
    setObjectName(ButtonFlagName(index));
    setProperty("resourceName", ButtonResourceName(index));
    setIcon(style()->standardIcon(Picture(index)));
    // Clicking leaves the keyboard focus with the navigator, which shows its focused button
    // through SetFocusMark instead.
    setFocusPolicy(Qt::NoFocus);
    setToolTip(DefaultButtonHint(index));
    if (index == snbPrior || index == snbPageUp || index == snbPageDn || index == snbNext) {
        setAutoRepeat(true);
        setAutoRepeatDelay(400);
        setAutoRepeatInterval(100);
    }
}

void TswNavButton::SetFocusMark(bool on) {
    // Repaints only when the mark actually changes.
    if (on == focusMark_) return;
    focusMark_ = on;
    update();
}

void TswNavButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    if (!focusMark_) return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    const int shift = isDown() ? 1 : 0;
    // The rectangle sits 3 pixels inside the button's edge and moves one pixel right and down
    // while the button is held down.
    option.rect = rect().adjusted(3, 3, -3, -3).translated(shift, shift);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}
