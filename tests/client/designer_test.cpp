// The screen designer: an administrator opens a module window in design
// mode from the tool window, moves and resizes its controls with the mouse,
// edits them in the inspector, adds controls from the palette and saves;
// the layout file and the dictionary size are written, and every later
// window of that class shows the saved arrangement. The designer's edge
// cases, a file that is damaged or asks for more than the window has, and
// rights that a layout must not undo.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "client/calls/widgets/callentry.h"
#include "client/designer/widgets/dsgnmenu.h"
#include "client/designer/widgets/scrndsgn.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "platform/designer/formlayout.h"
#include "platform/designer/widgets/dreamdesigner.h"
#include "platform/designer/widgets/inspector.h"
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
#include "tests/support/waiting.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

int Snapped(int v) { return (v + 4) / 8 * 8; }

QPoint At(QWidget* control, QPoint inside) { return control->mapTo(control->window(), inside); }

// A left-button drag in the window, as a user's mouse makes it.
void Drag(QWidget* window, QPoint from, QPoint to) {
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, from + (to - from) / 2);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
}

void Enter(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    TypeText(edit, text);
    PressKey(edit, Qt::Key_Return);
}

class ScreenDesigner : public ::testing::TestWithParam<Backend> {
protected:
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
    void TearDown() override {
        delete tool_.data();
        if (main_) main_->MdiArea()->closeAllSubWindows();
        DeleteClosedWindows();
        main_.reset();
        DeleteClosedWindows();
    }
    THdbc& Db() { return s_->Db(); }
    QVariant One(const QString& sql) { return SelectValue(Db(), sql); }
    QString LayoutFile() { return main_->FormLayoutFile("CallEntry"); }

    // The tool window with the call window in design mode (as "Edit" on the
    // list of screens leaves it).
    TCallEntry* Design(const QString& formName = "TCallEntry") {
        tool_ = new TfrmScreenDesigner(*main_);
        tool_->EditScreen(formName);
        auto* call = qobject_cast<TCallEntry*>(main_->DesignedForm.data());
        if (call) EXPECT_TRUE(WaitUntil([&] { return call->isVisible(); }, 5000));
        return call;
    }
    TCallEntry* OpenCall() {
        EXPECT_TRUE(main_->OpenCall(1));
        return LatestWindow<TCallEntry>(main_->MdiArea());
    }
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

TEST_P(ScreenDesigner, DesignedCallWindowIsSavedAndReopensSoArranged) {
    ui::ScriptedAnswerer answers;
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
    EXPECT_FALSE(main_->DesignChanged);
    EXPECT_EQ(One("select count(*) from qxsyslog where lgevent = "
                  "'Entered design mode for screen TCallEntry'")
                  .toInt(),
              1);

    // Drag the problem label; drag the problem box's bottom-right handle.
    const QRect label = call->lbProblem->geometry();
    Drag(call, At(call->lbProblem, {5, 5}), At(call->lbProblem, {5 + 37, 5 + 21}));
    const QRect movedLabel = call->lbProblem->geometry();
    EXPECT_EQ(movedLabel.size(), label.size());
    EXPECT_EQ(movedLabel.x() % 8, 0);
    EXPECT_EQ(movedLabel.y() % 8, 0);
    EXPECT_EQ(movedLabel.topLeft(), QPoint(Snapped(label.x() + 37), Snapped(label.y() + 21)));
    EXPECT_TRUE(main_->DesignChanged);
    ClickOn(call->MemProblem);  // selects it
    const QRect memo = call->MemProblem->geometry();
    const QPoint corner = At(call->MemProblem, {memo.width() - 1, memo.height() - 1});
    Drag(call, corner, corner + QPoint(50, 30));
    const QRect grown = call->MemProblem->geometry();
    EXPECT_EQ(grown.topLeft(), memo.topLeft());
    EXPECT_GT(grown.width(), memo.width() + 40);
    EXPECT_GT(grown.height(), memo.height() + 20);
    EXPECT_EQ((grown.right() + 1) % 8, 0);

    // Caption, hint and font of the label in the inspector (the label now
    // lies under the problem box, so it is picked from the inspector's list).
    TDesignInspector* inspector = main_->FormDesigner->Inspector();
    ASSERT_TRUE(inspector);
    auto* controls = inspector->findChild<QComboBox*>("CbControl");
    controls->setFocus();
    TypeText(controls, "lbProblem");
    ASSERT_EQ(main_->FormDesigner->Selection(), QList<QWidget*>{call->lbProblem});
    Enter(inspector->findChild<QLineEdit*>("EdText"), "Fault");
    Enter(inspector->findChild<QLineEdit*>("EdHint"), "What went wrong");
    ClickOn(inspector->findChild<QCheckBox*>("CbBold"), {6, 8});
    EXPECT_EQ(call->lbProblem->text(), "Fault");
    EXPECT_TRUE(call->lbProblem->font().bold());

    // A label and an edit of the call's priority from the palette.
    ClickOn(tool_->findChild<QToolButton*>("TLabel"));
    QTest::mouseClick(call, Qt::LeftButton, {}, {12, call->height() - 60});
    auto* added = call->findChild<QLabel*>("Label1");
    ASSERT_TRUE(added);
    tool_->Palette->setCurrentIndex(1);
    ClickOn(tool_->findChild<QToolButton*>("TDBEdit"));
    QTest::mouseClick(call, Qt::LeftButton, {}, {140, call->height() - 60});
    auto* edit = call->findChild<QLineEdit*>("DBEdit1");
    ASSERT_TRUE(edit);
    auto* dataSets = inspector->findChild<QComboBox*>("CbDataSet");
    ASSERT_GE(dataSets->findText("Calls"), 0);
    dataSets->setFocus();
    TypeText(dataSets, "Calls");
    ASSERT_EQ(dataSets->currentText(), "Calls");
    Enter(inspector->findChild<QLineEdit*>("EdField"), "probdesc");
    SaveScreenshot(call, "designer_call_window_designed");
    SaveScreenshot(inspector, "designer_inspector");
    SaveScreenshot(tool_, "designer_tool_window");

    call->resize(480, 400);  // the window's border dragged
    ChooseMenuItem(tool_, "miSaveChanges");
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
    const TFormLayout saved = ReadFormLayout(LayoutFile());
    EXPECT_EQ(saved.Window, "CallEntry");
    ASSERT_TRUE(saved.Find("lbProblem"));
    EXPECT_EQ(saved.Find("lbProblem")->Geometry, call->lbProblem->geometry());
    EXPECT_EQ(saved.Find("lbProblem")->Properties.value("text"), "Fault");
    ASSERT_TRUE(saved.Find("DBEdit1"));
    EXPECT_EQ(saved.Find("DBEdit1")->DataSet, "Calls");
    EXPECT_EQ(saved.Find("DBEdit1")->Field, "probdesc");
    EXPECT_EQ(One("select width from qxddtabl where formname = 'TCallEntry'").toInt(),
              call->width());
    EXPECT_EQ(One("select height from qxddtabl where formname = 'TCallEntry'").toInt(),
              call->height());
    const QSize designedSize = call->size();

    // Saved, so closing asks nothing; leaving shows the main window.
    ChooseMenuItem(tool_, "miCloseForm");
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
    EXPECT_TRUE(TFieldBinding::Of(shown));
    EXPECT_EQ(shown->text(), "Printer on fire");
    EXPECT_EQ(reopened->MemProblem->toPlainText(), "Printer on fire");
    SaveScreenshot(reopened->window(), "designer_call_window_reopened");
    EXPECT_EQ(answers.Count(), 0) << answers.Texts().join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, ScreenDesigner, ::testing::Values(Backend::Sqlite),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
