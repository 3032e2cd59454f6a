/*
 * Drives the progress window only through its TProgressReport side, in the order a run makes its
 * calls: BeginRun, then per table BeginTable, commands, row percents and errors, TableDone, and
 * finally FinishRun. The test checks what each call leaves in the captions, the two bars and the
 * two lists. It then checks that Escape leaves the window open while OK hides it and shows again
 * the window handed to ReturnTo. A second BeginRun must clear everything the first run left.
 */
#include "admin/shell/widgets/progresswindow.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "tests/support/itemtexts.h"
#include "tests/support/screenshot.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

namespace {

using quenadmin::Tfrmprogress;

TEST(ProgressWindow, ShowsARunAndReturnsToTheWindowItCameFrom) {
    TestApplication();
    // Given to ReturnTo, this window is hidden during the run and must be visible again after OK.
    QWidget origin;
    origin.setObjectName("Dataupsize");
    Tfrmprogress progress;
    EXPECT_EQ(progress.windowTitle(), "Quenrix! QUENADMIN Progress");
    // Without a close button, OK is the only way out.
    EXPECT_FALSE(progress.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(progress.GroupBox1->title(), " Creating Table Structures on Target Database ");
    EXPECT_EQ(progress.Label1->text(), "Current Table :");
    EXPECT_EQ(progress.Label2->text(), "Progress");
    EXPECT_EQ(progress.btnOK->text(), "OK");

    // The run's window hides itself while the run reports here.
    TProgressReport& report = progress;
    origin.show();
    report.ReturnTo(&origin);
    origin.hide();
    // 3 is the table count: ProgressBar1 takes it as its maximum and counts each TableDone, so two
    // tables leave it at 2 of 3.
    report.BeginRun(" Creating Table Structures on Target Database ", 3);
    EXPECT_TRUE(progress.isVisible());
    report.BeginTable("qxcalls");
    report.AddCommand("CREATE TABLE qxcalls (callnumber NUMERIC(10,0))");
    // ProgressBar3 takes the last percent, 55, not the sum.
    for (int percent : {10, 10, 55}) report.RowPercent(percent);
    EXPECT_EQ(progress.lbCurStruTable->text(), "qxcalls");
    EXPECT_EQ(progress.ProgressBar3->value(), 55);
    report.TableDone();
    report.BeginTable("qxactivt");
    EXPECT_EQ(progress.ProgressBar3->value(), 0);  // a new table starts its rows again
    report.RowPercent(100);
    report.AddError("ERROR : Field xyz does not exist on target table qxactivt");
    report.TableDone();
    report.FinishRun();
    EXPECT_EQ(progress.lbCurStruTable->text(), "Complete");
    EXPECT_EQ(progress.ProgressBar1->maximum(), 3);
    EXPECT_EQ(progress.ProgressBar1->value(), 2);
    // Errors and SQL commands go to separate lists, one item each.
    EXPECT_EQ(ItemTexts(progress.errorlist),
              QStringList{"ERROR : Field xyz does not exist on target table qxactivt"});
    EXPECT_EQ(ItemTexts(progress.SQLCommands),
              QStringList{"CREATE TABLE qxcalls (callnumber NUMERIC(10,0))"});
    EXPECT_FALSE(SaveScreenshot(&progress, "quenadmin_progress").isEmpty());

    // Only OK puts the window away.
    PressKey(&progress, Qt::Key_Escape);
    EXPECT_TRUE(progress.isVisible());
    ClickOn(progress.btnOK);
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(origin.isVisible());

    // The next run starts clean under its own caption.
    report.BeginRun(" Checking Tables on Target Database", 0);
    EXPECT_EQ(progress.GroupBox1->title(), " Checking Tables on Target Database");
    EXPECT_TRUE(progress.lbCurStruTable->text().isEmpty());
    EXPECT_EQ(progress.ProgressBar1->value(), 0);
    EXPECT_EQ(progress.ProgressBar3->value(), 0);
    EXPECT_EQ(progress.errorlist->count(), 0);
    EXPECT_EQ(progress.SQLCommands->count(), 0);
}

}  // namespace
