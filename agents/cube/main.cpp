// quencube: builds the analysis cube of the calls once, saves it to the
// settings row's cube file and ends. Started with the data area, user and
// password on its command line it runs unattended; where no display is
// available it runs without one.
#include <QApplication>

#include "agents/cube/mainscreen.h"
#include "agents/shell/agentmain.h"
#include "agents/shell/agentwindow.h"

int main(int argc, char** argv) {
    const TAgentIdentity identity{QStringLiteral("quencube"),
                                  QStringLiteral("Quenrix! Cube Builder"), QString(), QString()};
    return RunAgentProgram(argc, argv, identity, [](const QStringList& arguments) {
        quencube::Tmainscreen w;
        w.Arguments = arguments;
        QObject::connect(&w, &quencube::Tmainscreen::Finished, qApp,
                         [](int code) { QCoreApplication::exit(code); });
        w.show();
        return QApplication::exec();
    });
}
