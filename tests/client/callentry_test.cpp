// The call window in the running client: logging a call from the main
// window, working it and closing it, on real data areas of each kind.
#include "client/calls/widgets/callentry.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <functional>

#include "client/calls/widgets/callaction.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/calls/widgets/closecalldialog.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/login/passworddigest.h"
#include "framework/login/widgets/splashform.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/lookup/widgets/codelookuppopup.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/hkw_lib.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/dataarea.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"
#include "tests/support/waiting.h"

// Gtest prints a failed QString comparison through this, showing the text rather than raw bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// The QApplication that every widget here needs; SetUp calls it before any window is made.
QApplication& App() { return TestApplication(); }

// The exact text of the question asked when a save carries a resolution. Tests compare the
// recorded answers with it.
const QString kCloseQuestion =
    "You have entered resolution information - do you wish to close this call now?";
// The exact text shown when a route is refused for lack of a right; three refusals give three
// copies of it.
const QString kNoRight = "You do not have the rights to use this function";

// Replaces the whole text in one insert, without key events, for boxes whose typing is not under
// test.
void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    edit->insert(text);
}

// Types into whatever widget has the focus at that moment, so it follows focus moves the window
// makes by itself.
void TypeKeys(const QString& text) { TypeText(QApplication::focusWidget(), text); }

void DeleteClosedWindows() {
    // Deletions queued with deleteLater are not run by processEvents alone, so they are sent
    // first. Closed windows are then really gone before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class CallWindow : public ::testing::TestWithParam<Backend> {
protected:
    // Each test gets a new data area of the parameter's kind and its own connection. SetUp then
    // adds users JANE and ADMIN with names, e-mail system SMTP1, two clients, SLA 5 and a
    // data-area file.
    void SetUp() override {
        App();
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        AddUser("JANE", "Jane", "Doe");
        Exec("update qxusers set firstname = 'Ada', sname = 'Admin' where code = 'ADMIN'");
        // SMTP1 sends both action and closure notices ('A' for both), with the texts that the
        // tests later find in qxoutmes.
        Exec(
            "insert into qx_email (code, sysdesc, act_email, act_text, cls_email, cls_text) values "
            "('SMTP1', 'Office mail', 'A', 'We worked on your call.', 'A', "
            "'Your call has been closed.')");
        // Contact BOB exists at both clients; the call's client decides.
        SeedClient(*db_, "ACME", "Acme Corp")
            .Department("IT", "Acme IT")
            .Contact("BOB", {{"firstname", "Bob"},
                             {"surname", "Smith"},
                             {"email_sys", "SMTP1"},
                             {"email", "bob@acme.test"},
                             {"rcparam", "acme-pc-7; touch INJECTED"}});
        // OTHER has a contact BOB too, with another surname and address. A lookup that ignored the
        // call's client would therefore show the wrong person.
        SeedClient(*db_, "OTHER", "Other Ltd")
            .Department("IT", "Other IT")
            .Contact("BOB", {{"firstname", "Bob"},
                             {"surname", "Jones"},
                             {"email_sys", "SMTP1"},
                             {"email", "bob@other.test"}});
        // Internal SLA 5 of ACME covers every call type this month.
        SeedSla(*db_, 5,
                {{"slatype", "C"},
                 {"client", "ACME"},
                 {"datefrom", QDate::currentDate().addDays(-30).startOfDay()},
                 {"dateto", QDate::currentDate().addDays(30).startOfDay()},
                 {"incidents", 10},
                 {"remincindt", 10},
                 {"slacost", 1000},
                 {"remaincost", 1000},
                 {"cvallpt", "T"},
                 {"cvallres", "F"}});
        // A one-line data-area file naming area Main of this area's kind. LogIn passes Main as its
        // first argument, so the main window picks this entry.
        ini_ = dir_.filePath("quendata.ini");
        QFile f(ini_);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("unused;Main;%1\n").arg(area_->Kind()).toUtf8());
    }
    // Closes the main window before dropping it, then runs the queued deletions, so no window of
    // this test lives on into the next.
    void TearDown() override {
        if (w_) w_->close();
        w_.reset();
        DeleteClosedWindows();
    }
    // Every user added here has password pw and a first and last name.
    void AddUser(const QString& code, const QString& first, const QString& last) {
        SeedUser(*db_, code).Password("pw").Person(first, last).Insert();
    }
    // Gives the user one event right.
    void Grant(const QString& user, const QString& event) { SeedUser(*db_, user).Right(event); }
    void Exec(const QString& sql) { db_->ExecSQL(sql); }
    QVariant One(const QString& sql) { return SelectValue(*db_, sql); }
    // The where text is pasted into the SQL; the default 1 = 1 counts every row.
    int Count(const QString& table, const QString& where = "1 = 1") {
        return One(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }
    // Builds a new main window and logs in through FormShow, with Main, user and password as
    // arguments. A blank password means the area's administrator password. Assigning w_ destroys
    // any earlier main window.
    TMainScreen* LogIn(const QString& user = "ADMIN", QString password = QString()) {
        if (password.isEmpty()) password = area_->AdminPassword();
        // ConnectionMade is static on TSplashForm, so it is cleared before every login rather than
        // carried over from an earlier one.
        TSplashForm::ConnectionMade = false;
        w_ = std::make_unique<TMainScreen>();
        w_->DataAreaFile = ini_;
        w_->Arguments = {"Main", user, password};
        // The connect string comes from the test area, whatever the data-area file says.
        w_->ConnectStringOverride = area_->ConnectString();
        w_->resize(1280, 900);
        w_->FormShow();
        EXPECT_TRUE(w_->LoginOK);
        w_->show();
        // Made active so that focus and key tests see the main window as the active one.
        QApplication::setActiveWindow(w_.get());
        QCoreApplication::processEvents();
        return w_.get();
    }
    // The call window most recently opened.
    TCallEntry* Call() {
        // subWindowList returns windows in creation order, so walking it backwards finds the
        // newest call window first.
        const auto windows = w_->MdiArea()->subWindowList();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if (auto* c = qobject_cast<TCallEntry*>((*it)->widget())) return c;
        return nullptr;
    }
    TCallEntry* NewCall() {
        // The menu item opens a call window that is already inserting a new call.
        FindMenuItem(w_.get(), "miNewCall")->trigger();
        TCallEntry* c = Call();
        EXPECT_NE(c, nullptr);
        if (c) {
            EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsInsert);
        }
        return c;
    }
    void CloseWindow(TCallEntry* c) {
        // SpeedButton1 closes the window; the deletion is then run, so Call() no longer finds it.
        c->SpeedButton1->click();
        DeleteClosedWindows();
    }
    // Client, department, contact, types, severity, assignee and problem, as
    // typed or picked in the window's own controls.
    void FillCall(TCallEntry* c, const QString& problem = "Printer jams on every page") {
        // Client, department and contact are set in that order. The contact list depends on the
        // department, and changing the department empties the contact.
        c->CallClient->SetCode("ACME");
        c->CallDepartment->SetCode("IT");
        c->CallContact->SetCode("BOB");
        c->CallVia->SetCode("Phone");
        c->CallTypeMajor->SetCode("HARDWARE");
        c->CallTypeMinor->SetCode("PRINTER");
        c->CallSeverity->SetCode("HIGH");
        c->CallAssignedTo->SetCode("JANE");
        c->MemProblem->setPlainText(problem);
    }
    // Counts the OPEN actions of a call. Tests expect exactly one, however often the call is saved
    // or edited.
    int OpenActions(int call) {
        return Count("qxaction", QStringLiteral("callnumber = %1 and act_co = 'OPEN'").arg(call));
    }

    // Declared first, so destroyed last, after the connection and the main window.
    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
    std::unique_ptr<TMainScreen> w_;
    // A temporary directory for the data-area file and test files, removed with the fixture.
    QTemporaryDir dir_;
    QString ini_;
};

TEST_P(CallWindow, ACallIsLoggedWorkedClosedAndReopened) {
    ui::ScriptedAnswerer answers;
    LogIn();
    TCallEntry* c = NewCall();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), "Call Entry");
    EXPECT_EQ(w_->ActiveCallData(), &c->OCalls);
    FillCall(c);
    EXPECT_EQ(c->CallContact->Description(), "Bob Smith");
    SaveScreenshot(c, "call_window");
    // Posting saves the new call. The browse state shows the save went through; if not, the
    // messages seen are printed.
    c->swDBNavigator->ClickButton(snbPost);
    ASSERT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse)
        << answers.Texts().join('|').toStdString();

    // The number comes from the counter; the call is open with its analysis.
    EXPECT_EQ(One("select l_callno from qxcontrl").toInt(), 1000);
    // In a fresh area the counter goes from 999 to 1000, and the window shows the same number.
    EXPECT_EQ(c->LedCallNo->intValue(), 1000);
    THstmt call(*db_);
    call.SetSQL(
        "select stat, client_co, cldep_co, clper_co, typemajr, typeminr, severity, currasgn, "
        "open_by, dateopen, analy_1, analy_2, analy_3, probdesc, probresl, dateclose, omethod "
        "from qxcalls where callnumber = 1000");
    call.Execute();
    ASSERT_TRUE(call.Fetch());
    EXPECT_EQ(call.Column(0).toString(), "O");
    // Columns 1 to 8 of the select, in order; column 0 is the status, hence i + 1.
    const QStringList codes{"ACME", "IT", "BOB", "HARDWARE", "PRINTER", "HIGH", "JANE", "ADMIN"};
    for (int i = 0; i < codes.size(); ++i) EXPECT_EQ(call.Column(i + 1).toString(), codes[i]) << i;
    const QDateTime opened = call.Column(9).toDateTime();
    ASSERT_TRUE(opened.isValid());
    // analy_1 to analy_3 hold the year, month and WeekNumber week of the open date, so they are
    // compared with dateopen as stored.
    EXPECT_EQ(call.Column(10).toInt(), opened.date().year());
    EXPECT_EQ(call.Column(11).toInt(), opened.date().month());
    EXPECT_EQ(call.Column(12).toInt(), WeekNumber(opened));
    EXPECT_EQ(call.Column(13).toString(), "Printer jams on every page");
    // An open call has neither resolution nor close date.
    EXPECT_TRUE(call.Column(14).isNull());
    EXPECT_TRUE(call.Column(15).isNull());
    EXPECT_EQ(call.Column(16).toString(), "Phone");
    call.Close();
    // Saving wrote one OPEN action and no other row for the call.
    EXPECT_EQ(OpenActions(1000), 1);
    EXPECT_EQ(Count("qxaction", "callnumber = 1000"), 1);
    EXPECT_EQ(c->ActionsGrid->RowCount(), 1);
    EXPECT_EQ(c->ActionsGrid->CellText(0, 3), "Call Opened");
    // The names shown come from the call row read again.
    EXPECT_EQ(c->CallClient->Description(), "Acme Corp");
    EXPECT_EQ(c->CallDepartment->Description(), "Acme IT");
    EXPECT_EQ(c->CallAssignedTo->Description(), "Jane Doe");
    EXPECT_EQ(c->edTotalCallCost->text(), "0.00");
    EXPECT_TRUE(c->BtnCloseCall->isEnabled());
    EXPECT_TRUE(c->navActions->isEnabled());
    // The SLA page (still to come) applies SLA 5.
    Exec("update qxcalls set covintsla = 5 where callnumber = 1000");

    // An action with a cost, through the action dialog.
    int actionDialogs = 0;
    // SMTP1 has act_email 'A', so the dialog shows the message box filled from act_text. The
    // action is a VISIT costing 30 and lasting 1.5.
    auto watch1 = WhenModalShows<TfrmCallAction>(
        [](TfrmCallAction* d) {
            EXPECT_EQ(d->EmailOption(), "A");
            EXPECT_TRUE(d->memEmailMess->isVisible());
            EXPECT_EQ(d->memEmailMess->toPlainText(), "We worked on your call.");
            d->ActionType->SetCode("VISIT");
            Type(d->EdCost, "30");
            Type(d->EdDuration, "1.5");
            d->MemComments->setPlainText("Replaced the roller");
            d->btOK->click();
        },
        &actionDialogs);
    c->navActions->ClickButton(snbInsert);
    EXPECT_EQ(actionDialogs, 1);
    // Cost 30, action number 2 after OPEN, and person the logged-in ADMIN.
    EXPECT_EQ(One("select act_cost from qxaction where callnumber = 1000 and act_co = 'VISIT'")
                  .toDouble(),
              30);
    EXPECT_EQ(
        One("select actnumber from qxaction where callnumber = 1000 and act_co = 'VISIT'").toInt(),
        2);
    EXPECT_EQ(One("select person_co from qxaction where callnumber = 1000 and act_co = 'VISIT'")
                  .toString(),
              "ADMIN");
    // Totals show two decimals: 30 gives 30.00 and 1.5 gives 1.50.
    EXPECT_EQ(c->edTotalCallCost->text(), "30.00");
    EXPECT_EQ(c->edTotalCallDuration->text(), "1.50");
    EXPECT_EQ(c->ActionsGrid->RowCount(), 2);
    // The 'A' option queued one action notice.
    EXPECT_EQ(Count("qxoutmes", "esubject = 'Call Action Notification'"), 1);

    // Close it through the Close Call dialog.
    int closeDialogs = 0;
    // The dialog takes the resolution and closes the call.
    auto watch2 = WhenModalShows<TCloseCall>(
        [](TCloseCall* d) {
            d->EditResolution->setPlainText("Fitted a new roller");
            d->btCloseCall->click();
        },
        &closeDialogs);
    c->BtnCloseCall->click();
    EXPECT_EQ(closeDialogs, 1);
    EXPECT_EQ(One("select stat from qxcalls where callnumber = 1000").toString(), "C");
    EXPECT_EQ(One("select probresl from qxcalls where callnumber = 1000").toString(),
              "Fitted a new roller");
    EXPECT_TRUE(
        One("select dateclose from qxcalls where callnumber = 1000").toDateTime().isValid());
    EXPECT_EQ(Count("qxaction", "callnumber = 1000 and act_co = 'CLOSE'"), 1);
    // SLA 5 was seeded with 10 incidents and a cost of 1000. Closing this covered call spends one
    // incident and the call's 30, so 10 becomes 9 and 1000 becomes 970.
    EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 9);
    EXPECT_DOUBLE_EQ(One("select remaincost from qxslahed where slanumber = 5").toDouble(), 970);
    // Exactly one closure notice, to ACME's BOB at ACME's address, with cls_text. The second Fetch
    // returning false shows there is no other.
    THstmt message(*db_);
    message.SetSQL(
        "select clicon, email_adr, outmess from qxoutmes where esubject = 'Call Closure "
        "Notification'");
    message.Execute();
    ASSERT_TRUE(message.Fetch());
    EXPECT_EQ(message.Column(0).toString(), "BOB");
    EXPECT_EQ(message.Column(1).toString(), "bob@acme.test");
    EXPECT_EQ(message.Column(2).toString(), "Your call has been closed.");
    EXPECT_FALSE(message.Fetch());
    message.Close();
    // The window shows the closed call and offers nothing more for it.
    EXPECT_EQ(c->OCalls.FieldByName("stat").AsString(), "C");
    // The memo shows the resolution given in the dialog.
    EXPECT_EQ(c->MemResolution->toPlainText(), "Fitted a new roller");
    EXPECT_FALSE(c->BtnCloseCall->isEnabled());
    EXPECT_FALSE(c->navActions->isEnabled());
    EXPECT_FALSE(c->swDBNavigator->Button(snbEdit)->isEnabled());
    // The three actions are OPEN, VISIT and CLOSE.
    EXPECT_EQ(c->ActionsGrid->RowCount(), 3);

    // Reopened by number in a new window.
    CloseWindow(c);
    // Closing the last call window leaves no active call for the main window.
    EXPECT_EQ(Call(), nullptr);
    EXPECT_EQ(w_->ActiveCallData(), nullptr);
    ASSERT_TRUE(w_->OpenCall(1000));
    c = Call();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->LedCallNo->intValue(), 1000);
    EXPECT_EQ(c->OCalls.FieldByName("stat").AsString(), "C");
    EXPECT_EQ(c->CallContact->Description(), "Bob Smith");
    EXPECT_EQ(c->edTotalCallCost->text(), "30.00");
    EXPECT_FALSE(w_->TakeCallWindowStart().OpenCall);
    // Reopening writes no second OPEN action and spends no further SLA incident.
    EXPECT_EQ(OpenActions(1000), 1);
    EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 9);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(CallWindow, AResolutionAtSaveClosesOnlyThroughTheDialog) {
    ui::ScriptedAnswerer answers;
    LogIn();
    // With the counter at 1999, the three calls logged here get 2000, 2001 and 2002.
    Exec("update qxcontrl set l_callno = 1999");

    // Cancel: the call is kept open without resolution or close date.
    TCallEntry* c = NewCall();
    FillCall(c);
    c->MemResolution->setPlainText("Cleaned the rollers");
    c->EdDateClose->SetValue(QDateTime::currentDateTime());
    // valueEdited is emitted as a user's edit would emit it, and the next line checks that the
    // close date reached the row.
    Q_EMIT c->EdDateClose->valueEdited();
    ASSERT_FALSE(c->OCalls.FieldByName("dateclose").IsNull());
    int dialogs = 0;
    // The next question is answered Cancel. The call is then saved open, with both resolution and
    // close date left out of the row.
    answers.Answer(false);
    c->swDBNavigator->ClickButton(snbPost);
    EXPECT_EQ(answers.Texts(), QStringList{kCloseQuestion});
    EXPECT_EQ(One("select stat from qxcalls where callnumber = 2000").toString(), "O");
    EXPECT_TRUE(One("select probresl from qxcalls where callnumber = 2000").isNull());
    EXPECT_TRUE(One("select dateclose from qxcalls where callnumber = 2000").isNull());
    EXPECT_EQ(OpenActions(2000), 1);

    // OK, then the dialog is cancelled: still open, the resolution kept.
    answers.Clear();
    // The same window goes on to a new insert for call 2001.
    c->swDBNavigator->ClickButton(snbInsert);
    FillCall(c);
    c->MemResolution->setPlainText("Cleaned the rollers");
    // OK to the question, then Cancel in the dialog: the call is saved open with the resolution,
    // but with no close date and no CLOSE action.
    auto watch3 = WhenModalShows<TCloseCall>([](TCloseCall* d) { d->btCancel->click(); }, &dialogs);
    c->swDBNavigator->ClickButton(snbPost);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(answers.Texts(), QStringList{kCloseQuestion});
    EXPECT_EQ(One("select stat from qxcalls where callnumber = 2001").toString(), "O");
    EXPECT_EQ(One("select probresl from qxcalls where callnumber = 2001").toString(),
              "Cleaned the rollers");
    EXPECT_TRUE(One("select dateclose from qxcalls where callnumber = 2001").isNull());
    EXPECT_EQ(Count("qxaction", "callnumber = 2001 and act_co = 'CLOSE'"), 0);

    // OK and the dialog closes it: written open first, closed by the dialog.
    answers.Clear();
    c->swDBNavigator->ClickButton(snbInsert);
    FillCall(c);
    c->MemResolution->setPlainText("Cleaned the rollers");
    // SLA figures are put back to 10 incidents and 1000 before this close.
    Exec("update qxslahed set remincindt = 10, remaincost = 1000");
    auto watch4 = WhenModalShows<TCloseCall>(
        [](TCloseCall* d) {
            EXPECT_EQ(d->EditResolution->toPlainText(), "Cleaned the rollers");
            d->btCloseCall->click();
        },
        &dialogs);
    c->swDBNavigator->ClickButton(snbPost);
    EXPECT_EQ(dialogs, 2);
    // The call has both its OPEN and its CLOSE action, and the window shows it closed.
    EXPECT_EQ(One("select stat from qxcalls where callnumber = 2002").toString(), "C");
    EXPECT_EQ(OpenActions(2002), 1);
    EXPECT_EQ(Count("qxaction", "callnumber = 2002 and act_co = 'CLOSE'"), 1);
    EXPECT_EQ(c->LedCallNo->intValue(), 2002);
    EXPECT_EQ(c->OCalls.FieldByName("stat").AsString(), "C");
    EXPECT_FALSE(c->BtnCloseCall->isEnabled());

    // Editing an open call writes no second opening action.
    answers.Clear();
    // OpenCall loads call 2000 into the window already open, as the LedCallNo of c shows.
    ASSERT_TRUE(w_->OpenCall(2000));
    ASSERT_EQ(c->LedCallNo->intValue(), 2000);
    ASSERT_TRUE(c->swDBNavigator->Button(snbEdit)->isEnabled());
    c->swDBNavigator->ClickButton(snbEdit);
    ASSERT_EQ(c->OCalls.GetState(), TOEDataSet::dsEdit);
    c->MemProblem->setPlainText("Printer jams on the second page");
    c->swDBNavigator->ClickButton(snbPost);
    EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse);
    EXPECT_EQ(One("select probdesc from qxcalls where callnumber = 2000").toString(),
              "Printer jams on the second page");
    // The edit left one OPEN action and one action in all.
    EXPECT_EQ(OpenActions(2000), 1);
    EXPECT_EQ(Count("qxaction", "callnumber = 2000"), 1);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

// A resolution stored with the call (the Close Call dialog was left open)
// is asked about again only when an edit changes it, and Cancel keeps it.
TEST_P(CallWindow, AStoredResolutionSurvivesLaterEdits) {
    ui::ScriptedAnswerer answers;
    LogIn();
    TCallEntry* c = NewCall();
    ASSERT_NE(c, nullptr);
    FillCall(c);
    c->MemResolution->setPlainText("Cleaned the rollers");
    int dialogs = 0;
    // Cancel in the dialog leaves the call open, with the resolution stored in the row.
    auto dontClose =
        WhenModalShows<TCloseCall>([](TCloseCall* d) { ClickOn(d->btCancel); }, &dialogs);
    ClickOn(c->swDBNavigator->Button(snbPost));
    ASSERT_EQ(dialogs, 1);
    EXPECT_EQ(answers.Texts(), QStringList{kCloseQuestion});
    // No Close Call dialog is expected until the last step.
    auto stray = WhenModalShows<TCloseCall>([](TCloseCall* d) { ClickOn(d->btCancel); }, &dialogs);
    // Reads one column of call 1000, the number this test's save received.
    auto stored = [&](const char* column) {
        return One(QStringLiteral("select %1 from qxcalls where callnumber = 1000")
                       .arg(QLatin1String(column)));
    };
    ASSERT_EQ(stored("probresl").toString(), "Cleaned the rollers");

    // An edit of the problem alone: no question, the resolution stays.
    answers.Clear();
    // The edit changes the problem only, so no close question comes.
    ClickOn(c->swDBNavigator->Button(snbEdit));
    ASSERT_EQ(c->OCalls.GetState(), TOEDataSet::dsEdit);
    c->MemProblem->setPlainText("Printer jams on the second page");
    ClickOn(c->swDBNavigator->Button(snbPost));
    ASSERT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
    EXPECT_EQ(stored("probdesc").toString(), "Printer jams on the second page");
    EXPECT_EQ(stored("probresl").toString(), "Cleaned the rollers");

    // A changed resolution asks; Cancel keeps the one stored before.
    answers.Answer(false);
    // A changed resolution asks again. With Cancel, the row and the memo keep the earlier
    // resolution and stay open; stray is never triggered, so dialogs stays at 1.
    ClickOn(c->swDBNavigator->Button(snbEdit));
    c->MemResolution->setPlainText("Replaced the rollers");
    ClickOn(c->swDBNavigator->Button(snbPost));
    ASSERT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse);
    EXPECT_EQ(answers.Texts(), QStringList{kCloseQuestion});
    EXPECT_EQ(stored("stat").toString(), "O");
    EXPECT_EQ(stored("probresl").toString(), "Cleaned the rollers");
    EXPECT_TRUE(stored("dateclose").isNull());
    EXPECT_EQ(c->MemResolution->toPlainText(), "Cleaned the rollers");
    EXPECT_EQ(dialogs, 1);
    // Stopped so that the next Close Call dialog is handled by closeIt alone.
    stray.Stop();

    // OK: the Close Call dialog closes it with the new resolution.
    answers.Clear();
    auto closeIt = WhenModalShows<TCloseCall>(
        [](TCloseCall* d) {
            EXPECT_EQ(d->EditResolution->toPlainText(), "Replaced the rollers");
            ClickOn(d->btCloseCall);
        },
        &dialogs);
    ClickOn(c->swDBNavigator->Button(snbEdit));
    c->MemResolution->setPlainText("Replaced the rollers");
    ClickOn(c->swDBNavigator->Button(snbPost));
    // The second dialog shows the new resolution and closes the call with it.
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(answers.Texts(), QStringList{kCloseQuestion});
    EXPECT_EQ(stored("stat").toString(), "C");
    EXPECT_EQ(stored("probresl").toString(), "Replaced the rollers");
}

// The action that opens a call carries the call's own open time, seconds
// and all, so that it never sorts before the call.
TEST_P(CallWindow, TheOpeningActionCarriesTheCallsOpenTime) {
    ui::ScriptedAnswerer answers;
    LogIn();
    TCallEntry* c = NewCall();
    ASSERT_NE(c, nullptr);
    FillCall(c);
    // The open time stamped on the new call, seconds included.
    const QDateTime opened(QDate::currentDate(), QTime(2, 25, 23));
    // An open time with seconds is set on the row before saving; a copy cut to whole minutes would
    // not match it.
    c->OCalls.FieldByName("dateopen").SetAsDateTime(opened);
    ClickOn(c->swDBNavigator->Button(snbPost));
    ASSERT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse)
        << answers.Texts().join('|').toStdString();
    EXPECT_EQ(One("select dateopen from qxcalls where callnumber = 1000").toDateTime(), opened);
    // The OPEN action's act_date and completed both equal the call's dateopen, to the second.
    EXPECT_EQ(One("select act_date from qxaction where callnumber = 1000 and act_co = 'OPEN'")
                  .toDateTime(),
              opened);
    EXPECT_EQ(One("select completed from qxaction where callnumber = 1000 and act_co = 'OPEN'")
                  .toDateTime(),
              opened);
}

// The birthday notice waits until the contact box is left, and the focus
// then stays where the user moved it: a user typing ahead fills the next
// box, not the contact.
TEST_P(CallWindow, TypingGoesOnPastTheBirthdayNotice) {
    // cl_bday 'T' turns the birthday notice on.
    Exec("update qxcontrl set cl_bday = 'T'");
    const QDate today = QDate::currentDate();
    // ANN's date of birth is today's month and day in 1980. 1980 is a leap year, so the date
    // exists even on 29 February.
    SeedClient::Of(*db_, "ACME")
        .Contact("ANN", {{"cldp_code", "IT"},
                         {"firstname", "Ann"},
                         {"surname", "Born"},
                         {"dob", QDate(1980, today.month(), today.day()).startOfDay()}});
    LogIn();
    TCallEntry* c = NewCall();
    ASSERT_NE(c, nullptr);
    c->CallClient->SetCode("ACME");
    c->CallDepartment->SetCode("IT");
    // A click puts the focus in the contact box, as a user's click would.
    ClickOn(c->CallContact->CodeBox());
    ASSERT_EQ(QApplication::focusWidget(), c->CallContact->CodeBox());
    // The user types the contact and Tab without looking up, then answers
    // the notice with Enter and types the assignee.
    std::deque<std::pair<int, QString>> typedAhead = {
        {Qt::Key_A, "A"}, {Qt::Key_N, "N"}, {Qt::Key_N, "N"}, {Qt::Key_Tab, ""}};
    // Keys go to the focus, or to the notice while it is up.
    auto press = [](int key, const QString& text) {
        // While a modal box is active and the focus is not inside it, keys go to the box;
        // otherwise they go to the focused widget.
        QWidget* target = QApplication::activeModalWidget();
        if (!target ||
            (QApplication::focusWidget() && QApplication::focusWidget()->window() == target))
            target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        PressKey(target, key, Qt::NoModifier, text);
    };
    // Sends every key still queued. The test calls it and the watcher calls it again, so keys left
    // over when the notice appears are typed while the notice is up.
    auto typeAhead = [&] {
        while (!typedAhead.empty()) {
            const auto [key, text] = typedAhead.front();
            typedAhead.pop_front();
            press(key, text);
        }
    };
    QStringList notices;
    // The notice text is recorded, the rest of the keys are typed, then Enter closes it.
    auto watch = WhenModalShows<QMessageBox>([&](QMessageBox* box) {
        notices << box->text();
        typeAhead();
        press(Qt::Key_Return, "\r");
    });
    // A, N, N reach the contact box; Tab leaves it, which brings up the notice.
    typeAhead();
    // Waits up to 50 times 20 ms, one second in all, for the notice.
    for (int i = 0; i < 50 && watch.Shown() == 0; ++i) QTest::qWait(20);
    const ui::ScriptedAnswerer answers;  // any later box is recorded, not shown
    EXPECT_EQ(notices, QStringList{"Today is the Client Contact's birthday!"});
    // The main window is active again once the notice is gone.
    QApplication::setActiveWindow(w_.get());
    // Events are run so that the focus change made on reactivation has taken effect.
    QCoreApplication::processEvents();
    // Tab moved the focus from the contact to the assignee, the next box in tab order, and it
    // stayed there after the notice.
    ASSERT_EQ(QApplication::focusWidget(), c->CallAssignedTo->CodeBox());
    TypeKeys("JANE");
    EXPECT_EQ(c->CallContact->Code(), "ANN");
    EXPECT_EQ(c->CallAssignedTo->Code(), "JANE");
    EXPECT_EQ(c->OCalls.FieldByName("clper_co").AsString().trimmed(), "ANN");
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
    // The new call is dropped; nothing of it is saved.
    c->swDBNavigator->ClickButton(snbCancel);
}

TEST_P(CallWindow, ANewCallAndItsOpeningActionAreWrittenTogether) {
    ui::ScriptedAnswerer answers;
    // Another program took number 1000 first: the save takes the next one.
    Exec(
        "insert into qxcalls (callnumber, dateopen, stat) values (1000, {ts '2026-01-05 "
        "09::00::00'}, 'O')");
    // The database refuses a call described "REFUSE", and any action of call 1001.
    if (GetParam() == Backend::Sqlite) {
        // SQLite triggers abort the insert with raise(abort) when their condition holds.
        Exec(
            "create trigger refuse_call before insert on qxcalls when new.probdesc = 'REFUSE' "
            "begin select raise(abort, 'refused by the database'); end");
        Exec(
            "create trigger refuse_action before insert on qxaction when new.callnumber = 1001 "
            "begin select raise(abort, 'action refused by the database'); end");
    } else {
        // Postgres needs, for each table, a plpgsql function that raises the error and a row
        // trigger that calls it.
        Exec(
            "create function refuse_call() returns trigger as $$ begin if new.probdesc = 'REFUSE' "
            "then raise exception 'refused by the database'; end if; return new; end $$ "
            "language plpgsql");
        Exec(
            "create trigger refuse_call before insert on qxcalls for each row execute function "
            "refuse_call()");
        Exec(
            "create function refuse_action() returns trigger as $$ begin if new.callnumber = 1001 "
            "then raise exception 'action refused by the database'; end if; return new; end $$ "
            "language plpgsql");
        Exec(
            "create trigger refuse_action before insert on qxaction for each row execute function "
            "refuse_action()");
    }
    LogIn();
    TCallEntry* c = NewCall();
    // The REFUSE description trips refuse_call on the call insert.
    FillCall(c, "REFUSE");
    c->swDBNavigator->ClickButton(snbPost);
    // Refused: nothing written, the user still in the new call, and no
    // transaction left holding the database.
    EXPECT_EQ(answers.Count(), 1);
    // The refused save leaves the window inserting, with only the pre-inserted call 1000 in the
    // table, no action, and the counter still at 999.
    EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsInsert);
    EXPECT_EQ(Count("qxcalls"), 1);
    EXPECT_EQ(Count("qxaction"), 0);
    EXPECT_EQ(One("select l_callno from qxcontrl").toInt(), 999);  // no number spent
    // A second connection writes to qxcontrl; ExecSQL throwing here would fail the test.
    auto other = area_->Connect();
    other->ExecSQL("update qxcontrl set sysavailms = 'still writable'");

    // The call is written but its opening action is refused: neither stays.
    answers.Clear();
    // The description passes now. 1000 is taken, so the save takes 1001, and refuse_action rejects
    // its OPEN action.
    c->MemProblem->setPlainText("Printer jams");
    c->swDBNavigator->ClickButton(snbPost);
    ASSERT_EQ(answers.Count(), 1);
    // One message, carrying the database's own error text.
    EXPECT_TRUE(answers.Texts().first().contains("action refused by the database"))
        << answers.Texts().first().toStdString();
    EXPECT_EQ(Count("qxcalls", "callnumber = 1001"), 0);
    EXPECT_EQ(Count("qxaction"), 0);
    QCoreApplication::processEvents();
    // Processed events let the window show call 1000, the newest row, after the refused insert.
    EXPECT_EQ(c->LedCallNo->intValue(), 1000);  // the newest call there is
    EXPECT_EQ(One("select l_callno from qxcontrl").toInt(), 999);
    other->ExecSQL("update qxcontrl set sysavailms = 'still writable'");

    // Once actions are taken again, the next call is written with exactly
    // one opening action, under the number given back.
    Exec(GetParam() == Backend::Sqlite ? "drop trigger refuse_action"
                                       : "drop trigger refuse_action on qxaction");
    answers.Clear();
    // With the action trigger gone, the next call takes 1001, the number the refused save did not
    // keep.
    c->swDBNavigator->ClickButton(snbInsert);
    FillCall(c, "Printer jams");
    c->swDBNavigator->ClickButton(snbPost);
    ASSERT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse)
        << answers.Texts().join('|').toStdString();
    EXPECT_EQ(c->LedCallNo->intValue(), 1001);
    EXPECT_EQ(Count("qxcalls", "callnumber = 1001"), 1);
    EXPECT_EQ(OpenActions(1001), 1);
    // The counter moves from 999 to 1001 only with this successful save.
    EXPECT_EQ(One("select l_callno from qxcontrl").toInt(), 1001);
    EXPECT_EQ(Count("qxaction"), 1);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(CallWindow, ACallWithoutCodesShowsWithZeroTotalsAndItsOwnClientsNames) {
    ui::ScriptedAnswerer answers;
    // Call 3000 has only a number, an open date and a status.
    Exec(
        "insert into qxcalls (callnumber, dateopen, stat) values (3000, {ts '2026-02-03 "
        "10::30::00'}, 'O')");
    // Call 3001 has ACME's codes but an unknown major type, an empty severity and an unknown
    // assignee.
    Exec(
        "insert into qxcalls (callnumber, dateopen, stat, client_co, cldep_co, clper_co, typemajr, "
        "severity, currasgn) values (3001, {ts '2026-02-04 11::00::00'}, 'O', 'ACME', 'IT', 'BOB', "
        "'NOSUCH', '', 'NOBODY')");
    // The counter stands at the newest call, 3001.
    Exec("update qxcontrl set l_callno = 3001");
    LogIn();
    ASSERT_TRUE(w_->OpenCall(3000));
    TCallEntry* c = Call();
    ASSERT_NE(c, nullptr);
    ASSERT_FALSE(c->OCalls.IsEmpty());
    EXPECT_EQ(c->LedCallNo->intValue(), 3000);
    // With no actions, the totals show 0.00 and the grid is empty.
    EXPECT_EQ(c->edTotalCallCost->text(), "0.00");
    EXPECT_EQ(c->edTotalCallDuration->text(), "0.00");
    EXPECT_EQ(c->ActionsGrid->RowCount(), 0);
    EXPECT_EQ(c->CallClient->Code(), "");
    // Unknown codes still show the call; names come from the call's client.
    ASSERT_TRUE(w_->OpenCall(3001));
    EXPECT_EQ(c->LedCallNo->intValue(), 3001);
    // An unknown code stays in its box with an empty description, and the window still opens the
    // call.
    EXPECT_EQ(c->CallTypeMajor->Code(), "NOSUCH");
    EXPECT_EQ(c->CallTypeMajor->Description(), "");
    // The names come from ACME's BOB, not from OTHER's BOB with the same code.
    EXPECT_EQ(c->CallContact->Description(), "Bob Smith");
    EXPECT_EQ(c->CallDepartment->Description(), "Acme IT");
    // Only the opened call is in the window's dataset.
    EXPECT_EQ(c->OCalls.RecordCount(), 1);
    // The window opened by "Call Centre" shows the newest call.
    FindMenuItem(w_.get(), "miCallCentre")->trigger();
    // Call Centre opens another call window, in browse state, on call 3001, the newest.
    TCallEntry* newest = Call();
    ASSERT_NE(newest, c);
    EXPECT_EQ(newest->LedCallNo->intValue(), 3001);
    EXPECT_EQ(newest->OCalls.GetState(), TOEDataSet::dsBrowse);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

// Opening a call reads its call, actions and files through their keys'
// indexes, never the whole tables (the server is told to avoid a scan
// wherever an index can serve).
TEST_P(CallWindow, OpeningACallReadsItsRowsByTheirKeys) {
    // Runs only on Postgres, whose statistics views count table scans.
    if (GetParam() != Backend::Postgres) GTEST_SKIP() << "the server's own plan";
    // Calls 3000 and 3001, with three actions each.
    for (int call : {3000, 3001}) {
        Exec(QStringLiteral("insert into qxcalls (callnumber, dateopen, stat) values (%1, {ts "
                            "'2026-02-03 10::30::00'}, 'O')")
                 .arg(call));
        for (int a = 1; a <= 3; ++a)
            Exec(QStringLiteral("insert into qxaction (callnumber, actnumber, act_coment) values "
                                "(%1, %2, 'Step %2')")
                     .arg(call)
                     .arg(a));
    }
    Exec("update qxcontrl set l_callno = 3001");
    // enable_seqscan off at database level holds for sessions started afterwards, such as the
    // login below. The server then scans a whole table only where no index can serve.
    Exec(QStringLiteral("alter database \"%1\" set enable_seqscan = off")
             .arg(One("select current_database()").toString()));
    // Whole-table and index reads of the call tables, as the server counts them.
    auto reads = [&](const char* kind) {
        // Statistics read within a transaction are cached, so clearing the snapshot makes each
        // call see the current counts.
        One("select pg_stat_clear_snapshot()");
        return One(QStringLiteral("select sum(%1) from pg_stat_user_tables where relname in "
                                  "('qxcalls', 'qxaction', 'qxcalfil')")
                       .arg(kind))
            .toInt();
    };
    LogIn();
    // The counts are taken after login, so only the two OpenCall calls are measured.
    const int scans = reads("seq_scan");
    const int indexed = reads("idx_scan");
    ASSERT_TRUE(w_->OpenCall(3000));
    ASSERT_TRUE(w_->OpenCall(3001));
    TCallEntry* c = Call();
    ASSERT_NE(c, nullptr);
    // Call 3001's three actions show in the grid.
    EXPECT_EQ(c->ActionsGrid->RowCount(), 3);
    // Each connection reports its reads once idle for a second.
    EXPECT_TRUE(WaitUntil([&] { return reads("idx_scan") >= indexed + 6; }));
    // The extra 1.5 s lets any late report of a whole-table read arrive before the check below.
    QTest::qWait(1500);
    // No whole-table read of qxcalls, qxaction or qxcalfil happened while both calls opened.
    EXPECT_EQ(reads("seq_scan"), scans);
}

TEST_P(CallWindow, AChangeProjectLinkDisablesWhatTheOptionSays) {
    ui::ScriptedAnswerer answers;
    Exec(
        "insert into qxcalls (callnumber, dateopen, stat, cmnumber) values (4000, {ts '2026-02-03 "
        "10::30::00'}, 'O', 0)");
    LogIn();
    // For each calls_cmop option and link state, whether Edit and Close Call are enabled. A to C
    // disable nothing, D disables closing a linked call, and E disables both; an unlinked call (0
    // or null) is left alone. Forward needs both enabled.
    struct Case {
        const char* option;
        const char* cmnumber;
        bool edit;
        bool close;
    } cases[] = {
        {"A", "7", true, true},    {"B", "7", true, true},    {"C", "7", true, true},
        {"D", "7", true, false},   {"E", "7", false, false},  {"E", "0", true, true},
        {"E", "null", true, true}, {"D", "null", true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.option) + " " + k.cmnumber);
        Exec(QStringLiteral("update qxcontrl set calls_cmop = '%1'").arg(k.option));
        // cmnumber goes in unquoted, so 'null' stores an SQL null.
        Exec(QStringLiteral("update qxcalls set cmnumber = %1 where callnumber = 4000")
                 .arg(k.cmnumber));
        // The call is opened afresh each round, so the buttons follow this round's option.
        ASSERT_TRUE(w_->OpenCall(4000));
        TCallEntry* c = Call();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->swDBNavigator->Button(snbEdit)->isEnabled(), k.edit);
        EXPECT_EQ(c->BtnCloseCall->isEnabled(), k.close);
        EXPECT_EQ(c->BtnForwardCall->isEnabled(), k.close && k.edit);
        // The main window's call items follow the link.
        QAction* link = FindMenuItem(w_.get(), "cmLinkCall");
        EXPECT_TRUE(link->isVisible());
        // Linked to project 7, the item offers unlinking; otherwise it offers linking.
        EXPECT_EQ(link->text(), QString(k.cmnumber) == "7"
                                    ? "&UnLink Call 4000 from Change Management Project 7"
                                    : "&Link Call 4000 to an existing Change Management Project");
        CloseWindow(c);
        // With the call window closed, the link item is hidden.
        EXPECT_FALSE(link->isVisible());
    }
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(CallWindow, TheKeyboardAloneLogsACall) {
    ui::ScriptedAnswerer answers;
    LogIn();
    TCallEntry* c = NewCall();
    ASSERT_NE(c, nullptr);
    // Events are run so that the new window's first focus is in place.
    QCoreApplication::processEvents();
    // A new call starts in the client; Tab walks the fields in reading order.
    EXPECT_EQ(QApplication::focusWidget(), c->CallClient->CodeBox());
    // The fields in tab order, with what is typed in each.
    struct Step {
        QWidget* field;
        const char* typed;
    } steps[] = {
        {c->CallClient->CodeBox(), "ACME"},        {c->CallDepartment->CodeBox(), "IT"},
        {c->CallContact->CodeBox(), "BOB"},        {c->CallAssignedTo->CodeBox(), "JANE"},
        {c->CallVia->CodeBox(), "Phone"},          {c->EdPriority, "40"},
        {c->CallTypeMajor->CodeBox(), "HARDWARE"}, {c->CallTypeMinor->CodeBox(), "PRINTER"},
        {c->CallSeverity->CodeBox(), "LOW"},       {c->MemProblem, "Toner smears"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        // On failure, prints the names of the focused widget and of its parent.
        ASSERT_EQ(QApplication::focusWidget(), s.field)
            << QApplication::focusWidget()->objectName().toStdString() << " in "
            << QApplication::focusWidget()->parentWidget()->objectName().toStdString();
        TypeKeys(s.typed);
        // Tab after each field must move to the next one in the list.
        PressKeyOnFocus(Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), c->MemResolution);
    // F12 saves.
    PressKeyOnFocus(Qt::Key_F12);
    ASSERT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse)
        << answers.Texts().join('|').toStdString();
    THstmt call(*db_);
    call.SetSQL(
        "select client_co, cldep_co, clper_co, currasgn, omethod, priority, typemajr, typeminr, "
        "severity, probdesc from qxcalls where callnumber = 1000");
    call.Execute();
    ASSERT_TRUE(call.Fetch());
    // Priority is read back as the text 40.
    const QStringList expected{"ACME", "IT",       "BOB",     "JANE", "Phone",
                               "40",   "HARDWARE", "PRINTER", "LOW",  "Toner smears"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(call.Column(i).toString().trimmed(), expected[i]) << i;
    call.Close();
    EXPECT_EQ(OpenActions(1000), 1);
    // F11 edits, Escape drops the edit; Insert starts the next call.
    c->CallVia->CodeBox()->setFocus();
    // From a call-field box, F11 edits, Escape cancels the edit, and Insert begins a new call with
    // the focus in the client box.
    PressKeyOnFocus(Qt::Key_F11);
    EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsEdit);
    PressKeyOnFocus(Qt::Key_Escape);
    EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse);
    PressKeyOnFocus(Qt::Key_Insert);
    EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsInsert);
    // F4 lists the codes of a lookup.
    ASSERT_EQ(QApplication::focusWidget(), c->CallClient->CodeBox());
    // F4 opens the client list, DropDownList closes it, and Escape then cancels the new call.
    PressKeyOnFocus(Qt::Key_F4);
    EXPECT_TRUE(c->CallClient->ListOpen());
    c->CallClient->DropDownList();
    PressKeyOnFocus(Qt::Key_Escape);
    EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(CallWindow, EveryRouteChecksTheRightsOfItsMenu) {
    ui::ScriptedAnswerer answers;
    Exec(
        "insert into qxcalls (callnumber, dateopen, stat) values (5000, {ts '2026-02-03 "
        "10::30::00'}, 'O')");
    Exec("update qxcontrl set l_callno = 5000");
    // JANE holds no call right at this point.
    LogIn("JANE", "pw");
    // No call rights: the call items are hidden and no route opens a call.
    EXPECT_FALSE(FindMenuItem(w_.get(), "miCallCentre")->isVisible());
    EXPECT_FALSE(FindMenuItem(w_.get(), "miNewCall")->isVisible());
    // Each of the three routes is refused with one kNoRight message.
    EXPECT_FALSE(w_->OpenCall(5000));
    EXPECT_FALSE(w_->ShowForm("CallEntry"));
    EXPECT_FALSE(w_->NewCall());
    EXPECT_EQ(answers.Texts(), QStringList({kNoRight, kNoRight, kNoRight}));
    EXPECT_EQ(Call(), nullptr);
    // The first main window is closed before the next login.
    w_->close();
    w_.reset();

    // Calls and editing them, through a group: no new calls, but an edit can
    // be saved or cancelled.
    SeedGroup(*db_, "DESK", "Help desk")
        .Member("JANE")
        .Right("CADT")
        .Right("CADTED")
        .Right("CAACAD");
    answers.Clear();
    // JANE now has the DESK group's three rights, given through membership.
    LogIn("JANE", "pw");
    EXPECT_TRUE(FindMenuItem(w_.get(), "miCallCentre")->isVisible());
    EXPECT_FALSE(FindMenuItem(w_.get(), "miNewCall")->isVisible());
    // The new-call route is refused. After the Clear above, its message is the only one checked at
    // the end.
    EXPECT_FALSE(w_->NewCall());
    ASSERT_TRUE(w_->OpenCall(5000));
    TCallEntry* c = Call();
    ASSERT_NE(c, nullptr);
    // Insert is hidden, while Edit, Post and Cancel are shown.
    EXPECT_TRUE(c->swDBNavigator->Button(snbInsert)->isHidden());
    EXPECT_FALSE(c->swDBNavigator->Button(snbEdit)->isHidden());
    EXPECT_FALSE(c->swDBNavigator->Button(snbPost)->isHidden());
    EXPECT_FALSE(c->swDBNavigator->Button(snbCancel)->isHidden());
    // The edit is saved to the row.
    c->swDBNavigator->ClickButton(snbEdit);
    EXPECT_TRUE(c->swDBNavigator->Button(snbPost)->isEnabled());
    c->MemProblem->setPlainText("Edited by Jane");
    c->swDBNavigator->ClickButton(snbPost);
    EXPECT_EQ(One("select probdesc from qxcalls where callnumber = 5000").toString(),
              "Edited by Jane");
    // Files: no rights on them, no buttons that change them.
    EXPECT_TRUE(c->navFiles->Button(snbInsert)->isHidden());
    // The files navigator hides Insert and Post for JANE.
    EXPECT_TRUE(c->navFiles->Button(snbPost)->isHidden());
    // The main window's rule for other navigators: an edit-only user keeps
    // Save and Cancel.
    Grant("JANE", "CALKED");
    // A navigator outside any window, given the rights for CALK. JANE holds CALKED only, so Edit,
    // Post and Cancel show and Insert and Delete do not.
    Tswdbnavigator nav;
    w_->SetNavigatorRights(&nav, "CALK");
    EXPECT_FALSE(nav.VisibleButtons()[snbInsert]);
    EXPECT_FALSE(nav.VisibleButtons()[snbDelete]);
    EXPECT_TRUE(nav.VisibleButtons()[snbEdit]);
    EXPECT_TRUE(nav.VisibleButtons()[snbPost]);
    EXPECT_TRUE(nav.VisibleButtons()[snbCancel]);
    EXPECT_EQ(answers.Texts(), QStringList{kNoRight});
}

TEST_P(CallWindow, RemoteControlGetsTheContactsParameterAsOneArgument) {
    ui::ScriptedAnswerer answers;
    QTemporaryDir work;
    const QString out = work.filePath("args.txt");
    const QString program = work.filePath("remote.sh");
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes each argument on its own line to args.tmp in the work directory, then
        // renames it to args.txt, so the file only exists once it is complete.
        f.write(QStringLiteral("#!/bin/sh\ncd '%1'\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; "
                               "done > args.tmp && mv args.tmp args.txt\n")
                    .arg(work.path())
                    .toUtf8());
        f.close();
        // The owner may run it.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Remote control on, the button caption set, and the program pointing at the script.
    Exec(QStringLiteral("update qxcontrl set rc_enable = 'T', rc_but_cap = 'Take Over', "
                        "rc_prg_exe = '%1'")
             .arg(program));
    // Call 6000 of ACME's BOB, whose rcparam holds a semicolon and a further command.
    Exec(
        "insert into qxcalls (callnumber, dateopen, stat, client_co, clper_co) values (6000, {ts "
        "'2026-02-03 10::30::00'}, 'O', 'ACME', 'BOB')");
    LogIn();
    ASSERT_TRUE(w_->OpenCall(6000));
    TCallEntry* c = Call();
    EXPECT_FALSE(c->sbRemote->isHidden());
    EXPECT_EQ(c->sbRemote->text(), "Take Over");
    ASSERT_TRUE(c->sbRemote->isEnabled());
    c->sbRemote->click();
    // Waits for the script's output file.
    WaitUntil([&] { return QFile::exists(out); });
    QFile args(out);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // A single line: the whole parameter reached the script as one argument.
    EXPECT_EQ(QString::fromUtf8(args.readAll()), "acme-pc-7; touch INJECTED\n");
    // There is no INJECTED file in the work directory, where the script runs, so the text after
    // the semicolon was never run as a command.
    EXPECT_FALSE(QFile::exists(work.filePath("INJECTED")));
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();

    // Without the program: said so, nothing started.
    Exec("update qxcontrl set rc_prg_exe = '/nonexistent/remote'");
    // A missing program gives a message and starts nothing.
    c->sbRemote->click();
    EXPECT_EQ(answers.Texts(), QStringList{"Remote Control software not found - cannot connect"});
}

TEST_P(CallWindow, LinkedFilesBirthdaysAndTheCallMenu) {
    ui::ScriptedAnswerer answers;
    Exec("update qxcontrl set cl_bday = 'T'");
    const QDate today = QDate::currentDate();
    THstmt dob(*db_);
    // OTHER's BOB has a birthday today and ACME's BOB has none, so a notice for BOB would mean the
    // wrong client's contact was read.
    dob.SetSQL("update qxclicon set dob = :d where cl_code = :c and clpercode = 'BOB'");
    dob.ParamByName("d") = QDate(1980, today.month(), today.day()).startOfDay();
    dob.ParamByName("c") = "OTHER";  // the other client's Bob
    dob.Execute();
    SeedClient::Of(*db_, "ACME")
        .Contact("ZED", {{"cldp_code", "IT"}, {"firstname", "Zed"}, {"surname", "Nodob"}})
        .Contact("ANN", {{"cldp_code", "IT"}, {"firstname", "Ann"}, {"surname", "Born"}});
    // ANN of ACME is born today; ZED has no date of birth.
    dob.SetSQL("update qxclicon set dob = :d where cl_code = :c and clpercode = 'ANN'");
    dob.ParamByName("d") = QDate(1980, today.month(), today.day()).startOfDay();
    dob.ParamByName("c") = "ACME";
    dob.Execute();
    LogIn();
    TCallEntry* c = NewCall();
    QAction* bookmark = FindMenuItem(w_.get(), "miBookMarkCall");
    EXPECT_FALSE(bookmark->isVisible());  // not while inserting
    FillCall(c);                          // Bob of ACME: no birthday today
    c->CallContact->SetCode("ZED");       // no date of birth
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
    // ANN's birthday brings the notice; BOB and ZED brought none.
    c->CallContact->SetCode("ANN");
    EXPECT_EQ(answers.Texts(), QStringList{"Today is the Client Contact's birthday!"});
    answers.Clear();
    c->swDBNavigator->ClickButton(snbPost);
    ASSERT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse);
    // Once the call is saved, the bookmark item shows with the call's number.
    EXPECT_TRUE(bookmark->isVisible());
    EXPECT_EQ(bookmark->text(), "Bookmark Call 1000");
    EXPECT_EQ(FindMenuItem(w_.get(), "cmPromoteCall")->text(),
              "&Open New Change Management Project from Call 1000");

    // A linked file, typed into the grid and saved.
    c->OvcNotebook1->setCurrentIndex(2);
    // Page 2 holds the files; Insert begins a file row.
    c->navFiles->ClickButton(snbInsert);
    ASSERT_EQ(c->TCallFiles.GetState(), TOEDataSet::dsInsert);
    EXPECT_FALSE(c->swDBNavigator->isEnabled());  // the call stays put meanwhile
    QAbstractItemModel* model = c->FilesGrid->model();
    ASSERT_EQ(model->rowCount(), 1);
    // A path in the temporary directory that does not exist.
    const QString missing = dir_.filePath("no-such-report.pdf");
    // The grid's model is edited directly: column 0 takes the path, column 1 the comment.
    ASSERT_TRUE(model->setData(model->index(0, 0), missing));
    ASSERT_TRUE(model->setData(model->index(0, 1), "Engineer's report"));
    c->navFiles->ClickButton(snbPost);
    ASSERT_EQ(c->TCallFiles.GetState(), TOEDataSet::dsBrowse)
        << answers.Texts().join('|').toStdString();
    EXPECT_TRUE(c->swDBNavigator->isEnabled());
    // The file is number 1 of call 1000.
    EXPECT_EQ(One("select callfile from qxcalfil where calnumber = 1000 and fileno = 1").toString(),
              missing);
    EXPECT_EQ(One("select cmnts from qxcalfil where calnumber = 1000").toString(),
              "Engineer's report");
    EXPECT_EQ(c->FilesGrid->RowCount(), 1);
    // Opening it is asked first; Cancel opens nothing, OK tries.
    answers.Answer(false);
    // Answered Cancel, only the question is recorded.
    c->FilesGridDblClick();
    EXPECT_EQ(answers.Texts(),
              QStringList{QStringLiteral("Open the linked file \"%1\"?").arg(missing)});
    answers.Clear();
    // Answered OK, the open is tried and the missing file is reported.
    c->FilesGridDblClick();
    EXPECT_EQ(answers.Texts(),
              (QStringList{QStringLiteral("Open the linked file \"%1\"?").arg(missing),
                           "File does not exist"}));
    // Leaving the window hides the call items.
    CloseWindow(c);
    // Closing the window hides the bookmark and link items.
    EXPECT_FALSE(bookmark->isVisible());
    EXPECT_FALSE(FindMenuItem(w_.get(), "cmLinkCall")->isVisible());
}

TEST_P(CallWindow, TheActionDialogFollowsTheContactsEmailOption) {
    ui::ScriptedAnswerer answers;
    // CAACAD is audited, so every added action writes a log line, counted at the end.
    Exec("update qxsysact set recaudit = 'T' where id = 'CAACAD'");
    Exec(
        "insert into qxcalls (callnumber, dateopen, stat, client_co, clper_co) values (7000, "
        "{ts '2026-02-03 10::30::00'}, 'O', 'ACME', 'BOB')");
    LogIn();
    ASSERT_TRUE(w_->OpenCall(7000));
    TCallEntry* c = Call();
    ASSERT_NE(c, nullptr);
    // One row per act_email option and address. O shows the tick box and queues only when ticked.
    // A queues without a box when there is an address. N shows and queues nothing.
    struct Case {
        const char* option;  // qx_email.act_email
        const char* email;   // the contact's address
        bool tick;           // "Inform Client of action via email"
        bool boxShown;
        bool messageShown;
        int queued;
    } cases[] = {
        {"O", "bob@acme.test", false, true, true, 0},  {"O", "bob@acme.test", true, true, true, 1},
        {"A", "bob@acme.test", false, false, true, 1}, {"A", "", false, false, false, 0},
        {"N", "bob@acme.test", true, false, false, 0},
    };
    int actions = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.option) + " " + k.email);
        Exec(QStringLiteral("update qx_email set act_email = '%1'").arg(k.option));
        // Sets the address of every ACME contact, BOB's included.
        Exec(
            QStringLiteral("update qxclicon set email = '%1' where cl_code = 'ACME'").arg(k.email));
        // The queue is emptied so that each case counts only its own notice.
        Exec("delete from qxoutmes");
        int shown = 0;
        auto watch5 = WhenModalShows<TfrmCallAction>(
            [&k](TfrmCallAction* d) {
                EXPECT_EQ(d->CBEmail->isVisible(), k.boxShown);
                EXPECT_EQ(d->memEmailMess->isVisible(), k.messageShown);
                EXPECT_TRUE(d->btCancel->isVisible());
                d->ActionType->SetCode("NOTE");
                // The box is ticked only when the dialog shows it.
                if (d->CBEmail->isVisible()) d->CBEmail->setChecked(k.tick);
                d->btOK->click();
            },
            &shown);
        c->navActions->ClickButton(snbInsert);
        ASSERT_EQ(shown, 1);
        ++actions;
        EXPECT_EQ(Count("qxaction", "callnumber = 7000"), actions);
        EXPECT_EQ(Count("qxoutmes", "esubject = 'Call Action Notification' and clicon = 'BOB'"),
                  k.queued);
    }
    // Five actions give five log lines.
    EXPECT_EQ(Count("qxsyslog", "lgevent = 'Call Action NOTE added for Call 7000'"), actions);

    // Cancel writes nothing; an action already written is only shown.
    auto watch6 = WhenModalShows<TfrmCallAction>([](TfrmCallAction* d) { d->btCancel->click(); });
    // Cancel adds no action and leaves the actions dataset browsing.
    c->navActions->ClickButton(snbInsert);
    EXPECT_EQ(Count("qxaction", "callnumber = 7000"), actions);
    EXPECT_EQ(c->OCallActions.GetState(), TOEDataSet::dsBrowse);
    auto watch7 = WhenModalShows<TfrmCallAction>([](TfrmCallAction* d) {
        EXPECT_FALSE(d->btCancel->isVisible());
        EXPECT_EQ(d->ActionType->Code(), "NOTE");
        d->btOK->click();
    });
    // Showing an existing action writes neither an action nor a log line.
    c->ActionsGridDblClick();
    EXPECT_EQ(Count("qxaction", "callnumber = 7000"), actions);
    EXPECT_EQ(Count("qxsyslog", "lgevent like 'Call Action %'"), actions);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(CallWindow, AClosedCallIsNeitherEditedNorClosedTwice) {
    ui::ScriptedAnswerer answers;  // any close question is answered OK
    LogIn();
    TCallEntry* c = NewCall();
    FillCall(c);
    c->swDBNavigator->Button(snbPost)->click();
    ASSERT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse)
        << answers.Texts().join('|').toStdString();
    // SLA 5 covers the call, so the close spends one incident: 10 becomes 9.
    Exec("update qxcalls set covintsla = 5 where callnumber = 1000");
    auto watch8 = WhenModalShows<TCloseCall>([](TCloseCall* d) {
        d->EditResolution->setPlainText("Fitted a new roller");
        d->btCloseCall->click();
    });
    c->BtnCloseCall->click();
    ASSERT_EQ(One("select stat from qxcalls where callnumber = 1000").toString(), "C")
        << answers.Texts().join('|').toStdString();
    ASSERT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 9);
    // Checks that the call was closed just once: status, resolution, close date, the SLA at 9, and
    // a single CLOSE action.
    auto closedOnce = [&] {
        EXPECT_EQ(One("select stat from qxcalls where callnumber = 1000").toString(), "C");
        EXPECT_EQ(One("select probresl from qxcalls where callnumber = 1000").toString(),
                  "Fitted a new roller");
        EXPECT_TRUE(
            One("select dateclose from qxcalls where callnumber = 1000").toDateTime().isValid());
        EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 9);
        EXPECT_EQ(Count("qxaction", "callnumber = 1000 and act_co = 'CLOSE'"), 1);
    };

    // F11, the Edit button and any caller leave it as shown; F12 then has
    // nothing to save, and no Close Call dialog comes again.
    int dialogs = 0;
    // Any Close Call dialog would be accepted and counted; the count must stay at 0.
    const auto watch =
        WhenModalShows<TCloseCall>([](TCloseCall* d) { d->btCloseCall->click(); }, &dialogs);
    EXPECT_FALSE(c->swDBNavigator->Button(snbEdit)->isEnabled());
    PressKey(c->MemProblem, Qt::Key_F11);
    EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse);
    // A direct click on the disabled button and ClickButton both leave the call browsing.
    c->swDBNavigator->Button(snbEdit)->click();
    EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse);
    c->swDBNavigator->ClickButton(snbEdit);
    EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse);
    // The resolution memo of a closed call is read-only.
    EXPECT_TRUE(c->MemResolution->isReadOnly());
    PressKey(c->MemProblem, Qt::Key_F12);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
    closedOnce();

    // An open call whose change project locks it ("E") is not edited by F11.
    Exec("update qxcontrl set calls_cmop = 'E', l_callno = 1002");
    Exec(
        "insert into qxcalls (callnumber, dateopen, stat, cmnumber, probdesc) values (1001, {ts "
        "'2026-02-03 10::30::00'}, 'O', 7, 'Linked')");
    Exec(
        "insert into qxcalls (callnumber, dateopen, stat, probdesc) values (1002, {ts "
        "'2026-02-03 10::30::00'}, 'O', 'Unlinked')");
    // The closed call's window is closed, and call 1001 opens in a new one.
    CloseWindow(c);
    ASSERT_TRUE(w_->OpenCall(1001));
    c = Call();
    ASSERT_NE(c, nullptr);
    PressKey(c->MemProblem, Qt::Key_F11);
    EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse);

    // An edit begun while the call was open and saved after another user
    // closed it is refused: the call stays closed as that user left it.
    ASSERT_TRUE(w_->OpenCall(1002));
    // Call 1002 loads into the same window, and F11 starts an edit.
    PressKey(c->MemProblem, Qt::Key_F11);
    ASSERT_EQ(c->OCalls.GetState(), TOEDataSet::dsEdit);
    // A second connection closes the call while the edit is open.
    auto other = area_->Connect();
    other->ExecSQL(
        "update qxcalls set stat = 'C', probresl = 'Closed elsewhere' where callnumber = 1002");
    c->MemProblem->setPlainText("Edited after the close");
    PressKey(c->MemProblem, Qt::Key_F12);
    // The save is refused with one message. The window stays editing, and the row keeps the other
    // connection's status and resolution and its old problem.
    EXPECT_EQ(answers.Texts(), QStringList{"The record was changed or deleted by another user"});
    EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsEdit);
    EXPECT_EQ(One("select stat from qxcalls where callnumber = 1002").toString(), "C");
    EXPECT_EQ(One("select probresl from qxcalls where callnumber = 1002").toString(),
              "Closed elsewhere");
    EXPECT_EQ(One("select probdesc from qxcalls where callnumber = 1002").toString(), "Unlinked");
    // Escape drops the refused edit.
    PressKey(c->MemProblem, Qt::Key_Escape);
    EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse);
    EXPECT_EQ(dialogs, 0);
    // Call 1000 is still closed exactly once, and no dialog came.
    closedOnce();
}

TEST_P(CallWindow, TheContactComesFromTheCallsDepartment) {
    ui::ScriptedAnswerer answers;
    // SALES is a second ACME department, with contact CAROL.
    SeedClient::Of(*db_, "ACME")
        .Department("SALES", "Acme Sales")
        .Contact("CAROL", {{"firstname", "Carol"}, {"surname", "King"}});
    LogIn();
    TCallEntry* c = NewCall();
    FillCall(c);  // Acme's IT department, its contact Bob
    // The list offers the department's contacts only.
    PressKey(c->CallContact->CodeBox(), Qt::Key_F4);
    // F4 in the contact box opened the list.
    ASSERT_TRUE(c->CallContact->ListOpen());
    QAbstractItemModel* list = c->CallContact->Popup()->Grid()->model();
    // Only BOB, of the call's IT department, is offered.
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->index(0, 0).data().toString().trimmed(), "BOB");
    // The drop-down button closes the open list.
    c->CallContact->DropDownButton()->click();
    ASSERT_FALSE(c->CallContact->ListOpen());
    // A contact of the client's other department is refused.
    c->CallContact->SetCode("CAROL");
    // CAROL is not a contact of IT, so she gets no description. The save is refused with one
    // message and nothing is written.
    EXPECT_EQ(c->CallContact->Description(), "");
    c->swDBNavigator->Button(snbPost)->click();
    EXPECT_EQ(answers.Texts(), QStringList{"Invalid Reference"});
    EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsInsert);
    EXPECT_EQ(Count("qxcalls"), 0);
    // Changing the department empties the contact; in her own she is taken.
    answers.Clear();
    c->CallDepartment->SetCode("SALES");
    // Changing the department cleared the contact.
    EXPECT_EQ(c->CallContact->Code(), "");
    c->CallContact->SetCode("CAROL");
    EXPECT_EQ(c->CallContact->Description(), "Carol King");
    c->swDBNavigator->Button(snbPost)->click();
    ASSERT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse)
        << answers.Texts().join('|').toStdString();
    // The call is saved with SALES and CAROL.
    EXPECT_EQ(One("select cldep_co from qxcalls where callnumber = 1000").toString(), "SALES");
    EXPECT_EQ(One("select clper_co from qxcalls where callnumber = 1000").toString(), "CAROL");
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(CallWindow, TheStatusBarCountsOpenCallsAsTheyAreLoggedAndClosed) {
    ui::ScriptedAnswerer answers;
    LogIn();
    // The logged-in user starts with no open calls.
    EXPECT_EQ(w_->StatusPanel2->text(), "You have 0 open calls");
    TCallEntry* c = NewCall();
    for (int call = 1; call <= 2; ++call) {
        if (call > 1) c->swDBNavigator->Button(snbInsert)->click();
        FillCall(c);
        // Each call is assigned to ADMIN, the logged-in user, instead of JANE.
        c->CallAssignedTo->SetCode("ADMIN");
        c->swDBNavigator->Button(snbPost)->click();
        ASSERT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse)
            << answers.Texts().join('|').toStdString();
        // After call 1 the panel counts 1, and after call 2 it counts 2.
        EXPECT_EQ(w_->StatusPanel2->text(), QStringLiteral("You have %1 open calls").arg(call));
    }
    auto watch9 = WhenModalShows<TCloseCall>([](TCloseCall* d) {
        d->EditResolution->setPlainText("Done");
        d->btCloseCall->click();
    });
    c->BtnCloseCall->click();
    ASSERT_EQ(One("select stat from qxcalls where callnumber = 1001").toString(), "C");
    // Closing call 1001, the window's current call, brings the count from 2 to 1.
    EXPECT_EQ(w_->StatusPanel2->text(), "You have 1 open calls");
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(CallWindow, ARefusedSaveSpendsNoCallNumber) {
    ui::ScriptedAnswerer answers;
    // Problem descriptions are unique in this database.
    Exec("create unique index qxcalls_problem on qxcalls (probdesc)");
    // Call 500 takes the description Printer jams, which the unique index then keeps for it alone.
    Exec(
        "insert into qxcalls (callnumber, dateopen, stat, probdesc) values (500, {ts '2026-02-03 "
        "10::30::00'}, 'O', 'Printer jams')");
    LogIn();
    TCallEntry* c = NewCall();
    FillCall(c, "Printer jams");
    PressKey(c->MemProblem, Qt::Key_F12);
    // The duplicate is reported with this message. The window stays inserting and the counter
    // stays at 999.
    EXPECT_EQ(answers.Texts(), QStringList{"Code already in use!"});
    EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsInsert);
    EXPECT_EQ(One("select l_callno from qxcontrl").toInt(), 999);
    EXPECT_EQ(Count("qxcalls"), 1);
    answers.Clear();
    // A new description lets the save through as call 1000, and the counter is now 1000.
    c->MemProblem->setPlainText("Printer jams again");
    PressKey(c->MemProblem, Qt::Key_F12);
    ASSERT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse)
        << answers.Texts().join('|').toStdString();
    EXPECT_EQ(c->LedCallNo->intValue(), 1000);
    EXPECT_EQ(One("select l_callno from qxcontrl").toInt(), 1000);
    EXPECT_EQ(OpenActions(1000), 1);
}

TEST_P(CallWindow, TheCloseQuestionWaitsWithoutHoldingTheDatabase) {
    LogIn();
    auto other = area_->Connect();
    // On Postgres, a blocked write gives up with an error after 2000 ms instead of waiting, and
    // its message lands in otherWrite.
    if (GetParam() == Backend::Postgres) other->ExecSQL("set lock_timeout = 2000");
    TCallEntry* c = NewCall();
    FillCall(c);
    c->MemResolution->setPlainText("Cleaned the rollers");
    // While the user reads the question, another user's program writes.
    QString otherWrite = "not tried";
    int asked = 0;
    // While the question is shown, the other connection writes to qxcontrl; then Cancel is chosen.
    const auto watch = WhenModalShows<QMessageBox>(
        [&](QMessageBox* box) {
            EXPECT_EQ(box->text(), kCloseQuestion);
            try {
                other->ExecSQL("update qxcontrl set sysavailms = 'written meanwhile'");
                otherWrite = "written";
            } catch (const EOdbcError& e) {
                otherWrite = e.Message();
            }
            box->button(QMessageBox::Cancel)->click();
        },
        &asked);
    c->swDBNavigator->Button(snbPost)->click();
    EXPECT_EQ(asked, 1);
    // The write went through, so nothing held qxcontrl while the question was up.
    EXPECT_EQ(otherWrite, "written");
    // Cancel saved the call open, without its resolution.
    ASSERT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse);
    EXPECT_EQ(One("select stat from qxcalls where callnumber = 1000").toString(), "O");
    EXPECT_TRUE(One("select probresl from qxcalls where callnumber = 1000").isNull());
}

// Each test runs on SQLite and on Postgres, named by NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, CallWindow,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
