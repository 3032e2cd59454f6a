/*
 * Opens help from the F1 key. InstallHelpKey stores the owner's context in its property. It also
 * creates a filter parented to the owner, which watches key presses for the whole application. On
 * unmodified F1 in the owner's window, the filter asks HelpContextOf for the focused widget's
 * nearest context and passes it to ShowHelp.
 */
#include "framework/help/widgets/helpkey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

#include "framework/help/widgets/helpwindow.h"

namespace {

// Watches the keys of the whole program for F1 pressed in the owner's window.
class THelpKey : public QObject {
public:
    explicit THelpKey(QWidget* owner) : QObject(owner), owner_(owner) {
        setObjectName(QStringLiteral("HelpKey"));
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift+F1, Ctrl+F1 and other combinations pass through untouched.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        // The help window has its own window flag, so F1 inside it is not handled here.
        if (!w || w->window() != owner_) return false;
        const int context = HelpContextOf(w);
        // A value of 0 means no widget up the chain set a context, so the owner's context is used.
        // Returning true consumes the key.
        ShowHelp(owner_, context ? context : HelpContextOf(owner_));
        return true;
    }

private:
    QWidget* owner_;
};

}  // namespace

int HelpContextOf(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        const int context = w->property(kHelpContextProperty).toInt();
        // A missing, non-numeric or non-positive property reads as 0 and is skipped.
        if (context > 0) return context;
    }
    return 0;
}

void InstallHelpKey(QWidget* owner, int context) {
    owner->setProperty(kHelpContextProperty, context);
    new THelpKey(owner);
}
