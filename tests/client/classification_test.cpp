// The windows that keep the call classification tables (action, call and
// severity types) and the support staff's absences, opened from the main
// menu of the running client on real data areas of each kind.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>

#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "client/reference/widgets/actiontypes.h"
#include "client/reference/widgets/calltypes.h"
#include "client/reference/widgets/holidays.h"
#include "client/reference/widgets/severitytypes.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/forms/formregistry.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/lookup/widgets/codelookuppopup.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/client/loggedin_client.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

namespace {

// Texts the scripted answerer must record: the whole refusal for a system action type, and the
// opening of the message for a record other tables still refer to.
const QString kSystemAction = "This action is required by the system and cannot be deleted";
const QString kCrossReferenced = "This record is cross referenced in table(s)";

// Types as a user types into the box that has the focus.
void Type(QWidget* w, const QString& text) {
    // The box gets the focus first so the keystrokes go where a user's would. Selecting all in a
    // line edit makes the typed text replace what was there rather than add to it.
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    TypeText(w, text);
}

// A date chosen in the editor, as its calendar sets it.
void SetDate(TNullableDateEdit* e, const QDate& date) {
    // The value is set and then valueEdited is emitted by hand, so whatever listens for that
    // signal sees the date as if it had been picked.
    e->SetValue(date.startOfDay());
    Q_EMIT e->valueEdited();
}

class Classification : public LoggedInClient {
protected:
    // JSMITH and BJONES exist to be chosen as absence users. Only MINOR gets a password, so MINOR
    // is the one other user the tests log in as.
    void SetUp() override {
        LoggedInClient::SetUp();
        SeedUser(Db(), "JSMITH").Person("John", "Smith").Insert();
        SeedUser(Db(), "BJONES").Person("Bill", "Jones").Insert();
        SeedUser(Db(), "MINOR").Password("pw").Person("Mia", "Minor").Insert();
    }
    // Opens a window through its menu item, as the user does.
    template <class T>
    T* Open(const char* menuItem) {
        // Menu items are found by object name and must be enabled, as only an enabled item can be
        // picked. processEvents lets the window come up before the MDI area is searched. EXPECT is
        // used instead of ASSERT because ASSERT needs a function returning void; callers assert on
        // the returned pointer instead.
        QAction* a = FindMenuItem(main_.get(), QString::fromLatin1(menuItem));
        EXPECT_NE(a, nullptr);
        EXPECT_TRUE(a && a->isEnabled());
        if (a) a->trigger();
        QCoreApplication::processEvents();
        T* w = main_->MdiArea()->findChild<T*>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // An ASSERT here ends only this helper, not the test. A hidden button skips the click, and the
    // test goes on to fail on its own checks.
    static void Click(Tswdbnavigator* n, TswEventButton b) {
        ASSERT_TRUE(n->Button(b)->isVisible());
        ClickOn(n->Button(b));
    }
};

TEST_P(Classification, ActionTypesKeepSystemAndUsedTypes) {
    // Collects the texts of the message boxes the window shows; the tests read them back through
    // Texts and Count.
    ui::ScriptedAnswerer answers;
    // An action using VISIT, so that type is referenced and deleting it must fail.
    SeedRow(Db(), "qxaction", {{"callnumber", 7}, {"actnumber", 1}, {"act_co", "VISIT"}});
    LogIn();
    auto* w = Open<TSActionTypeMaint>("miActionTypes");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Action Types");
    EXPECT_FALSE(w->swdbnavigator1->Button(snbRefresh)->isVisible());
    SaveScreenshot(w->parentWidget(), "action_types");

    // The first type by code is CLOSE, a system type: it stays.
    EXPECT_EQ(w->EdCode->text(), "CLOSE");
    // CLOSE is marked as a system action, so the delete is refused with exactly that message and
    // the row stays.
    EXPECT_TRUE(w->CbSysAct->isChecked());
    Click(w->swdbnavigator1, snbDelete);
    EXPECT_EQ(answers.Texts(), QStringList{kSystemAction});
    EXPECT_EQ(Count("select count(*) from qxacttyp where code = 'CLOSE'"), 1);

    // A new type, typed in lower case, is stored in upper case.
    Click(w->swdbnavigator1, snbInsert);
    // Insert puts the focus on the code box.
    EXPECT_EQ(QApplication::focusWidget(), w->EdCode);
    Type(w->EdCode, "callback");
    Type(w->EdDesc, "Called the client back");
    Click(w->swdbnavigator1, snbPost);
    EXPECT_EQ(One("select actdesc from qxacttyp where code = 'CALLBACK'").toString().trimmed(),
              "Called the client back");
    // A new type is stored as non-system, with sysact 'F'.
    EXPECT_EQ(One("select sysact from qxacttyp where code = 'CALLBACK'").toString(), "F");

    // Editing puts the focus on the description; the code stays read-only.
    Click(w->swdbnavigator1, snbEdit);
    EXPECT_EQ(QApplication::focusWidget(), w->EdDesc);
    EXPECT_TRUE(w->EdCode->isReadOnly());
    Click(w->swdbnavigator1, snbCancel);

    // An unused type goes; a type an action uses does not.
    answers.Clear();
    // The cancel leaves CALLBACK as the current record, so this delete removes it.
    Click(w->swdbnavigator1, snbDelete);
    EXPECT_EQ(Count("select count(*) from qxacttyp where code = 'CALLBACK'"), 0);
    // Steps forward until VISIT and stops once Next is disabled at the last record, so the loop
    // ends even if VISIT is absent; the ASSERT then fails.
    while (w->EdCode->text() != "VISIT" && w->swdbnavigator1->Button(snbNext)->isEnabled())
        Click(w->swdbnavigator1, snbNext);
    ASSERT_EQ(w->EdCode->text(), "VISIT");
    answers.Clear();
    Click(w->swdbnavigator1, snbDelete);
    // Exactly one error is expected, and its text starts with the cross-reference message. All
    // texts are joined into the failure output.
    ASSERT_EQ(answers.Count(ui::Kind::Error), 1) << answers.Texts().join("|").toStdString();
    EXPECT_TRUE(answers.Texts().last().startsWith(kCrossReferenced));
    EXPECT_EQ(Count("select count(*) from qxacttyp where code = 'VISIT'"), 1);
    ClickOn(w->BtnExit);
    // Once DeleteClosedWindows has run, the MDI area no longer holds the window.
    DeleteClosedWindows();
    EXPECT_EQ(main_->MdiArea()->findChild<TSActionTypeMaint*>(), nullptr);
}

TEST_P(Classification, SeveritiesByRatingAndUsedOnesStay) {
    ui::ScriptedAnswerer answers;
    // Two extra types, rated 50 and 60. Call 1 uses ALSO, so only SPARE may be deleted.
    SeedRow(Db(), "qxsevrtp", {{"code", "ALSO"}, {"descript", "Also medium"}, {"rating", 50}});
    SeedRow(Db(), "qxsevrtp", {{"code", "SPARE"}, {"descript", "Spare"}, {"rating", 60}});
    SeedRow(Db(), "qxcalls",
            {{"callnumber", 1},
             {"dateopen", QDateTime(QDate(2004, 3, 5), QTime(9, 0))},
             {"stat", "O"},
             {"severity", "ALSO"}});
    LogIn();
    auto* w = Open<TMaintSevType>("miSeverityTypes");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Severity Types");
    SaveScreenshot(w->parentWidget(), "severity_types");
    QStringList order{w->EdCode->text()};
    // Walks the records with Next. At the last record Next leaves the code unchanged, which ends
    // the walk, and ten steps bound it.
    for (int i = 0; i < 10; ++i) {
        Click(w->swDBNavigator, snbNext);
        if (w->EdCode->text() == order.last()) break;  // at the end
        order << w->EdCode->text();
    }
    // The records follow rating order, with the two seeded types falling in among the stock ones.
    EXPECT_EQ(order, QStringList({"LOW", "ALSO", "MEDIUM", "SPARE", "HIGH", "CRITICAL"}));

    // First and then Next lands on the second record, ALSO.
    Click(w->swDBNavigator, snbFirst);
    Click(w->swDBNavigator, snbNext);
    ASSERT_EQ(w->EdCode->text(), "ALSO");
    Click(w->swDBNavigator, snbDelete);
    ASSERT_EQ(answers.Count(ui::Kind::Error), 1);
    EXPECT_TRUE(answers.Texts().last().startsWith(kCrossReferenced));
    EXPECT_EQ(Count("select count(*) from qxsevrtp where code = 'ALSO'"), 1);
    // Two more steps pass MEDIUM and reach SPARE.
    Click(w->swDBNavigator, snbNext);
    Click(w->swDBNavigator, snbNext);
    ASSERT_EQ(w->EdCode->text(), "SPARE");
    Click(w->swDBNavigator, snbDelete);
    EXPECT_EQ(Count("select count(*) from qxsevrtp where code = 'SPARE'"), 0);
}

TEST_P(Classification, CallTypePagesFollowRightsAndEditing) {
    ui::ScriptedAnswerer answers;
    // Only the minor types: the first major's minors, no way to another major.
    SeedUser(Db(), "MINOR").Right("CAMSMI");
    LogIn("MINOR", "pw");
    // The window is made through its registered factory with the login context, not through the
    // menu. The unique_ptr deletes it at the end of the block, before the user logs out.
    TFormFactory f = FindFormClass("TSProbType");
    ASSERT_TRUE(f);
    {
        std::unique_ptr<QWidget> made(f(nullptr, main_->LoginContext()));
        auto* w = static_cast<TSProbType*>(made.get());
        w->show();
        QCoreApplication::processEvents();
        // The majors page is hidden and the minors page is current, showing only its own
        // navigator.
        EXPECT_FALSE(w->PageControl1->isTabVisible(0));
        EXPECT_TRUE(w->PageControl1->isTabVisible(1));
        EXPECT_EQ(w->PageControl1->currentIndex(), 1);
        EXPECT_FALSE(w->navMajor->isVisible());
        EXPECT_TRUE(w->navMinor->isVisible());
        // The first major is the lowest code. The minor code box is filled, so that major has at
        // least one minor.
        const QString firstMajor = One("select min(code) from qxptmajr").toString().trimmed();
        EXPECT_EQ(w->OMajors.FieldByName("code").AsString().trimmed(), firstMajor);
        EXPECT_EQ(w->OMinors.FieldByName("maj_code").AsString().trimmed(), firstMajor);
        EXPECT_FALSE(w->EdMinCode->text().isEmpty());
    }
    LogOut();

    // An administrator: while a major is edited the minors page is hidden, and
    // the other way round; a major whose minor a call uses stays.
    LogIn();
    auto* w = Open<TSProbType>("miCallTypes");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Call Types");
    EXPECT_TRUE(w->navMajor->isVisible());
    EXPECT_FALSE(w->navMinor->isVisible());
    SaveScreenshot(w->parentWidget(), "call_types");
    // The minors tab comes back only after the post, and the code typed in lower case is then
    // shown as NET.
    Click(w->navMajor, snbInsert);
    EXPECT_FALSE(w->PageControl1->isTabVisible(1));
    Type(w->EdMajCode, "net");
    Type(w->EdMajDesc, "Network");
    Click(w->navMajor, snbPost);
    EXPECT_TRUE(w->PageControl1->isTabVisible(1));
    ASSERT_EQ(w->EdMajCode->text(), "NET");
    // The tab is clicked at the centre of its rectangle, as a user would click it, and the two
    // navigators swap.
    ClickOn(w->PageControl1->tabBar(), w->PageControl1->tabBar()->tabRect(1).center());
    EXPECT_EQ(w->PageControl1->currentIndex(), 1);
    EXPECT_TRUE(w->navMinor->isVisible());
    EXPECT_FALSE(w->navMajor->isVisible());
    Click(w->navMinor, snbInsert);
    EXPECT_FALSE(w->PageControl1->isTabVisible(0));
    Type(w->EdMinCode, "wifi");
    Type(w->EdMinDesc, "Wireless");
    Click(w->navMinor, snbPost);
    EXPECT_TRUE(w->PageControl1->isTabVisible(0));
    // The new minor WIFI takes the major that was current, NET; the majors tab was hidden during
    // the insert and is back after the post.
    EXPECT_EQ(One("select maj_code from qxptminr where code = 'WIFI'").toString().trimmed(), "NET");
    // A call using WIFI makes NET referenced through its minor.
    SeedRow(Db(), "qxcalls",
            {{"callnumber", 1},
             {"dateopen", QDateTime(QDate(2004, 3, 5), QTime(9, 0))},
             {"stat", "O"},
             {"typeminr", "WIFI"}});
    ClickOn(w->PageControl1->tabBar(), w->PageControl1->tabBar()->tabRect(0).center());
    answers.Clear();
    // Deleting NET is refused with one cross-reference error, and neither the major nor its minor
    // is removed.
    Click(w->navMajor, snbDelete);
    ASSERT_EQ(answers.Count(ui::Kind::Error), 1) << answers.Texts().join("|").toStdString();
    EXPECT_TRUE(answers.Texts().last().startsWith(kCrossReferenced));
    EXPECT_EQ(Count("select count(*) from qxptmajr where code = 'NET'"), 1);
    EXPECT_EQ(Count("select count(*) from qxptminr where code = 'WIFI'"), 1);
}

// A user holding neither call-type right opens the window as it is offered
// in the menu: it shows no page, neither page's rows nor a navigator, and
// says why.
TEST_P(Classification, CallTypesShowNothingWithoutEitherRight) {
    // In this test MINOR is given no call-type right.
    ui::ScriptedAnswerer answers;
    LogIn("MINOR", "pw");
    auto* w = Open<TSProbType>("miCallTypes");
    ASSERT_NE(w, nullptr);
    // The frame is resized and events are processed before the checks, so the window has laid
    // itself out.
    w->parentWidget()->resize(600, 400);
    QCoreApplication::processEvents();
    // The refusal is shown once, yet the window stays open with only its Exit button, so the user
    // can still leave it.
    EXPECT_EQ(answers.Texts(), QStringList{"You do not have the rights to use this function"});
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->PageControl1->isVisible());
    EXPECT_FALSE(w->EdMajCode->isVisible());
    EXPECT_FALSE(w->EdMinCode->isVisible());
    EXPECT_FALSE(w->navMajor->isVisible());
    EXPECT_FALSE(w->navMinor->isVisible());
    EXPECT_TRUE(w->BtnExit->isVisible());
    // The screenshot name carries the backend, so each run keeps its own image.
    SaveScreenshot(w->parentWidget(),
                   QStringLiteral("call_types_no_rights_%1").arg(NameOf(GetParam())));
    ClickOn(w->BtnExit);
}

TEST_P(Classification, AbsencesAreNumberedPerUser) {
    ui::ScriptedAnswerer answers;
    LogIn();
    auto* w = Open<TSHolidays>("miSupportPersonnelAvailability");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Holidays");
    // Adds one absence through the window. Insert puts the focus on the user code box, the dates
    // run from the given day to three days later, and the post must raise no message.
    auto add = [&](const QString& user, const QDate& from, const QString& comment) {
        Click(w->swDBNavigator, snbInsert);
        EXPECT_EQ(QApplication::focusWidget(), w->HolidayUser->CodeBox());
        Type(w->HolidayUser->CodeBox(), user);
        SetDate(w->EdDateFrom, from);
        SetDate(w->EdDateTo, from.addDays(3));
        Type(w->EdComments, comment);
        Click(w->swDBNavigator, snbPost);
        EXPECT_EQ(answers.Count(), 0) << answers.Texts().join("|").toStdString();
    };
    add("JSMITH", QDate(2004, 3, 1), "Skiing");
    add("BJONES", QDate(2004, 3, 2), "Course");
    add("JSMITH", QDate(2004, 4, 1), "Moving house");
    // Numbering counts per user: JSMITH's absences are 1 and 2, while BJONES, added between them,
    // gets his own 1.
    EXPECT_EQ(One("select userholno from qxholidy where usercode = 'JSMITH' and comments = "
                  "'Skiing'")
                  .toInt(),
              1);
    EXPECT_EQ(One("select userholno from qxholidy where usercode = 'JSMITH' and comments = "
                  "'Moving house'")
                  .toInt(),
              2);
    EXPECT_EQ(One("select userholno from qxholidy where usercode = 'BJONES'").toInt(), 1);
    SaveScreenshot(w->parentWidget(), "holidays");

    // An edit keeps the number.
    Click(w->swDBNavigator, snbEdit);
    // Edit puts the focus on the start date. Posting a changed comment keeps number 2 and adds no
    // row.
    EXPECT_EQ(QApplication::focusWidget(), w->EdDateFrom);
    Type(w->EdComments, "Moving flat");
    Click(w->swDBNavigator, snbPost);
    EXPECT_EQ(One("select userholno from qxholidy where comments = 'Moving flat'").toInt(), 2);
    EXPECT_EQ(Count("select count(*) from qxholidy"), 3);
}

// The user of an absence is described by first name and surname, not by
// the surname the list shows.
TEST_P(Classification, AnAbsencesUserShowsByFullName) {
    ui::ScriptedAnswerer answers;
    // Inserted straight into the table, so the window opens on BJONES's absence.
    ExecWith(Db(),
             "insert into qxholidy (usercode, userholno, datefrom, dateto, comments) values "
             "('BJONES', 1, :f, :t, 'Course')",
             {{"f", QDate(2004, 3, 2).startOfDay()}, {"t", QDate(2004, 3, 5).startOfDay()}});
    LogIn();
    auto* w = Open<TSHolidays>("miSupportPersonnelAvailability");
    ASSERT_NE(w, nullptr);
    THKWDBReference* user = w->HolidayUser;
    EXPECT_EQ(user->Code(), "BJONES");
    // The description joins first name and surname, although the list's second column shows only
    // the surname.
    EXPECT_EQ(user->Description(), "Bill Jones");

    // Picked from the list.
    Click(w->swDBNavigator, snbInsert);
    ClickOn(user->DropDownButton());
    ASSERT_TRUE(user->ListOpen());
    QTableView* grid = user->Popup()->Grid();
    QAbstractItemModel* m = grid->model();
    // The loop keeps the last row whose code is JSMITH. It stays at -1 if there is none, and the
    // ASSERT then stops the test.
    int row = -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString().trimmed() == "JSMITH") row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(m->index(row, 1).data().toString().trimmed(), "Smith");  // the "Surname" column
    // Clicking a cell of the row and then OK picks it. The popup closes, and both the code and the
    // full name follow.
    ClickOn(grid->viewport(), grid->visualRect(m->index(row, 1)).center());
    ClickOn(user->Popup()->OkButton());
    EXPECT_FALSE(user->ListOpen());
    EXPECT_EQ(user->Code(), "JSMITH");
    EXPECT_EQ(user->Description(), "John Smith");
    SaveScreenshot(w->parentWidget(), "holidays_user_picked");

    // Typed in.
    user->CodeBox()->clear();
    // Typing the code looks the description up again without any message. The cancel below throws
    // the unposted insert away.
    TypeText(user->CodeBox(), "BJONES");
    EXPECT_EQ(user->Description(), "Bill Jones");
    EXPECT_EQ(answers.Count(), 0) << answers.Texts().join("|").toStdString();
    Click(w->swDBNavigator, snbCancel);
}

// The suite runs once per backend.
INSTANTIATE_TEST_SUITE_P(Backends, Classification,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
