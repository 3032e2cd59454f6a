// The Qt input plugin behind tests/support/windowdriver.h: loaded into a
// program started by a test (QT_QPA_GENERIC_PLUGINS), it does the steps of
// the file named by QX_WINDOW_DRIVER_STEPS one after the other, each as soon
// as its control is shown and enabled, with the keys and mouse clicks of
// Qt Test. It only acts on the program's windows; the program is unchanged.
//
// A step per line, a verb and a control's objectName:
//   menu VerifyDatabase1        chooses the menu item
//   tick cbFixNow               clicks the check box's square
//   type cblogfile /tmp/x.log   types the text into the line edit
//   click Button1               clicks the button
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

class TWindowDriver : public QObject {
public:
    explicit TWindowDriver(const QString& stepsFile) {
        QFile f(stepsFile);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty()) steps_ << QString::fromUtf8(line.trimmed());
        connect(&poll_, &QTimer::timeout, this, &TWindowDriver::Poll);
        poll_.start(50);
    }

private:
    template <typename T>
    static T* Find(const QString& name) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == name)
                if (auto* found = qobject_cast<T*>(top)) return found;
            if (auto* found = top->findChild<T*>(name)) return found;
        }
        return nullptr;
    }
    // A control a user can reach: shown, enabled and in the window that
    // takes input.
    static bool Reachable(QWidget* w) {
        if (!w || !w->isVisible() || !w->isEnabled()) return false;
        QWidget* modal = QApplication::activeModalWidget();
        return !modal || modal == w->window();
    }
    static void Say(const QString& text) {
        std::fprintf(stderr, "windowdriver: %s\n", qPrintable(text));
        std::fflush(stderr);
    }

    // Said before the step is done, as the step may not return (a long run).
    static void Doing(const QString& verb, const QString& name) {
        Say(QStringLiteral("does ") + verb + ' ' + name);
    }

    void Poll() {
        if (busy_ || next_ >= steps_.size()) return;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (box != lastBox_) Say(QStringLiteral("a box shows: ") + box->text());
            lastBox_ = box;
        }
        const QString step = steps_[next_];
        const QString verb = step.section(' ', 0, 0);
        const QString name = step.section(' ', 1, 1);
        const QString text = step.section(' ', 2);
        busy_ = true;  // a step may run the event loop (a run, a modal window)
        if (Do(verb, name, text)) ++next_;
        busy_ = false;
    }

    bool Do(const QString& verb, const QString& name, const QString& text) {
        if (verb == QLatin1String("menu")) {
            auto* item = Find<QAction>(name);
            QMenu* menu = nullptr;
            if (item)
                for (QObject* shownIn : item->associatedObjects())
                    if (!menu) menu = qobject_cast<QMenu*>(shownIn);
            if (!item || !menu || !item->isEnabled() || QApplication::activeModalWidget())
                return false;
            QWidget* owner = menu->parentWidget() ? menu->parentWidget()->window() : nullptr;
            if (!owner || !owner->isVisible()) return false;
            Doing(verb, name);
            menu->popup(owner->mapToGlobal(QPoint(0, 0)));
            menu->setActiveAction(item);
            QTest::keyClick(menu, Qt::Key_Return);
            menu->hide();
            return true;
        }
        if (verb == QLatin1String("tick") || verb == QLatin1String("click")) {
            auto* button = Find<QAbstractButton>(name);
            if (!Reachable(button)) return false;
            Doing(verb, name);
            const QPoint at =
                verb == QLatin1String("tick") ? QPoint(8, button->height() / 2) : QPoint();
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
            return true;
        }
        if (verb == QLatin1String("type")) {
            auto* edit = Find<QLineEdit>(name);
            if (!Reachable(edit)) return false;
            Doing(verb, name);
            edit->setFocus();
            QTest::keyClicks(edit, text);
            return true;
        }
        Say(QStringLiteral("unknown step ") + verb);
        next_ = steps_.size();
        return false;
    }

    QStringList steps_;
    int next_ = 0;
    bool busy_ = false;
    QMessageBox* lastBox_ = nullptr;
    QTimer poll_;
};

}  // namespace

class TWindowDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "windowdriver.json")
public:
    QObject* create(const QString& key, const QString&) override {
        if (key.compare(QLatin1String("qxwindowdriver"), Qt::CaseInsensitive) != 0) return nullptr;
        return new TWindowDriver(qEnvironmentVariable("QX_WINDOW_DRIVER_STEPS"));
    }
};

#include "windowdriverplugin.moc"
