// quenadmin's windows at the size they open with: its main window, the SQL
// worksheet, the create/move window of each menu item and the progress
// window show every caption whole.
#include <gtest/gtest.h>

#include <QApplication>

#include "admin/shell/widgets/mainscreen.h"
#include "admin/shell/widgets/progresswindow.h"
#include "admin/shell/widgets/sqlworksheet.h"
#include "admin/upsize/widgets/dataupsize.h"
#include "platform/ui/messages.h"
#include "tests/admin/adminsession.h"
#include "tests/admin/upsizewindow.h"
#include "tests/support/layoutcheck.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/userinput.h"

namespace {

using quenadmin::Tfrmprogress;
using quenadmin::TfrmSQL;

// Each cut caption is added to `cuts` and checked once at the end, so one failure lists them all.
TEST(AdminWindowLayout, EveryWindowOpensWithItsCaptionsWhole) {
    AdminSession s(Backend::Sqlite);
    ui::ScriptedAnswerer answers(false);
    auto w = s.LogIn(QStringLiteral("ADMIN"), s.Area().AdminPassword());
    ASSERT_TRUE(w->LoginOK);
    QStringList cuts = CutCaptions(w.get(), QStringLiteral("Tmainscreen"));
    // The main window's opening size is checked against a 1024x768 screen.
    cuts << OpeningFaults(w.get(), QStringLiteral("Tmainscreen"), w->sizeHint(), QSize(1024, 768));

    // The sheet is modal, so the check runs inside it; Escape closes it so that ChooseMenuItem
    // returns.
    auto watch = WhenModalShows<TfrmSQL>([&](TfrmSQL* sheet) {
        cuts << CutCaptions(sheet, QStringLiteral("TfrmSQL"));
        SaveScreenshot(sheet, QStringLiteral("layout_TfrmSQL"));
        PressKey(sheet, Qt::Key_Escape);
    });
    ChooseMenuItem(w.get(), "SQLWorksheet1");
    EXPECT_EQ(watch.Shown(), 1);

    for (const char* item : {"CreateNewDatabase1", "DataMigrator1"}) {
        SCOPED_TRACE(item);
        ChooseMenuItem(w.get(), item);
        Tdataupsize* up = ShownUpsizeWindow();
        ASSERT_NE(up, nullptr);
        const QString name = QStringLiteral("Tdataupsize(%1)").arg(QLatin1String(item));
        cuts << CutCaptions(up, name);
        SaveScreenshot(up, QStringLiteral("layout_") + name);
        // The window is closed before the next menu item opens another.
        up->reject();
    }

    Tfrmprogress progress;
    progress.show();
    cuts << CutCaptions(&progress, QStringLiteral("Tfrmprogress"));
    // One line per fault in the failure message.
    EXPECT_EQ(cuts.join(u'\n').toStdString(), "");
}

}  // namespace
