// quenadmin: the database administration program.
#include "admin/shell/widgets/mainscreen.h"
#include "framework/app/widgets/guardedapplication.h"
#include "framework/login/commandline.h"

int main(int argc, char** argv) {
    TGuardedApplication app(argc, argv);
    // The login arguments of the command line go to the main window, whose first show passes them
    // on to the login.
    const QStringList arguments = TakeLoginArguments(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quenadmin"));
    quenadmin::Tmainscreen w;
    w.Arguments = arguments;
    w.show();
    return app.exec();
}
