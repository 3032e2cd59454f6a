// quenmail: the e-mail agent. Started with the data area, user and password
// on its command line it runs unattended; where no display is available it
// runs without a window.
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "agents/mail/mainscreen.h"

int main(int argc, char** argv) {
    // The command line as given, before the toolkit takes any options out.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // The password is not left readable in the process list.
    if (argc == 4) std::memset(argv[3], 0, std::strlen(argv[3]));

    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") &&
                           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (noDisplay) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
