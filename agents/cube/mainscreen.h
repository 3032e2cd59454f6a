// Tmainscreen: quencube's window, "Quenrix! Cube Builder": a turning die
// above "Rebuilding Data Cube....please wait". When it is first shown it
// logs in through the shared login window (from the command line: data
// area, user, password); a refused login closes it and ends the program.
// Then Timer1 builds the cube once (cubebuildrun.h) and the window closes,
// which ends the program with exit code 0. A failed build shows its line in
// place of the "please wait" text; a run logged in from the command line
// then ends with exit code 1, one logged in by hand stays open until it is
// closed. Nothing is ever asked in a box.
//
//   Tmainscreen w;
//   w.Arguments = {"Main", "ADMIN", password};
//   w.show();                        // logs in, then Timer1 builds
//   return app.exec();               // w.ExitCode() on the way out
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <memory>

#include "framework/app/clock.h"
#include "framework/login/loginstate.h"
#include "framework/login/widgets/datamodulehost.h"

class QLabel;
class QTimer;
class TDieAnimation;

namespace quencube {

class TData;

class Tmainscreen : public QMainWindow, public TDataModuleHost {
    Q_OBJECT
public:
    static constexpr int kTimerMs = 100;

    explicit Tmainscreen(QWidget* parent = nullptr);
    ~Tmainscreen() override;

    // Where the login reads its data areas and arguments (by default the
    // program's own), and a connection string in place of the data source.
    QString DataAreaFile;
    QStringList Arguments;
    TClock Clock;

    // The login, on the first show only.
    void FormShow();
    // Once: the build, then the end.
    void Timer1Timer();
    // The exit code of the program when the window has closed: 0 after a
    // saved build, 1 otherwise.
    int ExitCode() const { return exitCode_; }
    TData* Data() const { return data_.get(); }

    TDieAnimation* Animate1;
    QLabel* Label1;
    QTimer* Timer1;

    // TLoginHost
    TLoginState& LoginState() override { return state_; }

Q_SIGNALS:
    void Finished(int exitCode);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Finish(int exitCode);
    QString DataAreaFolder() const;

    TLoginState state_;
    std::unique_ptr<TData> data_;
    QString usedDataAreaFile_;
    bool fromCommandLine_ = false;
    int exitCode_ = 1;
};

}  // namespace quencube
