/*
 * Starts an agent program: it picks the offscreen platform when no display is set, builds the
 * guarded application, takes the login arguments from the command line, names the application and
 * keeps it running when its last window closes, then hands the arguments to a run function whose
 * result is the exit code. RunAgent is that run for an agent that is one TAgentWindow: it makes
 * the window, gives it the arguments, runs FormCreate and then the event loop.
 */
#include "agents/shell/agentmain.h"

#include <QStringList>
#include <cstdio>

#include "agents/shell/agentwindow.h"
#include "framework/app/widgets/guardedapplication.h"
#include "framework/login/commandline.h"

bool UseOffscreenWithoutDisplay() {
    // A QT_QPA_PLATFORM already set counts as a choice made, so it is never overridden.
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") &&
                           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (noDisplay) qputenv("QT_QPA_PLATFORM", "offscreen");
    return noDisplay;
}

int RunAgentProgram(int argc, char** argv, const TAgentIdentity& identity,
                    const std::function<int(const QStringList& arguments)>& run) {
    UseOffscreenWithoutDisplay();
    TGuardedApplication app(argc, argv);
    const QStringList arguments = TakeLoginArguments(argc, argv);
    QApplication::setApplicationName(identity.title);
    QApplication::setApplicationDisplayName(identity.title);
    // The window hides into the tray, so closing it must not end the program; it ends through
    // QApplication::quit.
    QApplication::setQuitOnLastWindowClosed(false);
    // Headless there is no login window to ask in, so exactly data area, user and password are
    // needed; two arguments, say, print the usage line and give exit code 2.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && arguments.size() != 3) {
        const QByteArray program = identity.program.toLocal8Bit();
        std::fprintf(stderr,
                     "%s: without a display, start it as: %s <data area> <user> <password>\n",
                     program.constData(), program.constData());
        return 2;
    }
    return run(arguments);
}

int RunAgent(int argc, char** argv, const TAgentIdentity& identity,
             const std::function<std::unique_ptr<TAgentWindow>()>& makeWindow) {
    return RunAgentProgram(argc, argv, identity, [&](const QStringList& arguments) {
        std::unique_ptr<TAgentWindow> w = makeWindow();
        // An empty list keeps whatever arguments makeWindow gave the window.
        if (arguments.size() > 0) w->Arguments = arguments;
        if (!w->FormCreate()) return 1;
        return QApplication::exec();
    });
}
