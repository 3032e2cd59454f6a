// The screen designer: an administrator opens a module window in design
// mode from the tool window, moves and resizes its controls with the mouse,
// edits them in the inspector, adds controls from the palette and saves;
// the layout file and the dictionary size are written, and every later
// window of that class shows the saved arrangement. The designer's edge
// cases, a file that is damaged or asks for more than the window has, and
// rights that a layout must not undo.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "client/calls/widgets/callaction.h"
#include "client/calls/widgets/callentry.h"
#include "client/designer/designablescreens.h"
#include "client/designer/widgets/dsgnmenu.h"
#include "client/designer/widgets/scrndsgn.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/databinding/datasource.h"
#include "framework/databinding/widgets/dbimage.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/forms/formlayoutfile.h"
#include "framework/forms/widgets/designcontrols.h"
#include "framework/lookup/widgets/codelookup.h"
#include "platform/designer/formlayout.h"
#include "platform/designer/widgets/designarea.h"
#include "platform/designer/widgets/dreamdesigner.h"
#include "platform/designer/widgets/inspector.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/backends.h"
#include "tests/support/clientsession.h"
#include "tests/support/dataarea.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"
#include "tests/support/waiting.h"

// Lets gtest print a QString in failure messages as its text; it sits at global scope, where
// argument-dependent lookup for QString finds it.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Rounds a coordinate to the nearest multiple of 8, with halves going up. This matches the
// designer's grid: 13 gives 17/8*8 = 16, 11 gives 15/8*8 = 8, and 12 gives 16. It is meant for the
// non-negative positions the tests pass.
int Snapped(int v) { return (v + 4) / 8 * 8; }

// Collects a list widget's item texts in row order, so that whole lists can be compared with one
// expectation.
QStringList ListTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// Converts a point given in a control's own coordinates into its top-level window's coordinates.
// Drag and the mouse clicks send their events to the window, not to the control.
QPoint At(QWidget* control, QPoint inside) { return control->mapTo(control->window(), inside); }

// A left-button drag in the window, as a user's mouse makes it.
void Drag(QWidget* window, QPoint from, QPoint to) {
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, from + (to - from) / 2);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
}

// Select-all makes the typed text replace the field's old value instead of being inserted into it.
// Return commits the value to the inspector.
void Enter(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    TypeText(edit, text);
    PressKey(edit, Qt::Key_Return);
}

// Each test starts from an administrator logged in to a fresh session. The session holds call 1
// and a second user, ANNE. The designer tool window is kept in a QPointer so that teardown can
// delete it whether or not a test already has.
class ScreenDesigner : public ::testing::TestWithParam<Backend> {
protected:
    // Call 1 has status 'O' and problem text 'Printer on fire'. The list box, lookup and
    // reopened-window checks below compare against exactly these values.
    void SetUp() override {
        TestApplication();
        s_ = std::make_unique<ClientSession>(GetParam());
        ExecWith(Db(),
                 "insert into qxcalls (callnumber, dateopen, stat, probdesc, priority) "
                 "values (1, :d, 'O', 'Printer on fire', 'HIGH')",
                 {{"d", QDateTime(QDate(2026, 1, 5), QTime(9, 0))}});
        s_->AddUser("ANNE", "pw", "T");
        main_ = s_->LogIn("ADMIN", s_->Area().AdminPassword());
    }
    // The designed window and the tool window are deleted before the main window closes. Deleting
    // through QPointer::data() is a no-op when either one is already gone.
    void TearDown() override {
        if (main_) delete main_->DesignedForm.data();
        delete tool_.data();
        CloseMainWindow(main_);
    }
    THdbc& Db() { return s_->Db(); }
    QVariant One(const QString& sql) { return SelectValue(Db(), sql); }
    // The path of the call window's layout file, as the logged-in main window computes it. It
    // depends on the forms folder setting and on the data area.
    QString LayoutFile() { return main_->FormLayoutFile("CallEntry"); }

    // The tool window with the call window in design mode (as "Edit" on the
    // list of screens leaves it).
    TCallEntry* Design(const QString& formName = "TCallEntry") {
        tool_ = new TfrmScreenDesigner(*main_);
        tool_->EditScreen(formName);
        auto* call = qobject_cast<TCallEntry*>(main_->DesignedForm.data());
        if (call) {
            EXPECT_TRUE(WaitUntil([&] { return call->isVisible(); }, 5000));
        }
        return call;
    }
    // A control from a page of the palette, put down with a click at x,
    // `aboveBottom` pixels above the window's bottom edge.
    void Place(QWidget* call, int page, const char* kind, int x, int aboveBottom) {
        tool_->Palette->setCurrentIndex(page);
        ClickOn(tool_->findChild<QToolButton*>(kind));
        QTest::mouseClick(call, Qt::LeftButton, {}, {x, call->height() - aboveBottom});
    }
    // Returns the newest call window in the MDI area. This is the one OpenCall(1) just created.
    TCallEntry* OpenCall() {
        EXPECT_TRUE(main_->OpenCall(1));
        return LatestWindow<TCallEntry>(main_->MdiArea());
    }
    // Writes raw bytes to the layout file, creating its folder if needed. Because the helper
    // returns void, a failed open ends it through ASSERT without writing anything.
    void WriteFile(const QByteArray& text) {
        QFile file(LayoutFile());
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    std::unique_ptr<ClientSession> s_;
    std::unique_ptr<TMainScreen> main_;
    QPointer<TfrmScreenDesigner> tool_;
};

// Follows the whole path an administrator takes through the designer. It covers the menu, the list
// of screens, mouse moves and resizes, inspector edits, palette additions and saving. A second,
// non-admin user then sees the result.
TEST_P(ScreenDesigner, DesignedCallWindowIsSavedAndReopensSoArranged) {
    ui::ScriptedAnswerer answers;
    // Turns on the audit flag for this action, so that entering design mode writes the single
    // qxsyslog row counted below.
    ExecWith(Db(), "update qxsysact set recaudit = 'T' where id = 'ADSD'", {});
    // "Form Designer" hides the main window; the list of screens opens.
    auto list = WhenModalShows<TScreenDesigner>([](TScreenDesigner* d) {
        const auto found = d->DBGrid1->findItems("Calls", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        d->DBGrid1->setCurrentItem(found.first());
        ClickOn(d->btEdit);
    });
    ChooseMenuItem(main_.get(), "miFormDesigner");
    ASSERT_TRUE(WaitUntil([&] { return list.Shown() == 1; }, 10000));
    // The tool window may be parented to the main window or shown as a top-level window. Both
    // places are searched.
    tool_ = main_->findChild<TfrmScreenDesigner*>();
    if (!tool_)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<TfrmScreenDesigner*>(w)) tool_ = t;
    ASSERT_TRUE(tool_);
    EXPECT_FALSE(main_->isVisible());
    EXPECT_EQ(tool_->height(), 100);
    EXPECT_EQ(tool_->windowTitle(), "Quenrix! Form Designer");
    EXPECT_FALSE(tool_->miLoadForm->isEnabled());
    EXPECT_TRUE(tool_->miSaveChanges->isEnabled());
    auto* call = qobject_cast<TCallEntry*>(main_->DesignedForm.data());
    ASSERT_TRUE(call);
    ASSERT_TRUE(WaitUntil([&] { return call->isVisible(); }, 5000));
    EXPECT_TRUE(call->isWindow());
    EXPECT_EQ(main_->FormDesigner->objectName(), "DreamDesigner1");
    EXPECT_TRUE(main_->FormDesigner->Active());
    // The change flag starts clear. It is set by the first drag below, and the close question
    // depends on it.
    EXPECT_FALSE(main_->DesignChanged);
    EXPECT_EQ(One("select count(*) from qxsyslog where lgevent = "
                  "'Entered design mode for screen TCallEntry'")
                  .toInt(),
              1);

    // Drag the problem label; drag the problem box's bottom-right handle.
    const QRect label = call->lbProblem->geometry();
    // The grab point moves by (37, 21) and the label follows by the same amount, snapped to the
    // grid. For a label at (16, 40), 53 snaps to 56 and 61 snaps to 64.
    Drag(call, At(call->lbProblem, {5, 5}), At(call->lbProblem, {5 + 37, 5 + 21}));
    const QRect movedLabel = call->lbProblem->geometry();
    EXPECT_EQ(movedLabel.size(), label.size());
    EXPECT_EQ(movedLabel.x() % 8, 0);
    EXPECT_EQ(movedLabel.y() % 8, 0);
    EXPECT_EQ(movedLabel.topLeft(), QPoint(Snapped(label.x() + 37), Snapped(label.y() + 21)));
    EXPECT_TRUE(main_->DesignChanged);
    // The memo must be selected first; only a selected control shows the resize handles that the
    // next drag grabs.
    ClickOn(call->MemProblem);  // selects it
    const QRect memo = call->MemProblem->geometry();
    // The bottom-right pixel of the memo, which lies on its resize handle.
    const QPoint corner = At(call->MemProblem, {memo.width() - 1, memo.height() - 1});
    Drag(call, corner, corner + QPoint(50, 30));
    const QRect grown = call->MemProblem->geometry();
    EXPECT_EQ(grown.topLeft(), memo.topLeft());
    // The checks require more than 40 and 20 rather than exactly 50 and 30, because snapping the
    // new edge to the grid can take a few pixels off the growth.
    EXPECT_GT(grown.width(), memo.width() + 40);
    EXPECT_GT(grown.height(), memo.height() + 20);
    // QRect::right() is one less than the outer edge, so the outer edge is right() + 1, and that
    // is what lands on the grid.
    EXPECT_EQ((grown.right() + 1) % 8, 0);

    // Caption, hint and font of the label in the inspector (the label now
    // lies under the problem box, so it is picked from the inspector's list).
    TDesignInspector* inspector = main_->FormDesigner->Inspector();
    ASSERT_TRUE(inspector);
    auto* controls = inspector->findChild<QComboBox*>("CbControl");
    controls->setFocus();
    // Typing a control's name into the inspector's control list selects that control. This is the
    // only way to reach the label, because the grown memo now covers it.
    TypeText(controls, "lbProblem");
    ASSERT_EQ(main_->FormDesigner->Selection(), QList<QWidget*>{call->lbProblem});
    Enter(inspector->findChild<QLineEdit*>("EdText"), "Fault");
    Enter(inspector->findChild<QLineEdit*>("EdHint"), "What went wrong");
    // The click lands at a point near the check box's left end rather than at its centre.
    ClickOn(inspector->findChild<QCheckBox*>("CbBold"), {6, 8});
    EXPECT_EQ(call->lbProblem->text(), "Fault");
    EXPECT_TRUE(call->lbProblem->font().bold());

    // A label and an edit of the call's priority from the palette.
    ClickOn(tool_->findChild<QToolButton*>("TLabel"));
    QTest::mouseClick(call, Qt::LeftButton, {}, {12, call->height() - 60});
    auto* added = call->findChild<QLabel*>("Label1");
    ASSERT_TRUE(added);
    Place(call, 1, "TDBEdit", 140, 60);
    auto* edit = call->findChild<QLineEdit*>("DBEdit1");
    ASSERT_TRUE(edit);
    auto* dataSets = inspector->findChild<QComboBox*>("CbDataSet");
    // The data set list must offer the window's "Calls" source before typing its name can select
    // it.
    ASSERT_GE(dataSets->findText("Calls"), 0);
    dataSets->setFocus();
    TypeText(dataSets, "Calls");
    ASSERT_EQ(dataSets->currentText(), "Calls");
    Enter(inspector->findChild<QLineEdit*>("EdField"), "probdesc");
    SaveScreenshot(call, "designer_call_window_designed");
    SaveScreenshot(inspector, "designer_inspector");
    SaveScreenshot(tool_, "designer_tool_window");
    // The whole screen as the administrator sees it (under a real X server).
    QApplication::processEvents();
    // Processing pending events first lets every window finish painting before the whole screen is
    // grabbed.
    QGuiApplication::primaryScreen()->grabWindow(0).save(ScreenshotDir() + "/designer_screen.png");

    call->resize(480, 400);  // the window's border dragged
    ChooseMenuItem(tool_, "miSaveChanges");
    // Saving must raise no message at all. When one appears, its texts are printed with the
    // failure.
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
    const TFormLayout saved = ReadFormLayout(LayoutFile());
    EXPECT_EQ(saved.Window, "CallEntry");
    ASSERT_TRUE(saved.Find("lbProblem"));
    EXPECT_EQ(saved.Find("lbProblem")->Geometry, call->lbProblem->geometry());
    EXPECT_EQ(saved.Find("lbProblem")->Properties.value("text"), "Fault");
    ASSERT_TRUE(saved.Find("DBEdit1"));
    EXPECT_EQ(saved.Find("DBEdit1")->DataSet, "Calls");
    EXPECT_EQ(saved.Find("DBEdit1")->Field, "probdesc");
    // Saving also writes the window's size into its dictionary row, matched by class name.
    EXPECT_EQ(One("select width from qxddtabl where formname = 'TCallEntry'").toInt(),
              call->width());
    EXPECT_EQ(One("select height from qxddtabl where formname = 'TCallEntry'").toInt(),
              call->height());
    const QSize designedSize = call->size();

    // Saved, so closing asks nothing; leaving shows the main window.
    ChooseMenuItem(tool_, "miCloseForm");
    // The layout was just saved, so closing the form asks nothing. Zero answers were used.
    EXPECT_EQ(answers.Count(), 0);
    EXPECT_FALSE(main_->DesignedForm);
    EXPECT_TRUE(tool_->miLoadForm->isEnabled());
    ChooseMenuItem(tool_, "miExit");
    EXPECT_TRUE(main_->isVisible());
    DeleteClosedWindows();

    // A fresh main window opens the call so arranged.
    main_.reset();
    DeleteClosedWindows();
    main_ = s_->LogIn("ANNE", "pw");
    TCallEntry* reopened = OpenCall();
    ASSERT_TRUE(reopened);
    // The call window sizes its frame for the room it has, by a frame
    // allowance that may differ from the real frame by a point or two.
    EXPECT_EQ(reopened->width(), designedSize.width());
    EXPECT_NEAR(reopened->height(), designedSize.height(), 4);
    EXPECT_EQ(reopened->lbProblem->geometry(), saved.Find("lbProblem")->Geometry);
    EXPECT_EQ(reopened->MemProblem->geometry(), saved.Find("MemProblem")->Geometry);
    EXPECT_EQ(reopened->lbProblem->text(), "Fault");
    EXPECT_EQ(reopened->lbProblem->toolTip(), "What went wrong");
    EXPECT_TRUE(reopened->lbProblem->font().bold());
    ASSERT_TRUE(reopened->findChild<QLabel*>("Label1"));
    auto* shown = reopened->findChild<QLineEdit*>("DBEdit1");
    ASSERT_TRUE(shown);
    // The added edit is bound to a field in the reopened window, so it shows the call's problem
    // text just as the memo does.
    EXPECT_TRUE(TFieldBinding::Of(shown));
    EXPECT_EQ(shown->text(), "Printer on fire");
    EXPECT_EQ(reopened->MemProblem->toPlainText(), "Printer on fire");
    SaveScreenshot(reopened->window(), "designer_call_window_reopened");
    EXPECT_EQ(answers.Count(), 0) << answers.Texts().join("|").toStdString();
}

// Each case runs against the same fixture with the layout file removed first. The loop at the end
// separates the cases and cleans up after each one.
TEST_P(ScreenDesigner, EdgeCases) {
    ui::ScriptedAnswerer answers;
    const QString question = "Save form before closing?";
    // With this setting, the built call window hides sbRemote, as the first check shows. The case
    // about hidden controls depends on this.
    ExecWith(Db(), "update qxcontrl set rc_enable = 'F'", {});
    // The call window as built, for comparison.
    TCallEntry* built = OpenCall();
    ASSERT_TRUE(built);
    // The label's position in the window as built, before any layout file exists. Cases that must
    // fall back to the built layout compare against it.
    const QRect builtLabel = built->lbProblem->geometry();
    EXPECT_TRUE(built->sbRemote->isHidden());
    main_->MdiArea()->closeAllSubWindows();
    DeleteClosedWindows();
    // Selects the problem label and moves it one step right and one step down with the arrow keys.
    // That is enough to mark the design as changed.
    const auto nudge = [](TCallEntry* call) {
        ClickOn(call->lbProblem);
        PressKey(call, Qt::Key_Right);
        PressKey(call, Qt::Key_Down);
    };
    // Returns the layout file's bytes, or an empty array when there is no file to open.
    const auto bytes = [this] {
        QFile file(LayoutFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Builds a layout for the call window in which every named control has the given kind and
    // added flag and sits in DetailsPanel. Cases that need a different parent or extra properties
    // edit the result afterwards.
    const auto layoutOf = [](const QList<QPair<QString, QRect>>& controls, bool added = false,
                             const QString& kind = "QLabel") {
        TFormLayout layout;
        layout.Window = "CallEntry";
        for (const auto& [name, rect] : controls) {
            TDesignedControl c;
            c.Name = name;
            c.Kind = kind;
            c.Parent = "DetailsPanel";
            c.Geometry = rect;
            c.Added = added;
            layout.Controls << c;
        }
        return layout;
    };
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"an unchanged window closes without the question",
         [&] {
             // When nothing has changed, closing must neither ask the question nor create a file.
             ASSERT_TRUE(Design());
             ChooseMenuItem(tool_, "miCloseForm");
             EXPECT_FALSE(answers.Texts().contains(question));
             EXPECT_FALSE(main_->DesignedForm);
             EXPECT_FALSE(QFile::exists(LayoutFile()));
         }},
        {"a changed window asks; Cancel keeps the previous file",
         [&] {
             TCallEntry* call = Design();
             ASSERT_TRUE(call);
             nudge(call);
             ChooseMenuItem(tool_, "miSaveChanges");
             const QByteArray first = bytes();
             ASSERT_FALSE(first.isEmpty());
             nudge(call);
             EXPECT_TRUE(main_->DesignChanged);
             // Queues a "no" for the save question. The file on disk must then keep exactly the
             // bytes of the first save.
             answers.Answer(false);
             ChooseMenuItem(tool_, "miCloseForm");
             EXPECT_EQ(answers.Texts(), QStringList{question});
             EXPECT_EQ(bytes(), first);
             EXPECT_FALSE(main_->DesignedForm);
         }},
        {"the designed window's close box closes the form as the menu does",
         [&] {
             QPointer<TCallEntry> call = Design();
             ASSERT_TRUE(call);
             nudge(call);
             answers.Answer(false);
             // Pressing the window's own close box must go through the same question and cleanup
             // as the menu item does. After deferred deletion, the window is gone.
             PressCloseBox(call);
             EXPECT_EQ(answers.Texts(), QStringList{question});
             EXPECT_FALSE(main_->DesignedForm);
             EXPECT_TRUE(tool_->miLoadForm->isEnabled());
             DeleteClosedWindows();
             EXPECT_FALSE(call);
         }},
        {"the alignment palette lines up a multiple selection",
         [&] {
             TCallEntry* call = Design();
             ASSERT_TRUE(call);
             ClickOn(call->lbDateOpen);
             // Ctrl-clicking adds to the selection, so the expected selection lists both labels in
             // click order.
             QTest::mouseClick(call, Qt::LeftButton, Qt::ControlModifier, At(call->lbVia, {3, 3}));
             ASSERT_EQ(main_->FormDesigner->Selection(),
                       (QList<QWidget*>{call->lbDateOpen, call->lbVia}));
             auto* palette = main_->FormDesigner->Inspector();
             // The alignment actions live on the inspector. Aligning left edges and matching
             // widths are applied to the selection together.
             palette->findChild<QAction*>("AlignLefts")->trigger();
             palette->findChild<QAction*>("SameWidth")->trigger();
             EXPECT_EQ(call->lbVia->x(), call->lbDateOpen->x());
             EXPECT_EQ(call->lbVia->width(), call->lbDateOpen->width());
             EXPECT_TRUE(main_->DesignChanged);
         }},
        {"saving twice writes the file and the size each time",
         [&] {
             TCallEntry* call = Design();
             ASSERT_TRUE(call);
             nudge(call);
             ChooseMenuItem(tool_, "miSaveChanges");
             call->resize(500, 420);
             nudge(call);
             ChooseMenuItem(tool_, "miSaveChanges");
             EXPECT_EQ(ReadFormLayout(LayoutFile()).Find("lbProblem")->Geometry,
                       call->lbProblem->geometry());
             // Both save passes must update the same row, so the second save's size, 500 by 420,
             // replaces the first one.
             EXPECT_EQ(One("select width from qxddtabl where code = 'QXCALLS'").toInt(), 500);
             EXPECT_EQ(One("select height from qxddtabl where code = 'QXCALLS'").toInt(), 420);
             // A "yes" is queued, but no question is asked, because the second save left nothing
             // unsaved.
             answers.Answer(true);
             ChooseMenuItem(tool_, "miCloseForm");
             EXPECT_FALSE(answers.Texts().contains(question));
         }},
        {"a class name differing beyond case writes the file but no size",
         [&] {
             // The dictionary row's class name is changed so that it differs beyond letter case,
             // and its width is cleared. Saving then finds no row to update, and the width stays
             // null.
             ExecWith(Db(),
                      "update qxddtabl set formname = 'TCallEntries', width = null "
                      "where code = 'QXCALLS'",
                      {});
             TCallEntry* call = Design("tcallentry");
             ASSERT_TRUE(call);
             nudge(call);
             ChooseMenuItem(tool_, "miSaveChanges");
             EXPECT_TRUE(QFile::exists(LayoutFile()));
             EXPECT_TRUE(One("select width from qxddtabl where code = 'QXCALLS'").isNull());
             ChooseMenuItem(tool_, "miCloseForm");
             // The class name is restored, so that the cases after this one find the row again.
             ExecWith(Db(), "update qxddtabl set formname = 'TCallEntry' where code = 'QXCALLS'",
                      {});
         }},
        {"without a file the window keeps its own layout",
         [&] {
             TCallEntry* call = OpenCall();
             ASSERT_TRUE(call);
             // Without a file, the window keeps its built layout manager and positions, and it is
             // not flagged as designed.
             EXPECT_TRUE(call->layout());
             EXPECT_EQ(call->lbProblem->geometry(), builtLabel);
             EXPECT_FALSE(call->property("designApplied").toBool());
         }},
        {"unknown names and kinds outside the palette are skipped",
         [&] {
             TFormLayout layout =
                 layoutOf({{"lbProblem", {200, 8, 90, 20}}, {"NoSuchControl", {0, 0, 10, 10}}});
             // The layout adds a push button, which is not a palette kind, and names a control the
             // window does not have. Only the real label's geometry is applied.
             layout.Controls << layoutOf({{"Evil1", {0, 0, 50, 20}}}, true, "QPushButton").Controls;
             WriteFormLayout(LayoutFile(), layout);
             TCallEntry* call = OpenCall();
             ASSERT_TRUE(call);
             EXPECT_EQ(call->lbProblem->geometry(), QRect(200, 8, 90, 20));
             EXPECT_FALSE(call->findChild<QWidget*>("Evil1"));
             EXPECT_FALSE(call->findChild<QWidget*>("NoSuchControl"));
         }},
        {"a damaged or newer file is refused whole, naming it",
         [&] {
             // One file is cut off mid-object and the other declares version 9. Either one must
             // produce one error naming the file and leave the built layout in place.
             for (const QByteArray& text :
                  {QByteArray("{ \"version\": 1, \"controls\": [ {\"name\": \"lbProblem\""),
                   QByteArray("{\"version\": 9, \"controls\": []}")}) {
                 WriteFile(text);
                 answers.Clear();
                 TCallEntry* call = OpenCall();
                 ASSERT_TRUE(call);
                 ASSERT_EQ(answers.Count(ui::Kind::Error), 1);
                 EXPECT_TRUE(answers.Texts().first().contains("CallEntry.sfm"));
                 EXPECT_TRUE(call->layout());
                 EXPECT_EQ(call->lbProblem->geometry(), builtLabel);
                 main_->MdiArea()->closeAllSubWindows();
                 DeleteClosedWindows();
             }
         }},
        {"a layout does not show what the program hides",
         [&] {
             // The file places sbRemote and asks for it to be visible. The position is applied,
             // but the visible flag must not override the setting that hides the button.
             TFormLayout layout = layoutOf({{"sbRemote", {300, 8, 80, 24}}}, false, "QPushButton");
             layout.Controls.first().Parent = "CallEntry";
             layout.Controls.first().Properties.insert("visible", true);
             WriteFormLayout(LayoutFile(), layout);
             TCallEntry* call = OpenCall();
             ASSERT_TRUE(call);
             EXPECT_EQ(call->sbRemote->pos(), QPoint(300, 8));
             EXPECT_TRUE(call->sbRemote->isHidden());
         }},
        {"Ctrl+F12 does nothing in a window opened normally",
         [&] {
             TCallEntry* call = OpenCall();
             ASSERT_TRUE(call);
             // Ctrl+F12 is pressed in a normally opened window. It must neither attach a designer
             // nor drop the window's layout manager.
             PressKey(call->MemProblem, Qt::Key_F12, Qt::ControlModifier);
             EXPECT_FALSE(call->findChild<TDreamDesigner*>());
             EXPECT_TRUE(call->layout());
         }},
        {"a page control's pages are added and removed",
         [&] {
             TCallEntry* call = Design();
             ASSERT_TRUE(call);
             Place(call, 3, "TPageControl", 16, 120);
             auto* pages = call->findChild<QTabWidget*>("PageControl1");
             ASSERT_TRUE(pages);
             auto* edit = main_->FormDesigner->Inspector()->findChild<QLineEdit*>("EdPages");
             // Pages are typed as a comma-separated list of names. Typing the shorter list then
             // removes "Two", so the saved control has two pages with "Three" second.
             Enter(edit, "One, Two, Three");
             EXPECT_EQ(pages->count(), 3);
             Enter(edit, "One, Three");
             ChooseMenuItem(tool_, "miSaveChanges");
             ChooseMenuItem(tool_, "miCloseForm");
             TCallEntry* opened = OpenCall();
             ASSERT_TRUE(opened);
             auto* shown = opened->findChild<QTabWidget*>("PageControl1");
             ASSERT_TRUE(shown);
             ASSERT_EQ(shown->count(), 2);
             EXPECT_EQ(shown->tabText(1), "Three");
         }},
        {"a list box's entries typed in the inspector are saved and come back",
         [&] {
             TCallEntry* call = Design();
             ASSERT_TRUE(call);
             Place(call, 1, "TDBListBox", 16, 120);
             auto* list = call->findChild<QListWidget*>("DBListBox1");
             ASSERT_TRUE(list);
             TDesignInspector* inspector = main_->FormDesigner->Inspector();
             auto* dataSets = inspector->findChild<QComboBox*>("CbDataSet");
             dataSets->setFocus();
             TypeText(dataSets, "Calls");
             Enter(inspector->findChild<QLineEdit*>("EdField"), "stat");
             // The list is made taller so that all its rows are visible and clickable.
             auto* height = inspector->findChild<QSpinBox*>("EdHeight");
             height->setFocus();
             height->selectAll();
             TypeText(height, "64");
             PressKey(height, Qt::Key_Return);
             auto* items = inspector->findChild<QPlainTextEdit*>("EdItems");
             ASSERT_TRUE(items);
             ASSERT_TRUE(items->isEnabled());
             // The call's status "O" is not among them: shown besides, never saved.
             items->setFocus();
             // The typed text is C, then H, then a trailing X that is erased, leaving an empty
             // last line. The saved entries are just C and H. The record's own value O is shown
             // after them, but it is not saved.
             TypeText(items, "C");
             PressKey(items, Qt::Key_Return);
             TypeText(items, "H");
             PressKey(items, Qt::Key_Return);
             TypeText(items, "X");
             PressKey(items, Qt::Key_Backspace);
             EXPECT_EQ(ListTexts(list), (QStringList{"C", "H", "O"}));
             ASSERT_TRUE(list->currentItem());
             EXPECT_EQ(list->currentItem()->text(), "O");
             EXPECT_TRUE(main_->DesignChanged);
             SaveScreenshot(call, "designer_list_box_items");
             SaveScreenshot(inspector, "designer_list_box_inspector");
             // Another control's entries are not offered.
             ClickOn(call->lbProblem);
             // The entries editor is enabled only while a list box is selected.
             EXPECT_FALSE(items->isEnabled());
             ChooseMenuItem(tool_, "miSaveChanges");
             ChooseMenuItem(tool_, "miCloseForm");
             const TFormLayout layout = ReadFormLayout(LayoutFile());
             const TDesignedControl* saved = layout.Find("DBListBox1");
             ASSERT_TRUE(saved);
             EXPECT_EQ(saved->Properties.value("items").toStringList(), (QStringList{"C", "H"}));
             TCallEntry* opened = OpenCall();
             ASSERT_TRUE(opened);
             auto* shown = opened->findChild<QListWidget*>("DBListBox1");
             ASSERT_TRUE(shown);
             EXPECT_EQ(ListTexts(shown), (QStringList{"C", "H", "O"}));
             ASSERT_TRUE(shown->currentItem());
             EXPECT_EQ(shown->currentItem()->text(), "O");
             // Picking an entry while the call is edited writes it.
             opened->Calls.Edit();
             ClickOn(shown->viewport(), shown->visualItemRect(shown->item(1)).center());
             EXPECT_EQ(opened->Calls.DataSet()->FindField("stat")->AsString(), "H");
             opened->Calls.Cancel();
         }},
        {"a list box and a time edit from the palette write the user's edits",
         [&] {
             // Both controls come from a written file rather than the designer. They are bound to
             // stat and dateopen of the call's "Calls" source.
             TFormLayout layout = layoutOf({{"DBListBox1", {8, 8, 80, 60}}}, true, "TDBListBox");
             layout.Controls << layoutOf({{"OvcDbTimeEdit1", {100, 8, 80, 24}}}, true,
                                         "TOvcDbTimeEdit")
                                    .Controls;
             layout.Controls[0].DataSet = layout.Controls[1].DataSet = "Calls";
             layout.Controls[0].Field = "stat";
             layout.Controls[1].Field = "dateopen";
             WriteFormLayout(LayoutFile(), layout);
             TCallEntry* call = OpenCall();
             ASSERT_TRUE(call);
             auto* list = call->findChild<QListWidget*>("DBListBox1");
             auto* time = call->findChild<TNullableDateEdit*>("OvcDbTimeEdit1");
             ASSERT_TRUE(list);
             ASSERT_TRUE(time);
             ASSERT_TRUE(TFieldBinding::Of(list));
             ASSERT_TRUE(list->currentItem());
             EXPECT_EQ(list->currentItem()->text(), "O");
             // Call 1 opened at 9:00, as the fixture inserted it.
             EXPECT_EQ(time->text(), "09:00");
             // The list holds no saved entries, so it shows only the record's "O". Adding C makes
             // item 1 the entry to click.
             list->addItem("C");
             call->Calls.Edit();
             ClickOn(list->viewport(), list->visualItemRect(list->item(1)).center());
             time->setFocus();
             // The Up key raises the hour, so 9:00 becomes 10:00 in the field.
             PressKey(time, Qt::Key_Up);
             TOEDataSet* data = call->Calls.DataSet();
             EXPECT_EQ(data->FindField("stat")->AsString(), "C");
             EXPECT_EQ(data->FindField("dateopen")->AsDateTime().time(), QTime(10, 0));
             call->Calls.Cancel();
         }},
        {"a lookup from the palette picks the referenced table's codes",
         [&] {
             SeedRow(Db(), "qxctvia", {{"code", "PHONE"}, {"omethod", "Telephone"}});
             TFormLayout layout =
                 layoutOf({{"DBLookupCombobox1", {8, 8, 200, 21}}}, true, "TDBLookupCombobox");
             layout.Controls << layoutOf({{"DBLookupListBox1", {8, 40, 200, 21}}}, true,
                                         "TDBLookupListBox")
                                    .Controls;
             for (TDesignedControl& c : layout.Controls) c.DataSet = "Calls";
             layout.Controls[0].Field = "omethod";
             // probdesc references no table, so this control acts as a plain code box. Its Table()
             // is empty and it shows the raw field value.
             layout.Controls[1].Field = "probdesc";  // no reference: a plain code box
             WriteFormLayout(LayoutFile(), layout);
             TCallEntry* call = OpenCall();
             ASSERT_TRUE(call);
             auto* via = call->findChild<THKWDBReference*>("DBLookupCombobox1");
             auto* plain = call->findChild<THKWDBReference*>("DBLookupListBox1");
             ASSERT_TRUE(via);
             ASSERT_TRUE(plain);
             // The table name is compared in lower case, so the check does not depend on how the
             // reference is spelled.
             EXPECT_EQ(via->Table().toLower(), "qxctvia");
             EXPECT_TRUE(plain->Table().isEmpty());
             EXPECT_EQ(plain->Code(), "Printer on fire");
             // The drop-down button only while editing, and only where there
             // is a list to drop down: the plain code box never has one.
             EXPECT_TRUE(via->DropDownButton()->isHidden());
             EXPECT_TRUE(plain->DropDownButton()->isHidden());
             call->Calls.Edit();
             EXPECT_FALSE(via->DropDownButton()->isHidden());
             EXPECT_TRUE(plain->DropDownButton()->isHidden());
             EXPECT_FALSE(plain->CodeBox()->isReadOnly());
             via->CodeBox()->setFocus();
             // Typing a code into the code box writes it straight to the bound field.
             TypeText(via->CodeBox(), "PHONE");
             SaveScreenshot(call->window(), "designer_added_lookups");
             EXPECT_EQ(call->Calls.DataSet()->FindField("omethod")->AsString(), "PHONE");
             call->Calls.Cancel();
         }},
        {"an added image gets its picture from a file and keeps it",
         [&] {
             QTemporaryDir dir;
             const QString png = dir.filePath("logo.png");
             // A text file given a picture's extension. Loading it must raise exactly one error,
             // and it must not change the image.
             const QString text = dir.filePath("notes.png");
             QImage logo(6, 4, QImage::Format_RGB32);
             logo.fill(Qt::red);
             ASSERT_TRUE(logo.save(png));
             QFile notes(text);
             ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
             notes.write("not a picture");
             notes.close();
             TCallEntry* call = Design();
             ASSERT_TRUE(call);
             Place(call, 2, "TImage", 16, 120);
             auto* image = call->findChild<QLabel*>("Image1");
             ASSERT_TRUE(image);
             auto* button = main_->FormDesigner->Inspector()->findChild<QPushButton*>("BtPicture");
             ASSERT_TRUE(button);
             ASSERT_TRUE(button->isEnabled());
             // The bad file is loaded first and the real picture last, so the image ends up
             // holding the 6 by 4 red picture.
             for (const QString& file : {text, png}) {
                 auto watch = WhenModalShows<QFileDialog>([&](QFileDialog* d) {
                     auto* name = d->findChild<QLineEdit*>("fileNameEdit");
                     ASSERT_TRUE(name);
                     name->setText(file);
                     PressKey(name, Qt::Key_Return);
                 });
                 ClickOn(button);
                 EXPECT_EQ(watch.Shown(), 1);
             }
             EXPECT_EQ(answers.Count(ui::Kind::Error), 1);
             EXPECT_EQ(image->pixmap().size(), QSize(6, 4));
             EXPECT_TRUE(main_->DesignChanged);
             ClickOn(call->lbProblem);
             // The picture button is enabled only while an image is selected.
             EXPECT_FALSE(button->isEnabled());
             ChooseMenuItem(tool_, "miSaveChanges");
             ChooseMenuItem(tool_, "miCloseForm");
             TCallEntry* opened = OpenCall();
             ASSERT_TRUE(opened);
             auto* shown = opened->findChild<QLabel*>("Image1");
             ASSERT_TRUE(shown);
             // Unlike a data image, a picture loaded into an added image is kept in the layout, so
             // it comes back on reopening.
             EXPECT_EQ(shown->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
         }},
        {"an added control dragged onto a page control moves onto its page",
         [&] {
             TCallEntry* call = Design();
             ASSERT_TRUE(call);
             Place(call, 0, "TLabel", 12, 40);
             Place(call, 3, "TPageControl", 200, 200);
             // The page control is made 120 high so that its page has room for the label to be
             // dropped on.
             auto* height = main_->FormDesigner->Inspector()->findChild<QSpinBox*>("EdHeight");
             height->setFocus();
             height->selectAll();
             TypeText(height, "120");
             PressKey(height, Qt::Key_Return);
             auto* label = call->findChild<QLabel*>("Label1");
             auto* pages = call->findChild<QTabWidget*>("PageControl1");
             ASSERT_TRUE(label);
             ASSERT_TRUE(pages);
             QWidget* page = pages->currentWidget();
             ASSERT_TRUE(page);
             ASSERT_NE(label->parentWidget(), page);
             // The label is dragged from its centre to the centre of the page. Dropping it there
             // reparents the label onto the page.
             Drag(call, At(label, label->rect().center()),
                  At(page, {page->width() / 2, page->height() / 2}));
             EXPECT_EQ(label->parentWidget(), page);
             // The designed window goes with "Close Form": its page by name.
             const QString pageName = page->objectName();
             ChooseMenuItem(tool_, "miSaveChanges");
             ChooseMenuItem(tool_, "miCloseForm");
             // The saved parent is the page's object name, and reopening puts the label back on
             // the page of that name.
             EXPECT_EQ(ReadFormLayout(LayoutFile()).Find("Label1")->Parent, pageName);
             TCallEntry* opened = OpenCall();
             ASSERT_TRUE(opened);
             auto* shown = opened->findChild<QLabel*>("Label1");
             ASSERT_TRUE(shown);
             EXPECT_EQ(shown->parentWidget()->objectName(), pageName);
         }},
        {"a forms folder stored without its separator is used as stored",
         [&] {
             // The folder is stored as "forms" with no trailing separator. Logging in again makes
             // the new setting take effect.
             ExecWith(Db(), "update qxcontrl set forms_dir = 'forms'", {});
             main_->MdiArea()->closeAllSubWindows();
             main_.reset();
             DeleteClosedWindows();
             main_ = s_->LogIn("ANNE", "pw");
             // The folder and the data area name are joined exactly as stored, with no separator
             // added, which gives "formsMain".
             EXPECT_TRUE(LayoutFile().endsWith("/formsMain/CallEntry.sfm"));
             TCallEntry* call = Design();
             ASSERT_TRUE(call);
             nudge(call);
             ChooseMenuItem(tool_, "miSaveChanges");
             EXPECT_TRUE(QFile::exists(LayoutFile()));
             ChooseMenuItem(tool_, "miCloseForm");
         }},
    };
    // An ASSERT inside a case ends only that case's lambda, so a fatal failure is checked after
    // cleanup to stop the whole run. Cleanup checks main_ before closing its windows, because a
    // case may have replaced the main window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a layout file, so a file saved by one case cannot change the
        // next.
        QFile::remove(LayoutFile());
        answers.Clear();
        c.run();
        delete main_->DesignedForm.data();
        delete tool_.data();
        if (main_) main_->MdiArea()->closeAllSubWindows();
        DeleteClosedWindows();
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Every designable window that exists: designed and saved without a change,
// then opened as a user opens it, shows every control where it was.
TEST_P(ScreenDesigner, EveryDesignableWindowRoundTripsAnUnchangedLayout) {
    // Every window is designed, saved untouched, and then opened the way a user opens it. Every
    // saved control that exists there must be at its saved geometry.
    ui::ScriptedAnswerer answers;
    const QStringList windows = {
        "TCallEntry", "TMaintClient", "TMaintSevType",   "TSActionTypeMaint", "TSProbType",
        "TSHolidays", "TSSLA",        "TSResources",     "TTResTypes",        "TfrmManufacturers",
        "TUsers",     "TSUserGroups", "TfrmStdProblems", "TfrmStdResolutions"};
    for (const QString& name : windows) {
        SCOPED_TRACE(name.toStdString());
        tool_ = new TfrmScreenDesigner(*main_);
        tool_->EditScreen(name);
        QWidget* designed = main_->DesignedForm;
        ASSERT_TRUE(designed);
        // The layout file is named after the designed window's object name, not after the class
        // name passed to EditScreen.
        const QString file = main_->FormLayoutFile(designed->objectName());
        ChooseMenuItem(tool_, "miSaveChanges");
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        const TFormLayout saved = ReadFormLayout(file);
        EXPECT_GT(saved.Controls.size(), 2);
        ChooseMenuItem(tool_, "miCloseForm");
        delete tool_.data();
        DeleteClosedWindows();

        // ShowForm takes the class name without its leading 'T', for example "CallEntry" for
        // "TCallEntry".
        ASSERT_TRUE(main_->ShowForm(name.mid(1)));
        QWidget* opened = main_->MdiArea()->currentSubWindow()->widget();
        ASSERT_TRUE(opened);
        EXPECT_TRUE(opened->property("designApplied").toBool());
        int moved = 0;
        for (const TDesignedControl& c : saved.Controls) {
            auto* control = opened->findChild<QWidget*>(c.Name);
            // A saved control that the opened window does not have is skipped, not counted as
            // moved.
            if (!control) continue;
            if (control->geometry() != c.Geometry) {
                ++moved;
                ADD_FAILURE() << c.Name.toStdString() << " moved";
            }
        }
        EXPECT_EQ(moved, 0);
        main_->MdiArea()->closeAllSubWindows();
        DeleteClosedWindows();
    }
    // The call action dialog is designed on its own (it opens from a call).
    tool_ = new TfrmScreenDesigner(*main_);
    // This dialog is opened in the designer as a top-level window of its own. Its layout file is
    // named without the 'T'.
    tool_->EditScreen("TfrmCallAction");
    ASSERT_TRUE(main_->DesignedForm);
    EXPECT_TRUE(main_->DesignedForm->isWindow());
    ChooseMenuItem(tool_, "miSaveChanges");
    EXPECT_GT(ReadFormLayout(main_->FormLayoutFile("frmCallAction")).Controls.size(), 5);
    ChooseMenuItem(tool_, "miCloseForm");
    EXPECT_EQ(answers.Count(ui::Kind::Error), 0) << answers.Texts().join("|").toStdString();
}

// The call action dialog keeps its designed size instead of fitting itself.
TEST_P(ScreenDesigner, CallActionDialogKeepsItsDesignedSize) {
    ui::ScriptedAnswerer answers;
    SeedRow(Db(), "qxaction",
            {{"callnumber", 1},
             {"actnumber", 1},
             {"act_co", "OPEN"},
             {"act_date", QDateTime(QDate(2026, 1, 5), QTime(9, 0))},
             {"person_co", "ADMIN"},
             {"act_coment", "Call Opened"}});
    // An empty layout file means a layout applies to the dialog. The size then comes from its
    // dictionary row, 700 by 520, instead of the dialog fitting itself.
    WriteFormLayout(main_->FormLayoutFile("frmCallAction"), TFormLayout{});
    ExecWith(Db(), "update qxddtabl set width = 700, height = 520 where code = 'QXACTION'", {});
    TCallEntry* call = OpenCall();
    ASSERT_TRUE(call);
    QSize shown;
    // The size is read inside the handler, while the modal dialog is showing; OK then closes the
    // dialog.
    auto view = WhenModalShows<TfrmCallAction>([&](TfrmCallAction* d) {
        shown = d->size();
        ClickOn(d->btOK);
    });
    // Double-clicking the actions grid opens the seeded action of call 1 in the dialog.
    call->ActionsGridDblClick();
    EXPECT_EQ(view.Shown(), 1);
    EXPECT_EQ(shown, QSize(700, 520));
}

TEST_P(ScreenDesigner, OnlyUsersWithTheRightSeeTheDesigner) {
    // JOE is added without the extra argument ANNE was given, and logging in as JOE must leave the
    // designer menu item hidden.
    s_->AddUser("JOE", "pw");
    main_.reset();
    DeleteClosedWindows();
    main_ = s_->LogIn("JOE", "pw");
    QAction* item = FindMenuItem(main_.get(), "miFormDesigner");
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isVisible());
}

// A picture kept in a binary column, on both kinds of database: a data image
// added in the designer and bound in its inspector; in the window so laid
// out the user pastes, loads and clears the picture while the row is edited,
// and the posted row holds it as PNG bytes that a later window shows.
class DataPicture : public ::testing::TestWithParam<Backend> {
protected:
    // A window on the pictures table, as a module window shows one: its data
    // source named, a code box bound to it.
    struct PictureWindow {
        // Members are built in their declared order: widget, then data, then source. So the data
        // set already exists when the source takes its address.
        explicit PictureWindow(THdbc* db) : data(db), source(&data) {
            widget.setObjectName("PictureWindow");
            widget.resize(320, 200);
            // The source's object name is what the inspector's data set list offers, and what a
            // saved layout binds to.
            source.setObjectName("Pictures");
            data.SetSQL("select * from pictures");
            // Posting updates the pictures table, with code as the key.
            data.SetUpdateTarget("pictures", {"code"});
            auto* code = new QLineEdit(&widget);
            code->setObjectName("EdCode");
            code->setGeometry(8, 8, 80, 24);
            TFieldBinding::Bind(code, &source, "code");
            source.Open();
            widget.show();
        }
        QWidget widget;
        TOEDataSet data;
        TDataSource source;
    };

    void SetUp() override {
        TestApplication();
        InstallDesignControls();
        database_ = std::make_unique<TestDatabase>(GetParam());
        db_ = database_->Connect();
        // The binary column type differs by backend: bytea on Postgres, blob otherwise. Row 'A'
        // starts with a null photo.
        db_->ExecSQL(QStringLiteral("create table pictures (code varchar(10) not null, photo %1, "
                                    "primary key (code))")
                         .arg(GetParam() == Backend::Postgres ? "bytea" : "blob"));
        db_->ExecSQL("insert into pictures (code) values ('A')");
    }
    // Reads the stored photo through a fresh data set, so the value comes from the database rather
    // than from a window's buffer. A null column gives an empty array.
    QByteArray Stored() {
        TOEDataSet row(db_.get());
        row.SetSQL("select photo from pictures where code = 'A'");
        row.Open();
        return row.FieldByName("photo").IsNull() ? QByteArray()
                                                 : row.FieldByName("photo").Value().toByteArray();
    }
    // An 8 by 6 picture in one colour. The size and the colour at any pixel identify which picture
    // a control or a row holds.
    static QImage Filled(QColor colour) {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<THdbc> db_;
};

TEST_P(DataPicture, IsPastedLoadedAndClearedAndStoredAsPng) {
    ui::ScriptedAnswerer answers;
    QTemporaryDir dir;
    const QString file = dir.filePath("PictureWindow.sfm");
    {
        // Designed: a data image from the palette, bound to the photo.
        PictureWindow w(db_.get());
        // The designer lives only inside this block and is switched off before it is destroyed.
        // Only the layout file is carried forward.
        TDreamDesigner designer(&w.widget);
        designer.SetActive(true);
        // Arms the data image kind, so the next click in the window places DBImage1 there.
        designer.SetPendingKind("TDBImage");
        QTest::mouseClick(&w.widget, Qt::LeftButton, {}, {100, 10});
        QWidget* added = w.widget.findChild<TDBImage*>("DBImage1");
        ASSERT_TRUE(added);
        TDesignInspector* inspector = designer.Inspector();
        auto* dataSets = inspector->findChild<QComboBox*>("CbDataSet");
        ASSERT_GE(dataSets->findText("Pictures"), 0);
        dataSets->setFocus();
        TypeText(dataSets, "Pictures");
        Enter(inspector->findChild<QLineEdit*>("EdField"), "photo");
        // A picture has no caption to edit (one would take its place).
        EXPECT_FALSE(inspector->findChild<QLineEdit*>("EdText")->isEnabled());
        designer.SetGeometry(added, {96, 8, 96, 72});
        designer.SaveToFile(file);
        designer.SetActive(false);
    }
    const TFormLayout layout = ReadFormLayout(file);
    const TDesignedControl* saved = layout.Find("DBImage1");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Field, "photo");
    // The file records the binding but no picture, because the picture belongs to the row.
    EXPECT_TRUE(saved->Picture.isEmpty());

    PictureWindow w(db_.get());
    ASSERT_TRUE(LoadLayoutFile(&w.widget, file));
    auto* image = w.widget.findChild<TDBImage*>("DBImage1");
    ASSERT_TRUE(image);
    ASSERT_TRUE(TFieldBinding::Of(image));
    // The row's photo is still null, so the bound image starts empty.
    EXPECT_TRUE(image->pixmap().isNull());
    QGuiApplication::clipboard()->setImage(Filled(Qt::red));

    // Browsing: nothing can change the picture.
    image->setFocus();
    // While browsing, neither Ctrl+V nor the paste menu item may change the picture or the field.
    PressKey(image, Qt::Key_V, Qt::ControlModifier);
    ChooseMenuItem(image, "miPastePicture");
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_TRUE(w.data.FieldByName("photo").IsNull());

    // Edited: Ctrl+V pastes; the field holds PNG bytes; Post stores them.
    w.source.Edit();
    PressKey(image, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(image->pixmap().size(), QSize(8, 6));
    const QByteArray pasted = w.data.FieldByName("photo").Value().toByteArray();
    // The field holds PNG bytes, which begin with the PNG signature whatever the clipboard held.
    EXPECT_TRUE(pasted.startsWith("\x89PNG\r\n\x1a\n"));
    w.source.Post();
    // The posted bytes are read back from the database and decoded as PNG. Size and colour must
    // survive the round trip.
    const QImage stored = QImage::fromData(Stored(), "PNG");
    ASSERT_EQ(stored.size(), QSize(8, 6));
    EXPECT_EQ(stored.pixelColor(3, 3), QColor(Qt::red));

    // Read back by a later window; its menu loads a file, Cancel undoes it.
    PictureWindow later(db_.get());
    ASSERT_TRUE(LoadLayoutFile(&later.widget, file));
    auto* shown = later.widget.findChild<TDBImage*>("DBImage1");
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->pixmap().size(), QSize(8, 6));
    EXPECT_EQ(shown->pixmap().toImage().pixelColor(3, 3), QColor(Qt::red));
    {
        TDreamDesigner designer(&later.widget);
        designer.SetActive(true);
        designer.Select(shown);
        SaveScreenshot(&later.widget, "designer_data_picture");
        SaveScreenshot(designer.Inspector(), "designer_data_picture_inspector");
        // The row's picture is data: a layout saved now does not keep it.
        designer.SaveToFile(file);
        designer.SetActive(false);
        const TFormLayout again = ReadFormLayout(file);
        ASSERT_TRUE(again.Find("DBImage1"));
        EXPECT_TRUE(again.Find("DBImage1")->Picture.isEmpty());
    }
    const QString blue = dir.filePath("blue.png");
    ASSERT_TRUE(Filled(Qt::blue).save(blue));
    later.source.Edit();
    // The file dialog is answered by typing the path and pressing Return. It must show exactly
    // once.
    auto load = WhenModalShows<QFileDialog>([&](QFileDialog* d) {
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        name->setText(blue);
        PressKey(name, Qt::Key_Return);
    });
    ChooseMenuItem(shown, "miLoadPicture");
    EXPECT_EQ(load.Shown(), 1);
    EXPECT_EQ(shown->pixmap().toImage().pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(
        QImage::fromData(later.data.FieldByName("photo").Value().toByteArray()).pixelColor(3, 3),
        QColor(Qt::blue));
    // Cancel restores the red picture the row still holds, and the database keeps exactly the
    // pasted bytes.
    later.source.Cancel();
    EXPECT_EQ(shown->pixmap().toImage().pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(Stored(), pasted);

    // Cleared from the menu and posted: the column is null.
    later.source.Edit();
    // Clearing in edit and then posting writes a null. Stored() turns the null into an empty
    // array.
    ChooseMenuItem(shown, "miClearPicture");
    EXPECT_TRUE(shown->pixmap().isNull());
    later.source.Post();
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_EQ(answers.Count(), 0) << answers.Texts().join("|").toStdString();
}

// Each backend becomes its own test, and the test name carries the backend's name.
INSTANTIATE_TEST_SUITE_P(Backends, DataPicture,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// The designed size on both kinds of database: the row is found by class
// name whatever its letter case, and no other row changes.
class DesignedSize : public ::testing::TestWithParam<Backend> {};

// The class name is stored in upper case, so SaveDesignedSize must match it without regard to
// case. After the save, only one row may have a width.
TEST_P(DesignedSize, IsWrittenToTheWindowsDictionaryRow) {
    TestDataArea area(GetParam());
    auto db = area.Connect();
    ExecWith(*db, "update qxddtabl set formname = 'TCALLENTRY' where code = 'QXCALLS'", {});
    SaveDesignedSize(*db, "CallEntry", 700, 500);
    EXPECT_EQ(SelectValue(*db, "select width from qxddtabl where code = 'QXCALLS'").toInt(), 700);
    EXPECT_EQ(SelectValue(*db, "select height from qxddtabl where code = 'QXCALLS'").toInt(), 500);
    EXPECT_EQ(SelectValue(*db, "select count(*) from qxddtabl where width is not null").toInt(), 1);
    // "CallEntr" is only a prefix of the class name and matches no row, so the stored width stays
    // 700.
    SaveDesignedSize(*db, "CallEntr", 10, 10);
    EXPECT_EQ(SelectValue(*db, "select width from qxddtabl where code = 'QXCALLS'").toInt(), 700);
    const QList<TDesignableScreen> screens = DesignableScreens(*db);
    ASSERT_FALSE(screens.isEmpty());
    // The list of screens is sorted by description, and every entry names a class.
    EXPECT_TRUE(std::is_sorted(screens.begin(), screens.end(), [](const auto& a, const auto& b) {
        return a.Description < b.Description;
    }));
    for (const TDesignableScreen& screen : screens) EXPECT_FALSE(screen.FormName.isEmpty());
}

// Each case gives a forms folder setting, a data area name and the expected paths. Own is the
// area's file and Shared is the file all areas share.
TEST(FormLayoutFiles, ARelativeFolderIsEachDataAreasOwn) {
    const struct {
        const char* formsDir;
        const char* area;
        QString own;
        QString shared;
    } cases[] = {
        {"forms/", "Main", "/srv/qx/forms/Main/CallEntry.sfm", "/srv/qx/forms/CallEntry.sfm"},
        {" forms/ ", "Training", "/srv/qx/forms/Training/CallEntry.sfm",
         "/srv/qx/forms/CallEntry.sfm"},
        {"forms/", "Sales 2/3", "/srv/qx/forms/Sales_2_3/CallEntry.sfm",
         "/srv/qx/forms/CallEntry.sfm"},
        {"/srv/layouts/", "Main", "/srv/layouts/CallEntry.sfm", "/srv/layouts/CallEntry.sfm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        const TFormLayoutFiles files = FormLayoutFiles(c.formsDir, "/srv/qx", c.area, "CallEntry");
        EXPECT_EQ(QDir::cleanPath(files.Own), c.own);
        EXPECT_EQ(QDir::cleanPath(files.Shared), c.shared);
        // With neither file on disk, the readable path is the shared one.
        EXPECT_EQ(files.Readable(), files.Shared);  // neither file is there
    }
}

// The layouts of one data area: the designer saves into the area's own
// folder; a layout saved before in the folder all areas share still applies
// until the area has its own.
class LayoutPerDataArea : public ::testing::TestWithParam<Backend> {};

TEST_P(LayoutPerDataArea, TheDesignerSavesTheAreasOwnAndTheSharedOneStillReads) {
    ClientSession s(GetParam());
    ExecWith(s.Db(),
             "insert into qxcalls (callnumber, dateopen, stat, probdesc) values (1, :d, 'O', 'x')",
             {{"d", QDateTime(QDate(2026, 1, 5), QTime(9, 0))}});
    ui::ScriptedAnswerer answers;
    auto main = s.LogIn("ADMIN", s.Area().AdminPassword());
    const QString folder = QFileInfo(s.IniFile()).absolutePath();
    // The area's own file lies under forms/Main beside the session's ini file. The shared file
    // lies directly in forms.
    const QString own = main->FormLayoutFile("CallEntry");
    const QString shared = QDir(folder).filePath("forms/CallEntry.sfm");
    EXPECT_EQ(QDir::cleanPath(own), QDir(folder).filePath("forms/Main/CallEntry.sfm"));

    // A layout of the shared folder moves the call number's label.
    ASSERT_TRUE(main->OpenCall(1));
    auto* call = LatestWindow<TCallEntry>(main->MdiArea());
    ASSERT_TRUE(call);
    // Captures the built call window's full layout once. Each step only moves the call number's
    // label in this captured layout before writing it.
    TFormLayout layout = CaptureLayout(call, DesignArea(call));
    main->MdiArea()->closeAllSubWindows();
    DeleteClosedWindows();
    const auto moveLabel = [&](const QString& file, QPoint to) {
        for (TDesignedControl& c : layout.Controls)
            if (c.Name == "lbCallNo") c.Geometry.moveTopLeft(to);
        WriteFormLayout(file, layout);
    };
    const struct {
        const char* what;
        const QString& file;
        QPoint at;
    } steps[] = {{"shared only", shared, {300, 300}}, {"the area's own first", own, {320, 340}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        moveLabel(step.file, step.at);
        ASSERT_TRUE(main->OpenCall(1));
        call = LatestWindow<TCallEntry>(main->MdiArea());
        ASSERT_TRUE(call);
        QWidget* label = call->findChild<QWidget*>("lbCallNo");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->pos(), step.at);
        // The laid-out window still stretches its notebook when made larger.
        QWidget* notebook = call->findChild<QWidget*>("OvcNotebook1");
        const QSize was = notebook->size();
        // The window is enlarged by 120 by 80. The notebook must gain exactly the 120 in width,
        // and some height.
        call->parentWidget()->resize(call->parentWidget()->size() + QSize(120, 80));
        QCoreApplication::processEvents();
        EXPECT_EQ(notebook->width(), was.width() + 120);
        EXPECT_GT(notebook->height(), was.height());
        main->MdiArea()->closeAllSubWindows();
        DeleteClosedWindows();
    }
    // Saved by the designer: the area's own file, the shared one untouched.
    QFile::remove(own);
    const QByteArray before = [&] {
        QFile f(shared);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    auto* tool = new TfrmScreenDesigner(*main);
    tool->EditScreen("TCallEntry");
    ChooseMenuItem(tool, "miSaveChanges");
    ChooseMenuItem(tool, "miCloseForm");
    delete tool;
    DeleteClosedWindows();
    EXPECT_TRUE(QFileInfo::exists(own));
    QFile after(shared);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_EQ(answers.Count(ui::Kind::Error), 0) << answers.Texts().join("|").toStdString();
    CloseMainWindow(main);
}

// The record dialogs the list of screens names are designed on their own
// (they open from a window): each opens in the designer and saves.
class DesignedDialogs : public ::testing::TestWithParam<Backend> {};

TEST_P(DesignedDialogs, EveryRecordDialogOfTheListCanBeDesigned) {
    ClientSession s(GetParam());
    ui::ScriptedAnswerer answers;
    auto main = s.LogIn("ADMIN", s.Area().AdminPassword());
    QStringList listed;
    for (const TDesignableScreen& screen : DesignableScreens(s.Db())) listed << screen.FormName;
    for (const char* dialog : {"TfrmCallAction", "TfrmCMAction", "TfrmPRItem", "TfrmPOItem"}) {
        SCOPED_TRACE(dialog);
        // Each dialog must appear in the list of screens, matched without regard to case. It must
        // open in the designer as a top-level window, and its saved layout must have more than
        // five controls.
        EXPECT_TRUE(listed.contains(dialog, Qt::CaseInsensitive));
        auto* tool = new TfrmScreenDesigner(*main);
        tool->EditScreen(dialog);
        ASSERT_TRUE(main->DesignedForm);
        EXPECT_TRUE(main->DesignedForm->isWindow());
        ChooseMenuItem(tool, "miSaveChanges");
        EXPECT_GT(ReadFormLayout(main->FormLayoutFile(QString(dialog).mid(1))).Controls.size(), 5);
        ChooseMenuItem(tool, "miCloseForm");
        delete tool;
        DeleteClosedWindows();
    }
    EXPECT_EQ(answers.Count(ui::Kind::Error), 0) << answers.Texts().join("|").toStdString();
    CloseMainWindow(main);
}

INSTANTIATE_TEST_SUITE_P(Backends, DesignedDialogs,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

INSTANTIATE_TEST_SUITE_P(Backends, LayoutPerDataArea,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

INSTANTIATE_TEST_SUITE_P(Backends, DesignedSize,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// This suite runs on SQLite only.
INSTANTIATE_TEST_SUITE_P(Backends, ScreenDesigner, ::testing::Values(Backend::Sqlite),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
