// Closing quenrix with work open in its module windows: Exit and the close
// box ask each window about its unsaved changes; the shutdown countdown
// drops them, gives back their record locks and says so in the system log.
// A module window whose rights cannot be read offers no write button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "client/main/qxdata.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/forms/formregistry.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/majortypes.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

namespace {

// The major call types as a module window of the main window: its navigator
// uses the program's connection and takes the main window's rights and locks.
class TMajorTypes : public TMajorTypesWindow {
public:
    explicit TMajorTypes(QWidget* parent) : TMajorTypesWindow(Data->Hdbc1, parent) {
        setObjectName("SMajorTypes");
        setWindowTitle("Major Types");
        navMain->Loaded();
        majorSource.Open();
    }
};

const bool kRegistered = RegisterFormClass(
    "TSMajorTypes", [](QWidget* parent) -> QWidget* { return new TMajorTypes(parent); });

class ClosingWithWorkOpen : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        session_.AddUser("JANE", "pw");
        SeedUser(Db(), "JANE").Right("CAMSMAAD").Right("CAMSMAED").Right("CAMSMADL");
    }
    THdbc& Db() { return session_.Db(); }
    // JANE logged in (w_), then the major types opened; null when it failed.
    bool LogIn() {
        w_ = session_.LogIn("JANE", "pw");
        return w_->LoginOK;
    }
    TMajorTypes* OpenTypes() {
        if (!w_->ShowForm("SMajorTypes")) return nullptr;
        return dynamic_cast<TMajorTypes*>(w_->findChild<QWidget*>("SMajorTypes"));
    }
    TMajorTypes* LogInWithTypesOpen() { return LogIn() ? OpenTypes() : nullptr; }
    // Edit (F11) and retype the description of the first type, ACCOUNT.
    void EditDescription(TMajorTypes* form, const QString& text) {
        PressKey(form->EdDesc, Qt::Key_F11);
        ASSERT_EQ(form->majors.GetState(), TOEDataSet::dsEdit);
        form->EdDesc->selectAll();
        TypeText(form->EdDesc, text);
    }
    QString Description() {
        return SelectValue(Db(), "select descmajr from qxptmajr where code = 'ACCOUNT'").toString();
    }
    int ActiveLocks() {
        return SelectValue(Db(),
                           "select count(*) from qxlocks where curuserid = 'JANE' and "
                           "lockactive = 'T'")
            .toInt();
    }
    int LogLines(const QString& text) {
        return SelectValue(Db(), "select count(*) from qxsyslog where lgevent = :t", {{"t", text}})
            .toInt();
    }
    ClientSession session_{GetParam()};
    std::unique_ptr<TMainScreen> w_;
};

TEST_P(ClosingWithWorkOpen, ExitAndTheCloseBoxAskEachWindowFirst) {
    struct Case {
        const char* name;
        bool closeBox;  // else the Exit command
        bool save;      // the answer to "Save changes before leaving?"
    } cases[] = {{"Exit, not saved", false, false}, {"close box, saved", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedAnswerer answers;
        const QString before = Description();
        TMajorTypes* form = LogInWithTypesOpen();
        ASSERT_NE(form, nullptr) << answers.Texts().join('|').toStdString();
        EditDescription(form, "Typed work");
        EXPECT_EQ(ActiveLocks(), 1);
        answers.Answer(c.save);
        if (c.closeBox)
            PressCloseBox(w_.get());
        else
            ChooseMenuItem(w_.get(), "miExit");
        EXPECT_EQ(answers.Texts(), QStringList{"Save changes before leaving?"});
        EXPECT_FALSE(w_->isVisible());
        EXPECT_EQ(Description(), c.save ? QString("Typed work") : before);
        EXPECT_EQ(ActiveLocks(), 0);
    }
    EXPECT_EQ(LogLines("User logged out"), 2);
}

TEST_P(ClosingWithWorkOpen, ARefusedSaveKeepsTheProgramOpen) {
    ui::ScriptedAnswerer answers;
    TMajorTypes* form = LogInWithTypesOpen();
    ASSERT_NE(form, nullptr) << answers.Texts().join('|').toStdString();
    // A new type without its code cannot be saved.
    PressKey(form->EdCode, Qt::Key_Insert);
    ASSERT_EQ(form->majors.GetState(), TOEDataSet::dsInsert);
    TypeText(form->EdDesc, "No code yet");
    answers.Answer(true);
    ChooseMenuItem(w_.get(), "miExit");
    EXPECT_EQ(answers.Texts(),
              (QStringList{"Save changes before leaving?", "Cannot be left blank"}));
    EXPECT_TRUE(w_->isVisible());
    EXPECT_EQ(w_->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(form->majors.GetState(), TOEDataSet::dsInsert);
    EXPECT_EQ(LogLines("User logged out"), 0);

    // The user gives the work up: now the program closes.
    answers.Clear();
    answers.Answer(false);
    PressCloseBox(w_.get());
    EXPECT_EQ(answers.Texts(), QStringList{"Save changes before leaving?"});
    EXPECT_FALSE(w_->isVisible());
    EXPECT_EQ(LogLines("User logged out"), 1);
    EXPECT_EQ(
        SelectValue(Db(), "select count(*) from qxptmajr where descmajr = 'No code yet'").toInt(),
        0);
}

TEST_P(ClosingWithWorkOpen, TheShutdownCountdownDropsEditsAndTheirLocks) {
    ui::ScriptedAnswerer answers;
    const QString before = Description();
    TMajorTypes* form = LogInWithTypesOpen();
    ASSERT_NE(form, nullptr) << answers.Texts().join('|').toStdString();
    EditDescription(form, "Typed work");
    ASSERT_EQ(ActiveLocks(), 1);

    Db().ExecSQL("update qxcontrl set sysavail = 'F', sysavailmn = 5, sysavailms = 'Bye'");
    TimerRunsOut(w_->SysAvailTimer);
    EXPECT_EQ(answers.Texts(), QStringList{"System going down in 5 minute(s) Bye"});
    TimerRunsOut(w_->SysShutdownTimer);
    EXPECT_EQ(answers.Count(), 1);  // nobody is asked
    EXPECT_FALSE(w_->isVisible());
    EXPECT_EQ(Description(), before);
    EXPECT_EQ(ActiveLocks(), 0);
    EXPECT_EQ(LogLines("Unsaved changes dropped by system shutdown: Major Types"), 1);
    EXPECT_EQ(LogLines("User logged out"), 1);
}

TEST_P(ClosingWithWorkOpen, RightsThatCannotBeReadGrantNoWriteButton) {
    ui::ScriptedAnswerer answers;
    ASSERT_TRUE(LogIn()) << answers.Texts().join('|').toStdString();
    Db().ExecSQL("alter table qxsysper rename to qxsysper_away");
    TMajorTypes* form = OpenTypes();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(answers.Count(ui::Kind::Error), 1);
    EXPECT_TRUE(answers.Texts().first().contains("qxsysper", Qt::CaseInsensitive))
        << answers.Texts().first().toStdString();
    for (TswEventButton b : {snbInsert, snbEdit, snbDelete, snbPost, snbCancel})
        EXPECT_FALSE(form->Shown(b)) << b;
    EXPECT_TRUE(form->Shown(snbNext));
    // The Delete key deletes nothing either.
    PressKey(form->EdDesc, Qt::Key_Delete);
    EXPECT_EQ(SelectValue(Db(), "select count(*) from qxptmajr where code = 'ACCOUNT'").toInt(), 1);

    // The main window's own rights call fails closed the same way.
    answers.Clear();
    form->navMain->ApplyRights(true, true, true);
    w_->SetNavigatorRights(form->navMain, "CAMSMA");
    EXPECT_EQ(answers.Count(ui::Kind::Error), 1);
    for (TswEventButton b : {snbInsert, snbEdit, snbDelete}) EXPECT_FALSE(form->Shown(b)) << b;
    Db().ExecSQL("alter table qxsysper_away rename to qxsysper");
    answers.SetDefaultAnswer(false);
    w_->close();
}

// The main window going away with a call window open (the program ending,
// a test's window freed) takes the call window down first, while the main
// window can still hear from it.
TEST_P(ClosingWithWorkOpen, FreeingTheMainWindowWithACallOpen) {
    session_.AddUser("CALLER", "pw");
    SeedUser(Db(), "CALLER").Right("CADT").Right("CADTAD");
    w_ = session_.LogIn("CALLER", "pw");
    ASSERT_TRUE(w_->LoginOK);
    FindMenuItem(w_.get(), "miNewCall")->trigger();
    ASSERT_EQ(w_->MdiArea()->subWindowList().size(), 1);
    w_.reset();
    SUCCEED();
}

INSTANTIATE_TEST_SUITE_P(Backends, ClosingWithWorkOpen,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
