// TGuardedApplication: the application object of every program, and the one
// guard around all of its event handlers. An error that a timer, a command,
// a key or a close handler lets out is reported (ReportHandlerError: shown,
// or logged by an unattended program's sink) and the program goes on.
//
//   int main(int argc, char** argv) {
//       TGuardedApplication app(argc, argv);
//       ...
//       return app.exec();
//   }
#pragma once

#include <QApplication>

class TGuardedApplication : public QApplication {
public:
    TGuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
