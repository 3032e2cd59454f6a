// quenrix: the help-desk client.
#include <QApplication>

#include "client/main/mainscreen.h"
#include "client/main/singleinstance.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenrix!"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quenrix!"));
    TSingleInstance instance;
    if (!instance.IsFirst()) {
        instance.ActivateOther();
        return 0;
    }
    TMainScreen w;
    QObject::connect(&instance, &TSingleInstance::Activate, &w, [&w] {
        if (w.isMinimized()) w.showNormal();
        w.raise();
        w.activateWindow();
    });
    w.showMaximized();
    return app.exec();
}
