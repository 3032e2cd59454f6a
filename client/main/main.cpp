// quenrix: the help-desk client.
#include <QScreen>

#include "client/main/singleinstance.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/app/widgets/guardedapplication.h"
#include "framework/login/commandline.h"

int main(int argc, char** argv) {
    TGuardedApplication app(argc, argv);
    const QStringList arguments = TakeLoginArguments(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenrix!"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quenrix!"));
    TSingleInstance instance;
    if (!instance.IsFirst()) {
        instance.ActivateOther();
        return 0;
    }
    TMainScreen w;
    w.Arguments = arguments;
    QObject::connect(&instance, &TSingleInstance::Activate, &w, [&w] {
        if (w.isMinimized()) w.showNormal();
        w.raise();
        w.activateWindow();
    });
    // Without a window manager a maximised window keeps its size: start at the
    // screen's size so it fills the screen either way.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        w.resize(screen->availableGeometry().size());
    w.showMaximized();
    return app.exec();
}
