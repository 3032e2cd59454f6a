// The tip of the day as a user meets it: the tips window shown by Execute,
// stepping through tips, the show-next-time box, the editor and "New Tip",
// the word under the mouse, and showing itself once after the owner is
// first activated.
#include "client/tips/widgets/tips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "client/tips/quenrixtips.h"
#include "client/tips/widgets/addtips.h"
#include "client/tips/widgets/edittips.h"
#include "client/tips/widgets/formtips.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

namespace {

// The tips carry markup, so the window renders "Tip <B>number</B> 1" as plain "Tip number 1"; that
// is why the expectations below compare text without tags.
QStringList TwelveTips() {
    QStringList tips;
    for (int i = 1; i <= 12; ++i) tips << QStringLiteral("Tip <B>number</B> %1").arg(i);
    return tips;
}

// Reads the rendered text, with markup already gone, so it can be compared to plain strings.
QString Shown(TfrmTips* w) { return w->RichTip->toPlainText(); }

// Runs `step` on the tips window while Execute shows it; the step closes it.
bool ExecuteWith(TTips& tips, const std::function<void(TfrmTips*)>& step) {
    // The watch runs `step` once the modal tips window appears. Execute only returns after the
    // step has closed that window.
    auto watch = WhenModalShows<TfrmTips>(step);
    const bool result = tips.Execute();
    // A count of one proves the step really ran inside Execute rather than being skipped.
    EXPECT_EQ(watch.Shown(), 1);
    return result;
}

class TipsTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication(); }
};

// With 12 tips and active index 11, the window first shows tip 12. Next wraps to tip 1, and
// Previous twice goes back through index 0 to index 10, which is tip 11. Index 20 is out of range,
// so the window starts at tip 1; Next gives tip 2, and Previous twice gives tip 1 then tip 12.
TEST_F(TipsTest, StartsAtTheActiveIndexAndWrapsAroundBothWays) {
    struct {
        int activeIndex;
        const char* first;
        const char* afterNext;
    } const cases[] = {{11, "Tip number 12", "Tip number 1"}, {20, "Tip number 1", "Tip number 2"}};
    for (const auto& c : cases) {
        TTips tips;
        tips.TipsToShow = TwelveTips();
        tips.ActiveIndex = c.activeIndex;
        // The spies are made before Execute, so each click made inside the window is counted: one
        // Next, two Previous and one Close.
        QSignalSpy next(&tips, &TTips::OnBtnNextClick);
        QSignalSpy previous(&tips, &TTips::OnBtnPreviousClick);
        QSignalSpy closed(&tips, &TTips::OnBtnCloseClick);
        EXPECT_TRUE(ExecuteWith(tips, [&](TfrmTips* w) {
            EXPECT_EQ(Shown(w), QString::fromLatin1(c.first));
            ClickOn(w->btnNext);
            EXPECT_EQ(Shown(w), QString::fromLatin1(c.afterNext));
            ClickOn(w->btnPrevious);
            ClickOn(w->btnPrevious);
            EXPECT_EQ(Shown(w), c.activeIndex == 11 ? "Tip number 11" : "Tip number 12");
            ClickOn(w->btnClose);
        })) << c.activeIndex;
        EXPECT_EQ(next.count(), 1);
        EXPECT_EQ(previous.count(), 2);
        EXPECT_EQ(closed.count(), 1);
    }
}

// With no tips the text stays empty and TipIndex is -1, yet each button still emits its own signal
// once.
TEST_F(TipsTest, WithoutTipsTheButtonsOnlyRaiseTheirEvents) {
    TTips tips;
    QSignalSpy next(&tips, &TTips::OnBtnNextClick);
    QSignalSpy help(&tips, &TTips::OnBtnHelpClick);
    QSignalSpy print(&tips, &TTips::OnBtnPrintClick);
    ExecuteWith(tips, [&](TfrmTips* w) {
        EXPECT_EQ(Shown(w), QString());
        // Previous is clicked too, to show that stepping backwards through an empty list leaves
        // the index at -1.
        for (QPushButton* b : {w->btnNext, w->btnPrevious, w->btnHelp, w->btnPrint}) ClickOn(b);
        EXPECT_EQ(Shown(w), QString());
        EXPECT_EQ(w->TipIndex(), -1);
        ClickOn(w->btnClose);
    });
    EXPECT_EQ(next.count(), 1);
    EXPECT_EQ(help.count(), 1);
    EXPECT_EQ(print.count(), 1);
}

TEST_F(TipsTest, ClosingOtherwiseThanWithCloseGivesFalse) {
    TTips tips;
    // Closing by reject, not through btnClose, makes Execute return false.
    EXPECT_FALSE(ExecuteWith(tips, [](TfrmTips* w) { w->reject(); }));
}

// ofShowAtStart is on by default, so the box starts ticked without emitting a signal. The user's
// click emits once, carrying false, and also clears the flag from Options once the window is
// closed.
TEST_F(TipsTest, UntickingTheBoxRaisesFalseAndClearsShowAtStart) {
    TTips tips;
    tips.TipsToShow = QuenrixTips();
    ASSERT_TRUE(tips.Options.testFlag(TTipsOption::ofShowAtStart));
    QSignalSpy clicked(&tips, &TTips::OnShowAgainCheckBoxClick);
    ExecuteWith(tips, [&](TfrmTips* w) {
        EXPECT_TRUE(w->cbShowAtStart->isChecked());
        EXPECT_EQ(clicked.count(), 0);  // ticking it from the options raises nothing
        ClickOn(w->cbShowAtStart);
        ClickOn(w->btnClose);
    });
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toBool(), false);
    EXPECT_FALSE(tips.Options.testFlag(TTipsOption::ofShowAtStart));
}

// With the delivered options, Help and Print are hidden. The visible buttons sit from y = 0, each
// starting one pixel below the previous one's bottom, because QRect::bottom is inclusive. The tip
// box never takes focus, even when clicked.
TEST_F(TipsTest, ShownButtonsAreStackedWithoutGapsAndTheTipBoxTakesNoFocus) {
    TTips tips;
    tips.TipsToShow = QuenrixTips();
    tips.Options = QuenrixTipsOptions();
    tips.Title = QStringLiteral("Tip of the Day");
    tips.TipsHelp = QStringLiteral("Did you know...");
    ExecuteWith(tips, [&](TfrmTips* w) {
        EXPECT_TRUE(w->btnHelp->isHidden());
        EXPECT_TRUE(w->btnPrint->isHidden());
        int y = 0;
        for (QPushButton* b : {w->btnNext, w->btnPrevious, w->btnEdit, w->btnClose}) {
            EXPECT_EQ(b->y(), y) << b->objectName().toStdString();
            y = b->geometry().bottom() + 1;
        }
        EXPECT_TRUE(w->cbShowAtStart->isChecked());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Tip of the Day"));
        EXPECT_EQ(w->TitleLabel->text(), QStringLiteral("Did you know..."));
        EXPECT_EQ(w->RichTip->focusPolicy(), Qt::NoFocus);
        ClickOn(w->RichTip->viewport());
        EXPECT_FALSE(w->RichTip->hasFocus());
        EXPECT_EQ(w->PanelTips->palette().color(QPalette::Window), QColor(255, 255, 222));
        SaveScreenshot(w, QStringLiteral("tips_window"));
        ClickOn(w->btnClose);
    });
}

// With only ofShowBtnNext set, no frame or border is drawn: the panel moves to the window's
// origin, and the show-at-start box is hidden. The editor and the New Tip window can be reached
// through Editor() and AddTipWindow() before either has been opened, and they are frameless too.
TEST_F(TipsTest, WithoutFramesAndBordersThePanelFillsTheirPlace) {
    TTips tips;
    tips.Options = TTipsOption::ofShowBtnNext;
    ExecuteWith(tips, [&](TfrmTips* w) {
        EXPECT_EQ(w->Bevel1->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(w->PanelTips->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(w->PanelTips->geometry().topLeft(), QPoint(0, 0));
        EXPECT_TRUE(w->cbShowAtStart->isHidden());
        EXPECT_EQ(tips.Editor()->SrcList->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(tips.AddTipWindow()->Bevel1->frameShape(), QFrame::NoFrame);
        ClickOn(w->btnClose);
    });
}

// Captions are matched by position: the first goes to the show-at-start box and the second to
// Next. Positions the list does not reach keep their default text, including in the editor.
TEST_F(TipsTest, AShorterCaptionListKeepsTheRest) {
    TTips tips;
    tips.Captions = {QStringLiteral("Again next time"), QStringLiteral("Onward")};
    ExecuteWith(tips, [&](TfrmTips* w) {
        EXPECT_EQ(w->cbShowAtStart->text(), QStringLiteral("Again next time"));
        EXPECT_EQ(w->btnNext->text(), QStringLiteral("Onward"));
        EXPECT_EQ(w->btnPrevious->text(), QStringLiteral("&Previous tip"));
        EXPECT_EQ(tips.Editor()->btnDeleteTip->toolTip(), QStringLiteral("Delete selected tip"));
        ClickOn(w->btnClose);
    });
}

// In the rendered "Press F11 to find", "Press " takes six characters, so position 7 falls between
// "F" and "11". Both the move and the click report the whole word, without markup.
TEST_F(TipsTest, ReportsTheWordUnderTheMouse) {
    TTips tips;
    tips.TipsToShow = {QStringLiteral("Press <B>F11</B> to find")};
    QSignalSpy moved(&tips, &TTips::OnMouseMoveWord);
    QSignalSpy clicked(&tips, &TTips::OnMouseClickWord);
    ExecuteWith(tips, [&](TfrmTips* w) {
        QTextCursor at(w->RichTip->document());
        at.setPosition(7);  // inside "F11"
        const QPoint point = w->RichTip->cursorRect(at).center();
        QTest::mouseMove(w->RichTip->viewport(), point);
        QTest::mouseClick(w->RichTip->viewport(), Qt::LeftButton, {}, point);
        ClickOn(w->btnClose);
    });
    // last() is checked because more than one signal may arrive before the pointer settles on the
    // word.
    ASSERT_FALSE(clicked.isEmpty());
    EXPECT_EQ(clicked.last().at(0).toString(), QStringLiteral("F11"));
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_EQ(moved.last().at(0).toString(), QStringLiteral("F11"));
}

// The editor opens with all 12 tips in SrcList. Show All and Hide Selected start disabled, since
// nothing is hidden yet and nothing is selected. Hiding every tip leaves no selection, so the
// buttons that act on a selection turn off and Show All turns on. OK writes the lists back: the
// window shows nothing, even after Next, and TipsToHide keeps the delivered order.
TEST_F(TipsTest, HidingEveryTipInTheEditorEmptiesTheWindow) {
    TTips tips;
    tips.TipsToShow = QuenrixTips();
    QSignalSpy edit(&tips, &TTips::OnBtnEditClick);
    ExecuteWith(tips, [&](TfrmTips* w) {
        auto editor = WhenModalShows<TfrmEditor>([](TfrmEditor* e) {
            EXPECT_EQ(e->windowTitle(), QStringLiteral("Tips Editor"));
            EXPECT_EQ(e->SrcList->count(), 12);
            EXPECT_FALSE(e->btnShowAll->isEnabled());
            EXPECT_FALSE(e->btnHideSelected->isEnabled());
            e->SrcList->setFocus();
            e->SrcList->selectAll();
            ClickOn(e->btnHideSelected);
            EXPECT_EQ(e->DstList->count(), 12);
            EXPECT_TRUE(e->SrcList->selectedItems().isEmpty());
            EXPECT_FALSE(e->btnHideSelected->isEnabled());
            EXPECT_FALSE(e->btnHideAll->isEnabled());
            EXPECT_FALSE(e->btnEditTip->isEnabled());
            EXPECT_TRUE(e->btnShowAll->isEnabled());
            ClickOn(e->btnOK);
        });
        ClickOn(w->btnEdit);
        EXPECT_EQ(editor.Shown(), 1);
        EXPECT_EQ(Shown(w), QString());
        ClickOn(w->btnNext);
        EXPECT_EQ(Shown(w), QString());
        ClickOn(w->btnClose);
    });
    EXPECT_EQ(edit.count(), 1);
    EXPECT_TRUE(tips.TipsToShow.isEmpty());
    EXPECT_EQ(tips.TipsToHide, QuenrixTips());
}

// Hiding rows 10 and 11 of 12 leaves 10 rows, and the former row 10 is clamped to 9. DstList
// already held "Hidden", so tip 12 lands at index 2. Showing "Hidden" again appends it as row 10.
// Adding a tip makes 12 rows, and deleting one makes the 11 checked at the end.
TEST_F(TipsTest, EditorMovesAddsEditsAndDeletes) {
    TTips tips;
    tips.TipsToShow = TwelveTips();
    tips.TipsToHide = {QStringLiteral("Hidden")};
    ExecuteWith(tips, [&](TfrmTips* w) {
        auto editor = WhenModalShows<TfrmEditor>([&](TfrmEditor* e) {
            // The last two tips move: the selection falls back to the new last row.
            e->SrcList->setFocus();
            e->SrcList->item(10)->setSelected(true);
            e->SrcList->item(11)->setSelected(true);
            ClickOn(e->btnHideSelected);
            EXPECT_EQ(e->SrcList->count(), 10);
            EXPECT_EQ(e->SrcList->currentRow(), 9);
            EXPECT_TRUE(e->SrcList->item(9)->isSelected());
            EXPECT_EQ(e->DstList->item(2)->text(), QStringLiteral("Tip <B>number</B> 12"));

            // A tip to hide goes back to the end of the tips to show.
            e->DstList->setFocus();
            // Row 0 of DstList is "Hidden". Once it has moved, the current row stays 0, as the
            // former row still exists among the two rows left.
            e->DstList->setCurrentRow(0);
            ClickOn(e->btnShowSelected);
            EXPECT_EQ(e->DstList->count(), 2);
            EXPECT_EQ(e->DstList->currentRow(), 0);
            EXPECT_EQ(e->SrcList->item(10)->text(), QStringLiteral("Hidden"));

            // A tip typed on two lines becomes one line, at the end of the focused list.
            e->SrcList->setFocus();
            auto add = WhenModalShows<TfrmAddTip>([](TfrmAddTip* a) {
                EXPECT_EQ(a->windowTitle(), QStringLiteral("New Tip"));
                EXPECT_EQ(a->MemoTip->toPlainText(), QString());
                TypeText(a->MemoTip, "First line");
                // Return puts a line break in the memo; the editor then joins the two lines with
                // one space.
                PressKey(a->MemoTip, Qt::Key_Return);
                TypeText(a->MemoTip, "second line");
                ClickOn(a->btnOK);
            });
            ClickOn(e->btnAddTip);
            EXPECT_EQ(add.Shown(), 1);
            EXPECT_EQ(e->SrcList->item(e->SrcList->count() - 1)->text(),
                      QStringLiteral("First line second line"));

            // Edit in place; it stays selected.
            e->SrcList->setCurrentRow(0);
            auto change = WhenModalShows<TfrmAddTip>([](TfrmAddTip* a) {
                // The edit dialog opens with the tip's raw text, markup included. Selecting all
                // and typing replaces it completely.
                EXPECT_EQ(a->MemoTip->toPlainText(), QStringLiteral("Tip <B>number</B> 1"));
                a->MemoTip->selectAll();
                TypeText(a->MemoTip, "Changed");
                ClickOn(a->btnOK);
            });
            ClickOn(e->btnEditTip);
            EXPECT_EQ(e->SrcList->item(0)->text(), QStringLiteral("Changed"));
            EXPECT_TRUE(e->SrcList->item(0)->isSelected());

            // Delete at once.
            e->SrcList->setCurrentRow(1);
            // Delete acts at once, with no question asked, so the former tip 3 moves up to row 1.
            ClickOn(e->btnDeleteTip);
            EXPECT_EQ(e->SrcList->item(1)->text(), QStringLiteral("Tip <B>number</B> 3"));
            SaveScreenshot(e, QStringLiteral("tips_editor"));
            ClickOn(e->btnOK);
        });
        ClickOn(w->btnEdit);
        EXPECT_EQ(editor.Shown(), 1);
        // After OK the window shows "Changed", the edited first tip.
        EXPECT_EQ(Shown(w), QStringLiteral("Changed"));
        ClickOn(w->btnClose);
    });
    EXPECT_EQ(tips.TipsToShow.size(), 11);
    EXPECT_EQ(tips.TipsToShow.first(), QStringLiteral("Changed"));
    EXPECT_EQ(tips.TipsToShow.last(), QStringLiteral("First line second line"));
    EXPECT_EQ(tips.TipsToHide, (QStringList{"Tip <B>number</B> 11", "Tip <B>number</B> 12"}));
}

// Every event goes to SrcList's viewport. The drop point, 20,20 inside DstList's viewport, is
// mapped into SrcList's coordinates through global positions. Releasing there moves "Two" across.
TEST_F(TipsTest, ATipDraggedOntoTheOtherListMovesThere) {
    TTips tips;
    tips.TipsToShow = {QStringLiteral("One"), QStringLiteral("Two")};
    ExecuteWith(tips, [&](TfrmTips* w) {
        auto editor = WhenModalShows<TfrmEditor>([](TfrmEditor* e) {
            QWidget* from = e->SrcList->viewport();
            const QPoint press = e->SrcList->visualItemRect(e->SrcList->item(1)).center();
            const QPoint over =
                from->mapFromGlobal(e->DstList->viewport()->mapToGlobal(QPoint(20, 20)));
            QTest::mousePress(from, Qt::LeftButton, {}, press);
            QTest::mouseMove(from, over);
            QTest::mouseRelease(from, Qt::LeftButton, {}, over);
            EXPECT_EQ(e->SrcList->count(), 1);
            ASSERT_EQ(e->DstList->count(), 1);
            EXPECT_EQ(e->DstList->item(0)->text(), QStringLiteral("Two"));
            // A click that stays on its list moves nothing.
            QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(20, 5));
            EXPECT_EQ(e->SrcList->count(), 1);
            ClickOn(e->btnOK);
        });
        ClickOn(w->btnEdit);
        ClickOn(w->btnClose);
    });
    EXPECT_EQ(tips.TipsToHide, QStringList{QStringLiteral("Two")});
}

// Cancel throws away the Hide All. Once the dialog is closed, the editor's list again holds 12
// tips, and TipsToShow is unchanged.
TEST_F(TipsTest, CancelInTheEditorKeepsTheTips) {
    TTips tips;
    tips.TipsToShow = TwelveTips();
    ExecuteWith(tips, [&](TfrmTips* w) {
        auto editor = WhenModalShows<TfrmEditor>([](TfrmEditor* e) {
            ClickOn(e->btnHideAll);
            ClickOn(e->btnCancel);
        });
        ClickOn(w->btnEdit);
        EXPECT_EQ(tips.Editor()->SrcList->count(), 12);
        EXPECT_EQ(Shown(w), QStringLiteral("Tip number 1"));
        ClickOn(w->btnClose);
    });
    EXPECT_EQ(tips.TipsToShow, TwelveTips());
}

// AutoLoad opens the tips window once the owner has been activated. QTRY_COMPARE keeps the event
// loop running until it shows, because it need not appear during sendEvent itself. A second
// activation, then 200 ms of waiting, still leaves the count at one.
TEST_F(TipsTest, AutoLoadShowsOnceAfterTheOwnersFirstActivation) {
    QWidget owner;
    TTips tips(&owner);
    tips.AutoLoad = true;
    int shown = 0;
    auto watch = WhenModalShows<TfrmTips>([](TfrmTips* w) { ClickOn(w->btnClose); }, &shown);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&owner, &activate);
    QTRY_COMPARE(shown, 1);
    QApplication::sendEvent(&owner, &activate);
    QTest::qWait(200);
    EXPECT_EQ(shown, 1);
}

}  // namespace
