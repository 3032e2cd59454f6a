// Forwarding a call from the call window to another support user: the
// candidates as the settings row asks to list them, the absence question,
// and the forward written through the call window, on real data areas of
// each kind.
#include "client/calls/widgets/forwardcall.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "client/calls/forwardcandidates.h"
#include "client/calls/widgets/callentry.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/calls/widgets/closecalldialog.h"
#include "framework/login/loginlock.h"
#include "framework/login/passworddigest.h"
#include "framework/navigator/recordlocks.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/client/loggedin_client.h"
#include "tests/support/installation.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"
#include "tests/support/waiting.h"

namespace {

// Every seeded call is opened at this moment, and the absence checks compare holiday ranges with
// it. Of the three ranges tried, only the 1st to the 10th is expected to ask; a range that starts
// or ends at midnight on the 5th is expected not to.
const QDateTime kOpened(QDate(2004, 3, 5), QTime(9, 30));

// The users and calls every case starts from. Call 1 (minor type PRINTER,
// opened 2004-03-05 09:30) is assigned to JSMITH. Adams has 3 open calls, 1
// of them of type PRINTER; Brown 3, 2 of PRINTER; Jones none. Adams and
// JSMITH are users of all call types; Brown has a PRINTER skill; Young
// takes no calls but has a PRINTER skill.
void SeedForwarding(THdbc& db) {
    // ADMIN is the user the window is opened as, and is set not to accept calls, like Young.
    ExecWith(db, "update qxusers set acptcalls = 'F' where code = 'ADMIN'", {});
    // The control row's call counter is set above the nine call numbers seeded below.
    ExecWith(db, "update qxcontrl set l_callno = 100", {});
    SeedUser(db, "JSMITH").Person("John", "Smith").Columns({{"allcalls", "T"}}).Insert();
    SeedUser(db, "UA").Person("Ann", "Adams").Columns({{"allcalls", "T"}}).Insert();
    SeedUser(db, "UB").Person("Ben", "Brown").Columns({{"allcalls", "F"}}).Insert();
    SeedUser(db, "BJONES").Person("Bill", "Jones").Columns({{"allcalls", "F"}}).Insert();
    // Young is the one seeded user who takes no calls. Young appears only in the cases that list
    // skilled users, and only through the PRINTER skill row below.
    SeedUser(db, "SKILLY")
        .Person("Yan", "Young")
        .Columns({{"allcalls", "F"}, {"acptcalls", "F"}})
        .Insert();
    // Brown's skill row gives the rating "5" and the comment expected in the skill columns.
    SeedRow(db, "qxusrctp",
            {{"usrcode", "UB"},
             {"majorcode", "HARDWARE"},
             {"minorcode", "PRINTER"},
             {"skilllevel", 5},
             {"cmnts", "Printers"}});
    // Young's skill row gives the rating "7" expected in the skilled lists.
    SeedRow(db, "qxusrctp",
            {{"usrcode", "SKILLY"},
             {"majorcode", "HARDWARE"},
             {"minorcode", "PRINTER"},
             {"skilllevel", 7},
             {"cmnts", "Knows printers"}});
    // The assignee's skill row never lists him in the skilled list.
    SeedRow(db, "qxusrctp",
            {{"usrcode", "JSMITH"},
             {"majorcode", "HARDWARE"},
             {"minorcode", "PRINTER"},
             {"skilllevel", 9},
             {"cmnts", "Own"}});
    // The client, department and contact that every seeded call points at.
    SeedClient(db, "ACME", "Acme Corp")
        .Department("IT", "Acme IT")
        .Contact("BOB", {{"surname", "Smith"}});
    // Numbering starts at 1, so the first call() below becomes call 1, which CallWindow opens.
    int number = 1;
    // The major type follows the minor type: PC and PRINTER map to HARDWARE and anything else to
    // SOFTWARE. All nine calls here are therefore HARDWARE.
    auto call = [&](const QString& user, const QString& minor, const QString& stat) {
        SeedRow(db, "qxcalls",
                {{"callnumber", number++},
                 {"dateopen", kOpened},
                 {"stat", stat},
                 {"client_co", "ACME"},
                 {"cldep_co", "IT"},
                 {"clper_co", "BOB"},
                 {"typemajr", minor == "PC" || minor == "PRINTER" ? "HARDWARE" : "SOFTWARE"},
                 {"typeminr", minor},
                 {"currasgn", user},
                 {"probdesc", "Paper jam"},
                 {"open_by", "ADMIN"}});
    };
    // Call 1, assigned to JSMITH, is the call every test forwards.
    call("JSMITH", "PRINTER", "O");
    // Adams: this PRINTER call and the two PC calls below make 3 open calls, 1 of type PRINTER.
    call("UA", "PRINTER", "O");
    call("UA", "PC", "O");
    call("UA", "PC", "O");
    // Brown: two open PRINTER calls and one open PC call give the "3" and "2" expected in the
    // open-call columns.
    call("UB", "PRINTER", "O");
    call("UB", "PRINTER", "O");
    call("UB", "PC", "O");
    call("UB", "PRINTER", "C");  // closed: not counted
    // Jones's only call is closed, so Jones has no open calls at all.
    call("BJONES", "PRINTER", "C");
}

// Each case is one combination of the three settings flags, written by Settings into cs_alskil,
// cs_alttls and cs_alocan. It is paired with what the Forward Call dialog should then show.
struct ListCase {
    const char* name;
    const char* alskil;
    const char* alttls;
    const char* alocan;
    bool chooseSkilled;
    // A nonzero width also checks the Forward and Cancel buttons at x 214 and 298.
    int width;  // 0: as designed
    // Column indexes left visible, in ascending order, after the skilled choice has been clicked
    // if chooseSkilled is set.
    QList<int> shownColumns;
    // Whether the rgUsers choice between all and skilled users is visible.
    bool choiceShown;
    // The Surname column from top to bottom, read before the click on the first-name title
    // re-sorts the grid.
    QStringList surnames;
    // An empty list skips the rating check altogether.
    QStringList skillRatings;  // "" when none shown
};

using C = TForwardCall::Column;
// Surname and first name lead every expected column list.
const QList<int> kNames{C::Surname, C::Firstname};

// Comparing LoadNoSkills with Plain: with alttls T the open-call columns appear and the rows are
// expected as Brown, Adams, Jones; without it they are Adams, Brown, Jones. With alocan T the
// choice is hidden and the list holds Smith and Young, with empty ratings for Adams and Smith.
const ListCase kListCases[] = {
    {"LoadNoSkills",
     "F",
     "T",
     "F",
     false,
     420,
     kNames + QList<int>{C::OpenCalls, C::OpenCallsOfType, C::LoggedIn},
     true,
     {"Brown", "Adams", "Jones"},
     {}},
    {"Plain",
     "F",
     "F",
     "F",
     false,
     420,
     kNames + QList<int>{C::LoggedIn},
     true,
     {"Adams", "Brown", "Jones"},
     {}},
    {"SkillsOnlySkilled",
     "T",
     "F",
     "T",
     false,
     422,
     kNames + QList<int>{C::LoggedIn, C::SkillRating, C::SkillComment},
     false,
     {"Adams", "Brown", "Smith", "Young"},
     {"", "5", "", "7"}},
    {"EverythingSkilledChosen",
     "T",
     "T",
     "F",
     true,
     0,
     kNames +
         QList<int>{C::OpenCalls, C::OpenCallsOfType, C::LoggedIn, C::SkillRating, C::SkillComment},
     true,
     {"Brown", "Adams", "Smith", "Young"},
     {"5", "", "", "7"}},
};

// A fixture on top of the logged-in client. Each test starts from SeedForwarding's rows and runs
// once per backend listed at the instantiation below.
class ForwardCall : public LoggedInClient {
protected:
    void SetUp() override {
        LoggedInClient::SetUp();
        // Seeding uses Db(), so it runs after the base SetUp.
        SeedForwarding(Db());
    }
    // The update has no where clause, so it sets the flags on every qxcontrl row.
    void Settings(const char* alskil, const char* alttls, const char* alocan) {
        ExecWith(Db(), "update qxcontrl set cs_alskil = :s, cs_alttls = :t, cs_alocan = :o",
                 {{"s", alskil}, {"t", alttls}, {"o", alocan}});
    }
    // The call window on call 1, logged in as ADMIN.
    TCallEntry* CallWindow() {
        LogIn();
        EXPECT_TRUE(main_->OpenCall(1));
        // Lets pending events run, so the newly opened call window exists and is shown before it
        // is searched for.
        QCoreApplication::processEvents();
        auto* c = main_->MdiArea()->findChild<TCallEntry*>();
        // These are EXPECT checks because an ASSERT cannot return from a function with a value.
        // Callers ASSERT the returned pointer themselves.
        EXPECT_NE(c, nullptr);
        if (c) {
            EXPECT_TRUE(c->BtnForwardCall->isVisible());
            EXPECT_TRUE(c->BtnForwardCall->isEnabled());
        }
        return c;
    }
    // An empty string stands in for a missing cell, so list positions stay equal to row numbers.
    static QStringList Column(QTableWidget* g, int column) {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << (g->item(r, column) ? g->item(r, column)->text() : QString());
        return out;
    }
    // Clicks the centre of the user's Surname cell. If the surname is not listed, the test fails
    // with that surname in the message.
    static void ChooseUser(TForwardCall* d, const QString& surname) {
        const int row = Column(d->DBGrid1, C::Surname).indexOf(surname);
        ASSERT_GE(row, 0) << surname.toStdString();
        const QRect cell = d->DBGrid1->visualItemRect(d->DBGrid1->item(row, C::Surname));
        ClickOn(d->DBGrid1->viewport(), cell.center());
    }
    // Trimmed so that trailing blanks in the stored code do not affect comparisons.
    QString Assignee() {
        return One("select currasgn from qxcalls where callnumber = 1").toString().trimmed();
    }
    // Expected to be 0 after a cancel, a refusal or a declined question, and 1 after a forward.
    int ForwardActions() {
        return Count("select count(*) from qxaction where callnumber = 1 and act_co = 'FORWARD'");
    }
};

TEST_P(ForwardCall, ListsBySettingsAndChoice) {
    // All cases run inside one test, and each case logs out at its end so the next CallWindow logs
    // in again.
    for (const ListCase& k : kListCases) {
        SCOPED_TRACE(k.name);
        ui::ScriptedAnswerer answers;
        Settings(k.alskil, k.alttls, k.alocan);
        TCallEntry* c = CallWindow();
        ASSERT_NE(c, nullptr);
        bool inspected = false;
        auto watch = WhenModalShows<TForwardCall>([&](TForwardCall* d) {
            EXPECT_EQ(d->windowTitle(), "Forward Call");
            EXPECT_EQ(d->rgUsers->isVisible(), k.choiceShown);
            // "Show all Users" never offers the assignee.
            if (k.choiceShown) {
                EXPECT_FALSE(Column(d->DBGrid1, C::Surname).contains("Smith"));
            }
            // Clicked before the columns are read, so the expected columns are those of the
            // skilled view.
            if (k.chooseSkilled) ClickOn(d->rbSkilledUsers);
            QList<int> shown;
            for (int col = 0; col < C::ColumnCount; ++col)
                if (!d->DBGrid1->isColumnHidden(col)) shown << col;
            EXPECT_EQ(shown, k.shownColumns);
            if (k.width) {
                EXPECT_EQ(d->width(), k.width);
                EXPECT_EQ(d->sbForward->x(), 214);
                EXPECT_EQ(d->sbCancel->x(), 298);
            }
            // Only the Plain case has a 420 width and three shown columns.
            if (k.width == 420 && k.shownColumns.size() == 3) {
                EXPECT_EQ(d->DBGrid1->columnWidth(C::Surname), 169);
            }
            EXPECT_EQ(Column(d->DBGrid1, C::Surname), k.surnames);
            if (!k.skillRatings.isEmpty()) {
                EXPECT_EQ(Column(d->DBGrid1, C::SkillRating), k.skillRatings);
            }
            // Brown's closed PRINTER call is not counted, so the cells read 3 and 2.
            if (k.shownColumns.contains(C::OpenCalls)) {
                const int brown = Column(d->DBGrid1, C::Surname).indexOf("Brown");
                EXPECT_EQ(d->DBGrid1->item(brown, C::OpenCalls)->text(), "3");
                EXPECT_EQ(d->DBGrid1->item(brown, C::OpenCallsOfType)->text(), "2");
            }
            // No listed user has a running session here, so every row reads "No".
            EXPECT_EQ(Column(d->DBGrid1, C::LoggedIn).count("No"), d->DBGrid1->rowCount());
            // A click on a title sorts by it.
            QHeaderView* titles = d->DBGrid1->horizontalHeader();
            // Clicks the middle of the first-name title. The first names must then be in the order
            // QStringList::sort gives.
            ClickOn(titles->viewport(), QPoint(titles->sectionViewportPosition(C::Firstname) +
                                                   titles->sectionSize(C::Firstname) / 2,
                                               titles->height() / 2));
            QStringList firstNames = Column(d->DBGrid1, C::Firstname);
            QStringList sorted = firstNames;
            sorted.sort();
            EXPECT_EQ(firstNames, sorted);
            // SkillsOnlySkilled, which is 422 wide, takes no screenshot.
            if (k.width == 420 || k.width == 0)
                SaveScreenshot(d, QStringLiteral("forward_call_%1").arg(k.name));
            inspected = true;
            ClickOn(d->sbCancel);
        });
        ClickOn(c->BtnForwardCall);
        EXPECT_TRUE(inspected);
        // Cancel writes nothing.
        EXPECT_EQ(Assignee(), "JSMITH");
        EXPECT_EQ(ForwardActions(), 0);
        EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
        LogOut();
    }
}

TEST_P(ForwardCall, ForwardsThroughTheCallWindow) {
    ui::ScriptedAnswerer answers;
    Settings("F", "F", "F");
    TCallEntry* c = CallWindow();
    ASSERT_NE(c, nullptr);
    auto watch = WhenModalShows<TForwardCall>([&](TForwardCall* d) {
        ChooseUser(d, "Jones");
        // The current item is the cell ChooseUser clicked. Double-clicking it forwards just as
        // sbForward does in the other tests.
        QTest::mouseDClick(d->DBGrid1->viewport(), Qt::LeftButton, {},
                           d->DBGrid1->visualItemRect(d->DBGrid1->currentItem()).center());
    });
    ClickOn(c->BtnForwardCall);
    EXPECT_EQ(watch.Shown(), 1);
    EXPECT_EQ(answers.Texts(), QStringList{"Forward Call to selected user?"});
    EXPECT_EQ(Assignee(), "BJONES");
    EXPECT_EQ(main_->ForwardToUser, "BJONES");
    ASSERT_EQ(ForwardActions(), 1);
    // The action text names both the old and the new assignee by code.
    EXPECT_EQ(One("select act_coment from qxaction where callnumber = 1 and act_co = 'FORWARD'")
                  .toString()
                  .trimmed(),
              "Call Forwarded from JSMITH to BJONES");
    // The action is recorded under ADMIN, the user who forwarded the call, not under either
    // assignee.
    EXPECT_EQ(One("select person_co from qxaction where act_co = 'FORWARD'").toString().trimmed(),
              "ADMIN");
    // The window shows the new assignee and the action, and holds no lock.
    EXPECT_EQ(c->OCalls.FieldByName("currasgn").AsString().trimmed(), "BJONES");
    EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse);
    EXPECT_EQ(Count("select count(*) from qxlocks where lockactive = 'T'"), 0);
}

// A call stored open with a resolution (the Close Call dialog was left with
// "Don't Close Call") is forwarded without the close question, and keeps
// its resolution.
TEST_P(ForwardCall, KeepsAStoredResolutionAndNeverAsksToClose) {
    ui::ScriptedAnswerer answers;
    // The answers are used in order: yes to the forward question, then no to any later question.
    answers.Answer({true, false});  // the forward, then Cancel to any close question
    Settings("F", "F", "F");
    // Call 1 keeps status O while it holds a resolution.
    ExecWith(Db(), "update qxcalls set probresl = 'Cleaned the rollers' where callnumber = 1", {});
    TCallEntry* c = CallWindow();
    ASSERT_NE(c, nullptr);
    int closeDialogs = 0;
    auto close =
        WhenModalShows<TCloseCall>([](TCloseCall* d) { ClickOn(d->btCancel); }, &closeDialogs);
    auto watch = WhenModalShows<TForwardCall>([&](TForwardCall* d) {
        ChooseUser(d, "Jones");
        ClickOn(d->sbForward);
    });
    ClickOn(c->BtnForwardCall);
    EXPECT_EQ(watch.Shown(), 1);
    EXPECT_EQ(answers.Texts(), QStringList{"Forward Call to selected user?"});
    EXPECT_EQ(closeDialogs, 0);
    EXPECT_EQ(Assignee(), "BJONES");
    EXPECT_EQ(ForwardActions(), 1);
    EXPECT_EQ(One("select stat from qxcalls where callnumber = 1").toString(), "O");
    EXPECT_EQ(One("select probresl from qxcalls where callnumber = 1").toString(),
              "Cleaned the rollers");
    EXPECT_TRUE(One("select dateclose from qxcalls where callnumber = 1").isNull());
    EXPECT_EQ(c->MemResolution->toPlainText(), "Cleaned the rollers");
}

TEST_P(ForwardCall, RefusedWhileAnotherUserEditsTheCall) {
    ui::ScriptedAnswerer answers;
    Settings("F", "F", "F");
    TCallEntry* c = CallWindow();
    ASSERT_NE(c, nullptr);
    // A second connection to the same area stands in for another session.
    auto other = session_->Area().Connect();
    TLoginLock login;
    ExecWith(Db(), "update qxusers set lckfile = :l where code = 'UA'",
             {{"l", login.TakeLock(*other, session_->Area().Kind())}});
    LockRecord(*other, "UA", c->swDBNavigator->Rules().TableName(),
               c->swDBNavigator->Rules().RecordKeyString());
    auto watch = WhenModalShows<TForwardCall>([&](TForwardCall* d) {
        ChooseUser(d, "Jones");
        ClickOn(d->sbForward);
    });
    ClickOn(c->BtnForwardCall);
    // The forward is confirmed first, then refused. Nothing is written, and the window returns to
    // browse.
    EXPECT_EQ(answers.Texts(),
              QStringList({"Forward Call to selected user?",
                           "User UA is currently updating this record - you cannot edit it at "
                           "this time"}));
    EXPECT_EQ(Assignee(), "JSMITH");
    EXPECT_EQ(ForwardActions(), 0);
    EXPECT_EQ(c->OCalls.GetState(), TOEDataSet::dsBrowse);
}

TEST_P(ForwardCall, AsksWhenTheUserIsAwayOnTheOpenDate) {
    struct Absence {
        QDateTime from, to;
        bool asks;
    };
    const QDateTime midnight(QDate(2004, 3, 5), QTime(0, 0));
    const Absence cases[] = {
        {QDateTime(QDate(2004, 3, 1), QTime(0, 0)), QDateTime(QDate(2004, 3, 10), QTime(0, 0)),
         true},
        {midnight, QDateTime(QDate(2004, 3, 10), QTime(0, 0)), false},
        {QDateTime(QDate(2004, 3, 1), QTime(0, 0)), midnight, false},
    };
    // Queried directly, without any window, using the SQL dialect that matches the area's kind.
    TForwardCandidates candidates(Db(), TSqlDialect::ForKind(session_->Area().Kind()), {});
    int number = 1;
    for (const Absence& a : cases) {
        // Cleared each time so that only the current range exists. userholno runs 1, 2, 3.
        ExecWith(Db(), "delete from qxholidy", {});
        SeedRow(Db(), "qxholidy",
                {{"usercode", "BJONES"},
                 {"userholno", number++},
                 {"datefrom", a.from},
                 {"dateto", a.to}});
        EXPECT_EQ(candidates.AbsenceOn("BJONES", kOpened).has_value(), a.asks)
            << a.from.toString().toStdString();
    }

    // Away: Cancel to the question forwards nothing.
    ExecWith(Db(), "delete from qxholidy", {});
    // Brings back the first range, the one that asks.
    SeedRow(Db(), "qxholidy",
            {{"usercode", "BJONES"},
             {"userholno", 1},
             {"datefrom", cases[0].from},
             {"dateto", cases[0].to}});
    ui::ScriptedAnswerer answers;
    // Yes to the forward question, then no to the absence question. The dialog is rejected and
    // nothing is written.
    answers.Answer({true, false});
    Settings("F", "F", "F");
    TCallEntry* c = CallWindow();
    ASSERT_NE(c, nullptr);
    int result = -1;
    auto watch = WhenModalShows<TForwardCall>([&](TForwardCall* d) {
        ChooseUser(d, "Jones");
        QObject::connect(d, &QDialog::finished, [&](int r) { result = r; });
        ClickOn(d->sbForward);
    });
    ClickOn(c->BtnForwardCall);
    ASSERT_EQ(answers.Count(), 2);
    // Only the start and the end of the text are fixed; the dates between them are not checked.
    EXPECT_TRUE(answers.Texts()[1].startsWith("User is marked as being away from "));
    EXPECT_TRUE(answers.Texts()[1].endsWith(", assign anyway?"));
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(Assignee(), "JSMITH");
    EXPECT_EQ(ForwardActions(), 0);
}

// "Logged In" asks the login lock without ever breaking it.
TEST_P(ForwardCall, ShowsAUserLoggedInElsewhere) {
    // A separate running copy of the program with its own data area. The offscreen platform lets
    // it run without a display.
    InstalledProgram q(GetParam(), "quenrix", "QxFwd");
    q.Environment().insert("QT_QPA_PLATFORM", "offscreen");
    SeedForwarding(q.Db());
    // Stores the digest of "bill pw" so that the Start below can log in as BJONES.
    ExecWith(q.Db(), "update qxusers set password = :p where code = 'BJONES'",
             {{"p", PasswordDigest("bill pw")}});
    auto run = q.Start({"Main", "BJONES", "bill pw"});
    QString lock;
    // Waits until the other process has written BJONES's login lock. On timeout, the process
    // output is printed.
    ASSERT_TRUE(WaitUntil([&] {
        lock = SelectValue(q.Db(), "select lckfile from qxusers where code = 'BJONES'")
                   .toString()
                   .trimmed();
        return !lock.isEmpty();
    })) << run->readAll().toStdString();
    TForwardCandidates candidates(q.Db(), TSqlDialect::ForKind(q.Area().Kind()), {});
    const QList<TForwardUser> users = candidates.List("PRINTER", "JSMITH", false);
    QStringList loggedIn;
    for (const TForwardUser& u : users)
        if (u.LoggedIn) loggedIn << u.Code;
    // Of the listed users, only BJONES has a running session.
    EXPECT_EQ(loggedIn, QStringList{"BJONES"});
    // The lock is still held and the process still runs, so listing the candidates did not break
    // the login lock.
    EXPECT_FALSE(LoginLockIsFree(lock, false, q.Db()));
    EXPECT_EQ(run->state(), QProcess::Running);
    run->kill();
    run->waitForFinished(5000);
}

// Every ForwardCall test runs once on Sqlite and once on Postgres, and each run is named by
// NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, ForwardCall,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
