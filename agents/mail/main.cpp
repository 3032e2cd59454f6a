// quenmail: the e-mail agent. Started with the data area, user and password
// on its command line it runs unattended; where no display is available it
// runs without a window.
#include <QStringList>
#include <cstdio>

#include "agents/mail/mainscreen.h"
#include "framework/commandline.h"
#include "framework/guardedapplication.h"

int main(int argc, char** argv) {
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") &&
                           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (noDisplay) qputenv("QT_QPA_PLATFORM", "offscreen");
    TGuardedApplication app(argc, argv);
    const QStringList arguments = TakeLoginArguments(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenrix! Email Agent"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quenrix! Email Agent"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && arguments.size() != 3) {
        std::fprintf(
            stderr,
            "quenmail: without a display, start it as: quenmail <data area> <user> <password>\n");
        return 2;
    }
    quenmail::Tmainscreen w;
    if (arguments.size() > 0) w.Arguments = arguments;
    if (!w.FormCreate()) return 1;
    return app.exec();
}
