// How long a saved screen layout takes to apply: the call window opened as a
// user opens it, without a layout file and with one in which every control
// is moved, on a desktop database. The goal: with the layout, at most 1.2
// times the window's own creation. Each side is timed in ten rounds, taken
// in turns (median, min, max).
//
//   bench_designer_bench
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>

#include "bench/besttime.h"
#include "bench/rounds.h"
#include "client/calls/widgets/callentry.h"
#include "client/main/widgets/mainscreen.h"
#include "platform/designer/formlayout.h"
#include "platform/designer/widgets/designarea.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"

namespace {

constexpr int kRepeats = 10;

double OpenAndClose(TMainScreen& main) {
    return BestMillis(1, [&] {
        main.OpenCall(1);
        main.MdiArea()->closeAllSubWindows();
        DeleteClosedWindows();
    });
}

}  // namespace

int main(int argc, char** argv) {
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    TestApplication();
    ui::ScriptedAnswerer answers;
    TestDatabase::ConnectSqliteAsThePrograms();
    ClientSession session(Backend::Sqlite);
    ExecWith(session.Db(),
             "insert into qxcalls (callnumber, dateopen, stat, probdesc) values (1, :d, 'O', "
             "'Printer on fire')",
             {{"d", QDateTime(QDate(2026, 1, 5), QTime(9, 0))}});
    auto main = session.LogIn("ADMIN", session.Area().AdminPassword());
    const QString file = main->FormLayoutFile(QStringLiteral("CallEntry"));
    QFile::remove(file);
    OpenAndClose(*main);  // warm up

    // A layout with every control of the window moved by a grid step.
    main->OpenCall(1);
    auto* call = LatestWindow<TCallEntry>(main->MdiArea());
    MakeAbsolute(call);
    TFormLayout layout = CaptureLayout(call, call);
    for (TDesignedControl& c : layout.Controls) c.Geometry.translate(8, 8);
    const int controls = int(layout.Controls.size());
    main->MdiArea()->closeAllSubWindows();
    DeleteClosedWindows();
    TRounds plain, designed;
    for (int r = 0; r < kRepeats; ++r) {
        QFile::remove(file);
        plain.Add(OpenAndClose(*main));
        WriteFormLayout(file, layout);
        designed.Add(OpenAndClose(*main));
    }

    std::printf("call window, %d controls, %d rounds\n", controls, kRepeats);
    PrintRatio("  created with its layout beside without one", designed, plain, 1.2, "ms");
    std::printf("  questions or errors shown: %d\n", int(answers.Count()));
    main->OpenCall(1);
    call = LatestWindow<TCallEntry>(main->MdiArea());
    std::printf("  layout applied: %s\n",
                call && call->property("designApplied").toBool() ? "yes" : "NO");
    main->MdiArea()->closeAllSubWindows();
    DeleteClosedWindows();
    return 0;
}
