// The verify window opened from quenadmin's menu and driven with keys and
// the mouse on both kinds of database: its boxes, the table flags, a run on
// a damaged table into the progress window and back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "admin/shell/widgets/progresswindow.h"
#include "admin/verify/widgets/dataverify.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/admin/adminsession.h"
#include "tests/admin/upsizewindow.h"
#include "tests/admin/verify_fixture.h"
#include "tests/support/itemtexts.h"
#include "tests/support/layoutcheck.h"
#include "tests/support/screenshot.h"
#include "tests/support/userinput.h"

namespace {

using quenadmin::Tfrmprogress;

// Looks through the top-level widgets for a verify window that is visible, and returns null when
// there is none, as after Button4 closes it at the end of the test.
Tdataverify* ShownVerifyWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Tdataverify*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Collects the first column's text of each grid row, in row order. The test uses it both to check
// which tables are listed and to find the row whose flag list it picks from. Every row is assumed
// to have an item in column 0.
QStringList GridCodes(QTableWidget* grid) {
    QStringList codes;
    for (int r = 0; r < grid->rowCount(); ++r) codes << grid->item(r, 0)->text();
    return codes;
}

// A click on the box's square, as a user ticks it.
void Tick(QCheckBox* box) { ClickOn(box, QPoint(8, box->height() / 2)); }

// The only parameter is the backend. The test builds its own session, so the fixture holds no
// state.
class VerifyWindow : public ::testing::TestWithParam<Backend> {};

TEST_P(VerifyWindow, OpensFromTheMenuAndRunsIntoTheProgressWindow) {
    AdminSession s(GetParam());
    // The damaged table and its dictionary entries are written before logging in, so the grid
    // already lists QXVTEST when the window opens.
    MakeDamagedTable(s.Db());
    auto main = s.LogIn("ADMIN", s.Area().AdminPassword());
    // This is made before the menu is used, so every message box from here on is answered and its
    // text recorded. The count checked after the run relies on that.
    ui::ScriptedAnswerer answers;

    ChooseMenuItem(main.get(), "VerifyDatabase1");
    Tdataverify* w = ShownVerifyWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), w);
    EXPECT_EQ(w->windowTitle(), "Quenrix! Database Verify");
    EXPECT_TRUE(w->cbFixProblems->isChecked());
    EXPECT_FALSE(w->VerifyMandFields->isChecked());
    EXPECT_FALSE(w->VerifyRefInteg->isChecked());
    EXPECT_TRUE(w->cbFixOption0->isChecked());
    EXPECT_EQ(w->cblogfile->text(), "");
    EXPECT_EQ(w->RxDBGrid1->horizontalHeaderItem(2)->text(), "Verify");
    const QStringList codes = GridCodes(w->RxDBGrid1);
    EXPECT_FALSE(codes.contains("QXDDTABL"));
    EXPECT_FALSE(codes.contains("QXDDFLDS"));
    EXPECT_TRUE(codes.contains("QXVTEST"));
    EXPECT_EQ(CutCaptions(w, "Tdataverify").join('\n').toStdString(), "");
    SaveScreenshot(w, "dataverify_window");

    // Unticking the definition check hides the fix group; no check at all
    // is refused.
    Tick(w->cbFixProblems);
    EXPECT_TRUE(w->GroupBox1->isHidden());
    ClickOn(w->Button1);
    EXPECT_EQ(answers.Texts(),
              QStringList{"No action to perform!\nSelect either Verify Mandatory Fields, Verify "
                          "Referential Integrity or Verify Data Dictionary Definition"});
    EXPECT_TRUE(w->isVisible());
    Tick(w->cbFixProblems);
    EXPECT_FALSE(w->GroupBox1->isHidden());

    // Flags: all off, then the damaged table on with its pick list.
    ClickOn(w->Button3);
    // After Button3, no dictionary table is left without the Y flag. After Button2, none keeps it,
    // so only QXVTEST is flagged once its list is set below.
    EXPECT_EQ(SelectValue(s.Db(), "select count(*) from qxddtabl where uppop <> 'Y'").toInt(), 0);
    ClickOn(w->Button2);
    EXPECT_EQ(SelectValue(s.Db(), "select count(*) from qxddtabl where uppop = 'Y'").toInt(), 0);
    // The flag's pick list is the cell widget in column 2, the "Verify" column, of QXVTEST's row.
    // That row is found by its code rather than by a fixed index.
    auto* flag = qobject_cast<QComboBox*>(
        w->RxDBGrid1->cellWidget(int(GridCodes(w->RxDBGrid1).indexOf("QXVTEST")), 2));
    ASSERT_NE(flag, nullptr);
    // Choosing Y is read back straight from qxddtabl, with no save step in between.
    ChooseWithKeys(flag, "Y");
    EXPECT_EQ(SelectValue(s.Db(), "select uppop from qxddtabl where code = 'QXVTEST'").toString(),
              "Y");

    QTemporaryDir dir;
    Tick(w->VerifyMandFields);
    Tick(w->VerifyRefInteg);
    ClearAndType(w->cblogfile, dir.filePath("verify.log"));
    // The row checks are ticked and the definition check is still on, so the findings expected are
    // the definition list followed by the row list.
    ClickOn(w->Button1);

    // After the run the verify window is hidden and the main window's progress window is shown,
    // with ReturnForm pointing back at the verify window.
    Tfrmprogress* p = main->frmprogress();
    EXPECT_TRUE(w->isHidden());
    ASSERT_TRUE(p->isVisible());
    EXPECT_EQ(p->ReturnForm, w);
    EXPECT_EQ(p->GroupBox1->title(), " Checking Tables on Target Database");
    EXPECT_EQ(p->lbCurStruTable->text(), "Complete");
    EXPECT_EQ(p->ProgressBar1->value(), p->ProgressBar1->maximum());
    EXPECT_EQ(ItemTexts(p->errorlist), kDefinitionFindings + kRowFindings);
    // A single recorded text means the run itself raised no message box.
    EXPECT_EQ(answers.Texts().size(), 1);  // only the refusal above
    QFile log(dir.filePath("verify.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Only the last row finding is looked for in the log file, read as UTF-8.
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(kRowFindings.last()));
    SaveScreenshot(p, "dataverify_progress");

    // The progress window's OK brings the verify window back.
    ClickOn(p->btnOK);
    EXPECT_TRUE(w->isVisible());
    // Button4 closes the window, so no visible verify window is left.
    ClickOn(w->Button4);
    EXPECT_EQ(ShownVerifyWindow(), nullptr);
}

// Each instance is named after its backend through NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, VerifyWindow,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
