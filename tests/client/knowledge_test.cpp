// The knowledge-base windows in the running client: standard problems with
// their links to resolutions, resolutions with their numbered steps, and the
// browser the call window opens, on real data areas of each kind.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include "client/calls/widgets/callentry.h"
#include "client/knowledge/widgets/resl_pop.h"
#include "client/knowledge/widgets/solver.h"
#include "client/knowledge/widgets/stdprb.h"
#include "client/knowledge/widgets/stdresl.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

// Lets GoogleTest print QString values as their text when an expectation on them fails.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Runs each test once per backend listed in the instantiation at the end of the file. SetUp
// replaces the call types and seeds resolutions, problems, one link and some steps on a fresh
// session, then logs in. Every test therefore starts from the same small knowledge base.
class KnowledgeBase : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        TestApplication();
        s_ = std::make_unique<ClientSession>(GetParam());
        // Minor types are cleared before the majors they name in maj_code, and both are cleared
        // before the rows below are seeded.
        Db().ExecSQL("delete from qxptminr");  // the delivered call types
        Db().ExecSQL("delete from qxptmajr");
        // Only HW gets a minor type. SW is left with none, which
        // AMajorTypeWithoutMinorsClosesTheProblems depends on.
        SeedRow(Db(), "qxptmajr", {{"code", "HW"}, {"descmajr", "Hardware"}});
        SeedRow(Db(), "qxptmajr", {{"code", "SW"}, {"descmajr", "Software"}});
        SeedRow(Db(), "qxptminr", {{"code", "PRN"}, {"maj_code", "HW"}, {"descminr", "Printer"}});
        // Three resolutions exist, R1 to R3, with descriptions "Fix R1" to "Fix R3" that the grids
        // are checked against.
        for (const char* r : {"R1", "R2", "R3"})
            SeedRow(Db(), "qxrslhed", {{"code", r}, {"resldesc", QStringLiteral("Fix %1").arg(r)}});
        // P1 and P2 share the HW/PRN type, so both show in the problem list and in the browser for
        // a call of that type.
        SeedRow(Db(), "qxstdprb",
                {{"code", "P1"}, {"probdesc", "Paper jam"}, {"majcode", "HW"}, {"mincode", "PRN"}});
        SeedRow(Db(), "qxstdprb",
                {{"code", "P2"}, {"probdesc", "No toner"}, {"majcode", "HW"}, {"mincode", "PRN"}});
        // The only existing link, P1 to R1 at 90, is why the picker offers just R2 and R3.
        SeedRow(Db(), "qxprlink", {{"pcode", "P1"}, {"rcode", "R1"}, {"confidence", 90}});
        for (int step : {1, 2, 5})
            SeedRow(Db(), "qxrsldet",
                    {{"reslcode", "R1"},
                     {"resldetseq", step},
                     {"reslstep", step},
                     {"resldesc", QStringLiteral("Step %1").arg(step)}});
        // Turns on recording for the CASPLKAD action so that adding a link writes the qxsyslog
        // line the first test counts.
        Db().ExecSQL("update qxsysact set recaudit = 'T' where id = 'CASPLKAD'");
        // Logging in comes last, so every window the tests open reads the seeded rows.
        main_ = s_->LogIn("ADMIN", s_->Area().AdminPassword());
    }
    void TearDown() override {
        // Call windows go before the main window they report to.
        CloseMainWindow(main_);
    }
    // The helpers run ad hoc SQL on the session's connection. One returns the first value, and
    // Count returns that value as an int.
    THdbc& Db() { return s_->Db(); }
    QVariant One(const QString& sql) { return SelectValue(Db(), sql); }
    int Count(const QString& sql) { return One(sql).toInt(); }
    template <class T>
    T* Window() {
        T* w = LatestWindow<T>(main_->MdiArea());
        if (w) {
            // The frame (the parent), not the form, is resized. Events are then processed so grids
            // and layouts settle before any assertion or screenshot.
            w->parentWidget()->resize(760, 520);
            QCoreApplication::processEvents();
        }
        return w;
    }
    // Picks a row of the popup's list with the mouse and the confidence
    // with the keyboard, then associates.
    static void Pick(TResolutionsPopup* p, const QString& code, int confidence) {
        // Clicks column 1 of each row whose column 0 holds code. If no row matches, nothing is
        // selected, but the confidence is still typed and SpeedButton1 is still clicked.
        for (int r = 0; r < p->DBGrid1->rowCount(); ++r)
            if (p->DBGrid1->item(r, 0)->text() == code)
                ClickOn(p->DBGrid1->viewport(),
                        p->DBGrid1->visualItemRect(p->DBGrid1->item(r, 1)).center());
        p->EdConfidence->setFocus();
        // Selecting all first makes the typed digits replace the default of 100 instead of being
        // appended to it.
        p->EdConfidence->selectAll();
        TypeText(p->EdConfidence, QString::number(confidence));
        ClickOn(p->SpeedButton1);
    }

    // s_ is declared before main_, so main_ is destroyed first and the main window never outlives
    // its session.
    std::unique_ptr<ClientSession> s_;
    std::unique_ptr<TMainScreen> main_;
};

TEST_P(KnowledgeBase, LinksOfferOnlyUnlinkedResolutionsAndAreAuditedOncePosted) {
    ChooseMenuItem(main_.get(), "miStandardProblems");
    auto* w = Window<TfrmStdProblems>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Standard Problems");
    // The window opens on the first problem in code order, P1, whose only link is R1.
    ASSERT_EQ(w->EditCode->text().trimmed(), "P1");
    ASSERT_EQ(w->DBGrid1->RowCount(), 1);
    SaveScreenshot(w, "stdproblems");

    // Collects the text of every message box shown while it lives, so silent success can be
    // asserted.
    ui::ScriptedAnswerer answers;
    QStringList offered;
    // The callback runs while the popup is modal. It records the codes offered, checks the default
    // confidence, then links R2 at 80.
    auto watch = WhenModalShows<TResolutionsPopup>([&](TResolutionsPopup* p) {
        SaveScreenshot(p, "resolutionspopup");
        for (int r = 0; r < p->DBGrid1->rowCount(); ++r) offered << p->DBGrid1->item(r, 0)->text();
        EXPECT_EQ(p->EdConfidence->value(), 100);
        Pick(p, "R2", 80);
    });
    // Insert on the link navigator opens the picker instead of a blank row.
    ClickOn(w->swdbnavigator2->Button(snbInsert));
    EXPECT_EQ(watch.Shown(), 1);
    EXPECT_EQ(offered, (QStringList{"R2", "R3"}));
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
    EXPECT_EQ(Count("select count(*) from qxprlink where pcode = 'P1' and rcode = 'R2' and "
                    "confidence = 80"),
              1);
    EXPECT_EQ(Count("select count(*) from qxsyslog where lgevent = 'Prob/Res Link P1/R2 added'"),
              1);
    // Highest confidence first, with the resolution's description.
    ASSERT_EQ(w->DBGrid1->RowCount(), 2);
    EXPECT_EQ(w->DBGrid1->CellText(0, 1).trimmed(), "R1");
    EXPECT_EQ(w->DBGrid1->CellText(1, 2).trimmed(), "Fix R2");

    // Someone else links R3 while the list is open: the post is refused and
    // no audit line is written.
    auto refused = WhenModalShows<TResolutionsPopup>([&](TResolutionsPopup* p) {
        // The link is written behind the open popup, so posting R3 hits an existing key.
        SeedRow(Db(), "qxprlink", {{"pcode", "P1"}, {"rcode", "R3"}, {"confidence", 10}});
        Pick(p, "R3", 70);
    });
    answers.Clear();
    ClickOn(w->swdbnavigator2->Button(snbInsert));
    EXPECT_EQ(refused.Shown(), 1);
    EXPECT_EQ(answers.Texts(), QStringList{"Code already in use!"});
    EXPECT_EQ(Count("select count(*) from qxsyslog where lgevent like 'Prob/Res Link P1/R3%'"), 0);
    // The competing link keeps its confidence of 10; the 70 typed in the popup is not stored.
    EXPECT_EQ(One("select confidence from qxprlink where pcode = 'P1' and rcode = 'R3'").toInt(),
              10);
    // After the refusal the link table is no longer in edit state, so the next insert starts
    // clean.
    EXPECT_FALSE(w->TStdReslLink.Editing());

    // Cancelling the picker adds nothing.
    auto cancelled =
        WhenModalShows<TResolutionsPopup>([](TResolutionsPopup* p) { ClickOn(p->SpeedButton4); });
    ClickOn(w->swdbnavigator2->Button(snbInsert));
    // The three links are R1 from the seed, R2 added above and R3 seeded in the callback; the
    // cancel added none.
    EXPECT_EQ(Count("select count(*) from qxprlink where pcode = 'P1'"), 3);
}

TEST_P(KnowledgeBase, AMajorTypeWithoutMinorsClosesTheProblems) {
    ChooseMenuItem(main_.get(), "miStandardProblems");
    auto* w = Window<TfrmStdProblems>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->swdbnavigator1->Button(snbInsert)->isEnabled());
    EXPECT_TRUE(w->swdbnavigator1->Button(snbEdit)->isEnabled());
    // Key_Down moves the major combo from Hardware to Software, which has no minor types. The
    // minor list empties, the problem table closes and both navigators are disabled.
    w->RxDBLookupCombo2->setFocus();
    PressKey(w->RxDBLookupCombo2, Qt::Key_Down);  // Hardware -> Software
    ASSERT_EQ(w->RxDBLookupCombo2->currentText(), "Software");
    EXPECT_EQ(w->RxDBLookupCombo1->count(), 0);
    EXPECT_FALSE(w->TStdProb.Active());
    EXPECT_FALSE(w->swdbnavigator1->Button(snbInsert)->isEnabled());
    EXPECT_FALSE(w->swdbnavigator1->Button(snbEdit)->isEnabled());
    EXPECT_FALSE(w->swdbnavigator2->isEnabled());
    // Back on Hardware a new problem takes its type.
    PressKey(w->RxDBLookupCombo2, Qt::Key_Up);
    ui::ScriptedAnswerer answers;
    w->swdbnavigator1->ClickButton(snbInsert);
    // While a problem is inserted, the major type cannot change and links cannot be edited.
    EXPECT_FALSE(w->RxDBLookupCombo2->isEnabled());
    EXPECT_FALSE(w->swdbnavigator2->isEnabled());
    // The code is typed in lowercase but is expected in the table as 'P3'.
    TypeText(w->EditCode, "p3");
    TypeText(w->EditDesc, "Smudged print");
    w->swdbnavigator1->ClickButton(snbPost);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
    // The new row takes the major and minor type selected in the combos.
    EXPECT_EQ(Count("select count(*) from qxstdprb where code = 'P3' and majcode = 'HW' and "
                    "mincode = 'PRN'"),
              1);
}

TEST_P(KnowledgeBase, StepLineNumbersRunOnWhateverStepIsTyped) {
    ChooseMenuItem(main_.get(), "miStandardResolutions");
    auto* w = Window<TfrmStdResolutions>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Standard Resolutions/Procedures");
    ui::ScriptedAnswerer answers;
    // Sets the step and description cells through the grid's model, as typed cells, then posts. If
    // edit state remains after the post, the post failed, and the messages shown are printed.
    auto addStep = [&](int step) {
        w->swdbnavigator2->ClickButton(snbInsert);
        QAbstractItemModel* model = w->DBGrid1->model();
        const int row = w->DBGrid1->CurrentViewRow();
        ASSERT_GE(row, 0);
        ASSERT_TRUE(model->setData(model->index(row, 0), QString::number(step)));
        ASSERT_TRUE(model->setData(model->index(row, 1), QStringLiteral("Typed %1").arg(step)));
        w->swdbnavigator2->ClickButton(snbPost);
        ASSERT_FALSE(w->TReslDet.Editing()) << answers.Texts().join("|").toStdString();
    };
    // R1 has lines 1, 2 and 5.
    addStep(3);
    EXPECT_EQ(One("select resldetseq from qxrsldet where reslcode = 'R1' and reslstep = 3").toInt(),
              6);
    // R2 has none: 10 and 20 become lines 1 and 2.
    ASSERT_TRUE(w->TReslHed.Locate("code", "R2"));
    // Notify is called after Locate so the step list follows the resolution that is now current.
    w->ReslHed.Notify();
    addStep(10);
    addStep(20);
    EXPECT_EQ(
        One("select resldetseq from qxrsldet where reslcode = 'R2' and reslstep = 10").toInt(), 1);
    EXPECT_EQ(
        One("select resldetseq from qxrsldet where reslcode = 'R2' and reslstep = 20").toInt(), 2);
    SaveScreenshot(w, "stdresolutions");
    // The step list stays put while a resolution is edited.
    w->swdbnavigator1->ClickButton(snbEdit);
    EXPECT_FALSE(w->swdbnavigator2->isEnabled());
    w->swdbnavigator1->ClickButton(snbCancel);
    EXPECT_TRUE(w->swdbnavigator2->isEnabled());

    // A linked resolution stays; an unlinked one goes with its steps.
    answers.Clear();
    ASSERT_TRUE(w->TReslHed.Locate("code", "R1"));
    w->ReslHed.Notify();
    // Scripts a yes for the delete confirmation.
    answers.Answer(true);
    w->swdbnavigator1->ClickButton(snbDelete);
    EXPECT_EQ(Count("select count(*) from qxrslhed where code = 'R1'"), 1);
    // R1 is linked to P1, so it stays, and two messages are recorded for the attempt.
    EXPECT_EQ(answers.Texts().size(), 2);
    ASSERT_TRUE(w->TReslHed.Locate("code", "R2"));
    w->ReslHed.Notify();
    answers.Answer(true);
    w->swdbnavigator1->ClickButton(snbDelete);
    // R2 has no links, so deleting it also removes its two step lines.
    EXPECT_EQ(Count("select count(*) from qxrslhed where code = 'R2'"), 0);
    EXPECT_EQ(Count("select count(*) from qxrsldet where reslcode = 'R2'"), 0);
}

TEST_P(KnowledgeBase, TheBrowserShowsTheCallTypesProblems) {
    // Call 1 is open with type HW/PRN, the type both seeded problems carry.
    ExecWith(Db(),
             "insert into qxcalls (callnumber, dateopen, stat, typemajr, typeminr) "
             "values (1, :d, 'O', 'HW', 'PRN')",
             {{"d", QDate(2026, 1, 5).startOfDay()}});
    // P1 now links R1 at 90 and R3 at 40, which gives the browser two resolutions to order.
    SeedRow(Db(), "qxprlink", {{"pcode", "P1"}, {"rcode", "R3"}, {"confidence", 40}});
    ui::ScriptedAnswerer answers;
    ASSERT_TRUE(main_->OpenCall(1)) << answers.Texts().join("|").toStdString();
    auto* call = Window<TCallEntry>();
    ASSERT_NE(call, nullptr);
    // The browser button shows on a call that has a call type.
    ASSERT_TRUE(call->sbSolver->isVisible());
    ClickOn(call->sbSolver);
    auto* w = Window<TfrmSolver>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "KnowledgeBase Browser");
    // The browser lists the two problems of the call's type, P1 and P2.
    ASSERT_EQ(w->DBGrid1->RowCount(), 2);
    // P1: its resolutions by confidence, lowest first, and the steps page.
    ASSERT_EQ(w->DBGrid2->RowCount(), 2);
    EXPECT_EQ(w->DBGrid2->CellText(0, 1).trimmed(), "Fix R3");
    EXPECT_EQ(w->DBGrid2->CellText(1, 1).trimmed(), "Fix R1");
    EXPECT_TRUE(w->PageControl1->isTabVisible(1));
    // Moves to the last link, R1. Notify refreshes its steps, and the third of R1's three lines is
    // "Step 5".
    w->TProbLinks.Last();
    w->ProbLinks.Notify();
    w->PageControl1->tabBar()->setCurrentIndex(1);
    ASSERT_EQ(w->DBGrid3->RowCount(), 3);
    EXPECT_EQ(w->DBGrid3->CellText(2, 1).trimmed(), "Step 5");
    SaveScreenshot(w, "solver");
    // P2 has no links: only the resolution page.
    ClickOn(w->DBGrid1->viewport(),
            w->DBGrid1->visualRect(w->DBGrid1->model()->index(1, 0)).center());
    EXPECT_EQ(w->PageControl1->currentIndex(), 0);
    EXPECT_EQ(w->DBGrid2->RowCount(), 0);
    EXPECT_FALSE(w->PageControl1->isTabVisible(1));
}

// Names each instance after its backend, so a failure shows which kind of data area it ran on.
INSTANTIATE_TEST_SUITE_P(Backends, KnowledgeBase,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
