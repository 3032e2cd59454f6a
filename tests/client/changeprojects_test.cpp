// The change-management projects window in the running client, on real data
// areas of each kind: closing a project with its calls, when "Close Project"
// is offered, new and promoted projects, actions, links, and linking calls
// from the project's side and from the call's side.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>

#include "client/calls/widgets/callentry.h"
#include "client/changes/projectlinks.h"
#include "client/changes/widgets/calls_cm.h"
#include "client/changes/widgets/chngmngt.h"
#include "client/changes/widgets/cm_calls.h"
#include "client/changes/widgets/cmaction.h"
#include "client/changes/widgets/cmclose.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/recordlocks.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"
#include "tests/client/loggedin_client.h"
#include "tests/support/layoutcheck.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

namespace {

// Project 12 with open call 100 and closed call 101, project 13 with open
// call 102; calls 105 (open) and 106 (closed) belong to no project.
class ChangeProjects : public LoggedInClient {
protected:
    // Seeds the shared data: SLA 5 counts ten remaining incidents, which the close tests watch
    // fall per call closed; project 12 carries every lookup code the first test reads back,
    // project 13 only what the linking tests need.
    void SetUp() override {
        LoggedInClient::SetUp();
        // remincindt starts at 10 and every seeded call has covintsla 5, so closing one call
        // brings it to 9 and closing three brings it to 7.
        SeedRow(Db(), "qxslahed",
                {{"slanumber", 5},
                 {"incidents", 10},
                 {"remincindt", 10},
                 {"slacost", 0},
                 {"remaincost", 0}});
        SeedRow(Db(), "qxcmitem", {{"cmitcode", "MAILSRV"}, {"cmitdesc", "Mail server"}});
        SeedRow(Db(), "qxcm",
                {{"cmnumber", 12},
                 {"descriptio", "New server"},
                 {"status", "OPEN"},
                 {"cmitem", "MAILSRV"},
                 {"iniatedby", "ADMIN"},
                 {"respnsble", "ADMIN"},
                 {"priority", "HIGH"},
                 {"major", "INFRA"},
                 {"minor", "SERVER"},
                 {"startdate", QDateTime(QDate(2026, 3, 2), QTime(9, 15))},
                 {"targdate", QDateTime(QDate(2026, 4, 30), QTime(17, 0))},
                 {"est_durat", 40},
                 {"comments", "Replace the mail server before the summer."}});
        SeedRow(Db(), "qxcm", {{"cmnumber", 13}, {"descriptio", "New desks"}, {"status", "OPEN"}});
        Call(100, 12, "O");
        Call(101, 12, "C");
        Call(102, 13, "O");
        // Call 105 holds project 0 and call 106 no cmnumber at all; both count as unlinked, and
        // the link dialog lists both.
        Call(105, 0, "O");
        Call(106, QVariant(), "C");
        // The project counter starts at 41, so the first project inserted is numbered 42 and the
        // promoted one after it 43.
        Db().ExecSQL("update qxcontrl set l_cmno = 41");
        // Sets recaudit on these three system actions; the action and linking tests count the
        // qxsyslog lines they write.
        Db().ExecSQL(
            "update qxsysact set recaudit = 'T' where id in ('CMPJACAD', 'CMPJACED', "
            "'CMPJCCAD')");
    }
    // Seeds one call opened for ADMIN under SLA 5, with a single OPEN action numbered 1; the close
    // tests count the CLOSE actions added beside it.
    void Call(int number, const QVariant& project, const char* stat) {
        QVariantMap columns{{"callnumber", number},
                            {"dateopen", QDateTime(QDate(2026, 3, 1), QTime(8, 0))},
                            {"stat", stat},
                            {"currasgn", "ADMIN"},
                            {"probdesc", QStringLiteral("Disk %1 is slow").arg(number)},
                            {"covintsla", 5},
                            {"covextsla", 0}};
        // An invalid QVariant leaves cmnumber out of the insert, so the column stays null, unlike
        // passing 0.
        if (project.isValid()) columns.insert("cmnumber", project);
        SeedRow(Db(), "qxcalls", columns);
        SeedRow(Db(), "qxaction",
                {{"callnumber", number}, {"actnumber", 1}, {"act_co", "OPEN"}, {"act_cost", 0}});
    }
    // Writes qxcontrl.calls_cmop; tests set "E", "C" or "B" before the close or link they
    // exercise.
    void Option(const QString& option) {
        ExecWith(Db(), "update qxcontrl set calls_cmop = :o", {{"o", option}});
    }
    // Opens the projects window from its menu item and sizes its parent, so layout and screenshots
    // see a fixed size; processEvents lets the resize land before any click. Returns null when the
    // window did not open, which callers assert against.
    TfrmChangeManagement* Projects() {
        auto* w = OpenFromMenu<TfrmChangeManagement>("miChangeManagementProjects");
        if (w) {
            w->parentWidget()->resize(980, 680);
            QCoreApplication::processEvents();
        }
        return w;
    }
    // Trimmed so a padded stat value still compares equal to "C" or "O".
    QString Stat(int call) {
        return One(QStringLiteral("select stat from qxcalls where callnumber = %1").arg(call))
            .toString()
            .trimmed();
    }
    // coalesce maps a null cmnumber to 0, so an unlinked call reads 0 whether it was seeded with 0
    // or with no project.
    double Project(int call) {
        return One(QStringLiteral("select coalesce(cmnumber, 0) from qxcalls where callnumber = %1")
                       .arg(call))
            .toDouble();
    }
    QString Status(int project) {
        return One(QStringLiteral("select status from qxcm where cmnumber = %1").arg(project))
            .toString()
            .trimmed();
    }
    // Counts qxsyslog rows whose lgevent equals the given text exactly.
    int Audited(const QString& text) {
        return Count(
            QStringLiteral("select count(*) from qxsyslog where lgevent = '%1'").arg(text));
    }
    // Collects one column's trimmed cell text for each row, top to bottom, so row order is part of
    // every comparison.
    static QStringList Column(TDataGrid* grid, int column) {
        QStringList out;
        for (int r = 0; r < grid->RowCount(); ++r) out << grid->CellText(r, column).trimmed();
        return out;
    }
    // Clicks the centre of the row's first cell in the viewport, or double-clicks it when twice is
    // set.
    static void ClickRow(TDataGrid* grid, int row, bool twice = false) {
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        if (twice)
            DoubleClickOn(grid->viewport(), at);
        else
            ClickOn(grid->viewport(), at);
    }
    // Returns -1 when no row's cell in that column holds the text.
    static int RowOf(TDataGrid* grid, int column, const QString& text) {
        return Column(grid, column).indexOf(text);
    }
};

// Opening call 100 before the projects window keeps a call window alive, so the test can check
// that closing project 12 refreshes it.
TEST_P(ChangeProjects, ClosingAProjectClosesItsOpenCallsAndRefreshesTheirWindows) {
    Option("E");
    ui::ScriptedAnswerer answers;
    LogIn();
    ASSERT_TRUE(main_->OpenCall(100));
    auto* call = main_->MdiArea()->findChild<TCallEntry*>();
    ASSERT_NE(call, nullptr);
    TfrmChangeManagement* w = Projects();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Change Management Projects");
    EXPECT_EQ(w->LedCMNo->intValue(), 13);  // newest first
    EXPECT_EQ(w->LedCMNo->digitCount(), 8);
    // The window first shows project 13; OpenChangeProject moves it to 12, whose open status makes
    // Close Project visible.
    ASSERT_TRUE(main_->OpenChangeProject(12));
    EXPECT_EQ(w->LedCMNo->intValue(), 12);
    EXPECT_EQ(w->EdStatus->text().trimmed(), "Open");
    ASSERT_TRUE(w->BtnCloseProject->isVisible());
    // The lookups show what the codes stand for; the minor type is one of
    // the project's major type.
    EXPECT_EQ(w->CMItem->Description().trimmed(), "Mail server");
    EXPECT_EQ(w->CMPriority->Description().trimmed(), "High");
    EXPECT_EQ(w->CMMinor->Description().trimmed(), "Server Change");
    EXPECT_EQ(w->EdStartDate->date(), QDate(2026, 3, 2));
    EXPECT_EQ(w->EdStartTime->time(), QTime(9, 15));
    // Each tab is made current before its screenshot so the saved image shows that page.
    for (QWidget* page : {w->tsActions, w->tsComments, w->tsLinks, w->tsCalls}) {
        w->PageControl1->setCurrentWidget(page);
        SaveScreenshot(w, "cmprojects_" + page->objectName());
    }
    EXPECT_EQ(Column(w->CallsGrid, 0), (QStringList{"100", "101"}));

    // The statuses are copied out inside the handler because the dialog only exists while it is
    // shown.
    QStringList offered;
    // The handler is registered before the click on Close Project, since the dialog runs modally
    // and that click does not return until it closes.
    auto close = WhenModalShows<TfrmCMClose>([&](TfrmCMClose* d) {
        EXPECT_EQ(d->windowTitle(), "Close Change Management Project");
        EXPECT_TRUE(d->lbWarning1->isVisible());
        EXPECT_EQ(d->lbWarning1->text() + "/" + d->lbWarning2->text(),
                  "* Warning : Closing this Project will automatically /close any associated "
                  "calls that are currently open");
        for (int i = 0; i < d->cbStatus->count(); ++i) offered << d->cbStatus->itemText(i);
        SaveScreenshot(d, "cmclose");
        EXPECT_EQ(CutCaptions(d, "TfrmCMClose").join('|').toStdString(), "");
        d->cbStatus->setCurrentIndex(d->cbStatus->findText("Completed"));
        ClickOn(d->btCloseProject);
    });
    ClickOn(w->BtnCloseProject);
    EXPECT_EQ(close.Shown(), 1);
    // An empty answers list means the close asked no question and raised no message box.
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
    EXPECT_EQ(offered.size(), 4);
    EXPECT_EQ(Status(12), "DONE");
    EXPECT_EQ(Stat(100), "C");
    EXPECT_EQ(Stat(102), "O");
    // Only call 100 was open under project 12, call 101 being closed already, so exactly one CLOSE
    // action is written; call 102 belongs to project 13 and stays open.
    EXPECT_EQ(Count("select count(*) from qxaction where act_co = 'CLOSE'"), 1);
    EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 9);
    // The window stays on the project, now done; the call's window shows it closed.
    EXPECT_EQ(w->LedCMNo->intValue(), 12);
    EXPECT_EQ(w->EdStatus->text().trimmed(), "Completed");
    EXPECT_FALSE(w->BtnCloseProject->isVisible());
    EXPECT_EQ(call->OCalls.FieldByName("stat").AsString().trimmed(), "C");
    // No active lock may be left on any record once the close finishes.
    EXPECT_EQ(Count("select count(*) from qxlocks where lockactive = 'T'"), 0);
}

// JANE holds CMPJDT and CADT but not the edit right, for the second half of the test.
TEST_P(ChangeProjects, CloseProjectIsOfferedByStatusRightAndLock) {
    SeedUser(Db(), "JANE").Password("pw").Person().Insert().Right("CMPJDT").Right("CADT");
    ui::ScriptedAnswerer answers;
    LogIn();
    TfrmChangeManagement* w = Projects();
    ASSERT_NE(w, nullptr);
    // Each case sets project 12's status directly and says whether Close Project should then be
    // offered; blank and DONE hide it.
    const struct {
        const char* status;
        bool offered;
    } cases[] = {{"", false}, {"DONE", false}, {"HOLD", true}};
    // The loop ends on HOLD, which the lock check below reads back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        ExecWith(Db(), "update qxcm set status = :s where cmnumber = 12", {{"s", c.status}});
        // Refresh rereads the dataset so the window sees the status written straight to the
        // database.
        w->TCM.Refresh();
        ASSERT_TRUE(main_->OpenChangeProject(12));
        EXPECT_EQ(w->BtnCloseProject->isVisible(), c.offered);
    }
    // Another connection edits the project: the close is refused before
    // anything is asked or written.
    auto other = session_->Area().Connect();
    LockRecord(*other, "ADMIN", "QXCM", "12");
    int shown = 0;
    // The handler rejects the dialog should it show, and shown counts how often it did; it is
    // expected never to.
    auto never = WhenModalShows<TfrmCMClose>([](TfrmCMClose* d) { d->reject(); }, &shown);
    ClickOn(w->BtnCloseProject);
    // Stop ends the watch before shown is checked.
    never.Stop();
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts()[0].contains("currently updating this record"))
        << answers.Texts()[0].toStdString();
    // The status is unchanged, so nothing was written before the refusal.
    EXPECT_EQ(Status(12), "HOLD");
    // The lock is released so the login that follows finds the project free.
    UnlockRecord(*other, "ADMIN", "QXCM", "12");

    // A user without the edit right never sees it.
    LogOut();
    LogIn("JANE", "pw");
    w = Projects();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(main_->OpenChangeProject(12));
    EXPECT_EQ(w->LedCMNo->intValue(), 12);
    EXPECT_FALSE(w->BtnCloseProject->isVisible());
    EXPECT_TRUE(w->swDBNavigator->Button(snbEdit)->isHidden());
    // Nor may she start a project from a call: not offered, and refused
    // however asked for.
    answers.Clear();
    ASSERT_TRUE(main_->OpenCall(100));
    QAction* promote = FindMenuItem(main_.get(), "cmPromoteCall");
    ASSERT_NE(promote, nullptr);
    EXPECT_FALSE(promote->isVisible());
    // Triggering the hidden action still runs it, proving the refusal lives in the handler and not
    // only in hiding the item.
    promote->trigger();
    EXPECT_EQ(answers.Texts(), QStringList{"You do not have the rights to use this function"});
    // The project window stays in browse, so no promoted project was started.
    EXPECT_EQ(w->TCM.GetState(), TOEDataSet::dsBrowse);
}

// A call whose status is blank is still open: it closes with its project
// instead of stopping the close.
TEST_P(ChangeProjects, CallsWithABlankStatusCloseWithTheirProject) {
    Option("C");
    // Call 103 has an empty stat and 104 a single space; both are treated as open.
    Call(103, 12, "");
    Call(104, 12, " ");
    ui::ScriptedAnswerer answers;
    LogIn();
    TfrmChangeManagement* w = Projects();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(main_->OpenChangeProject(12));
    auto close = WhenModalShows<TfrmCMClose>([&](TfrmCMClose* d) {
        d->cbStatus->setCurrentIndex(d->cbStatus->findText("Completed"));
        ClickOn(d->btCloseProject);
    });
    ClickOn(w->BtnCloseProject);
    EXPECT_EQ(close.Shown(), 1);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
    EXPECT_EQ(Status(12), "DONE");
    for (int call : {100, 103, 104}) EXPECT_EQ(Stat(call), "C") << call;
    // One CLOSE action per call closed: 100, 103 and 104; call 101 was closed already.
    EXPECT_EQ(Count("select count(*) from qxaction where act_co = 'CLOSE'"), 3);
    // Three calls closed bring remincindt from 10 to 7.
    EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 7);
}

// The call window's project commands are offered by the rights the project
// window asks for the same work, and the link dialog lists the projects only
// to a user who may link calls to them.
TEST_P(ChangeProjects, CallProjectCommandsFollowTheProjectRights) {
    // Each case names the user, the rights to seed, the call to open, whether promote and link
    // should be visible, and how many projects the link dialog lists; 2 means projects 12 and 13.
    const struct {
        const char* user;
        QStringList rights;
        int call;
        bool promote;
        bool link;
        int listed;
    } cases[] = {
        {"CALLS", {"CADT"}, 105, false, false, 0},
        {"STARTER", {"CADT", "CMPJDT", "CMPJDTAD"}, 105, true, false, 0},
        {"LINKER", {"CADT", "CMPJDT", "CMPJCCAD"}, 105, false, true, 2},
        {"LINKER", {}, 100, false, false, 2},  // unlinking needs CMPJCCDL
        {"NOWINDOW", {"CADT", "CMPJDTAD", "CMPJCCAD", "CMPJCCDL"}, 100, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        // An empty rights list reuses the user the case before created, so the second LINKER case
        // opens call 100, already linked to project 12, with those same rights.
        if (!c.rights.isEmpty()) {
            SeedUser user(Db(), c.user);
            user.Password("pw").Person().Insert();
            for (const QString& right : c.rights) user.Right(right);
        }
        // A fresh answerer per case keeps one case's messages out of the next case's check.
        ui::ScriptedAnswerer answers;
        LogOut();
        LogIn(c.user, "pw");
        ASSERT_TRUE(main_->OpenCall(c.call));
        EXPECT_EQ(FindMenuItem(main_.get(), "cmPromoteCall")->isVisible(), c.promote);
        QAction* link = FindMenuItem(main_.get(), "cmLinkCall");
        EXPECT_EQ(link->isVisible(), c.link);
        // A hidden command is still triggered, and must answer with the rights message.
        if (!c.link) {
            link->trigger();
            EXPECT_EQ(answers.Texts(),
                      QStringList{"You do not have the rights to use this function"});
        }
        // The dialog is built without being shown, only to count the projects it offers this user.
        TCallsLinkCM dialog(main_->LoginContext(), c.call, main_.get());
        EXPECT_EQ(dialog.ProjectsGrid->RowCount(), c.listed);
    }
}

TEST_P(ChangeProjects, NewAndPromotedProjectsAreNumberedAndStartOpen) {
    ui::ScriptedAnswerer answers;
    LogIn();
    TfrmChangeManagement* w = Projects();
    ASSERT_NE(w, nullptr);
    // The navigator takes focus so the Insert key reaches it.
    w->swDBNavigator->setFocus();
    PressKeyOnFocus(Qt::Key_Insert);
    ASSERT_EQ(w->TCM.GetState(), TOEDataSet::dsInsert);
    EXPECT_TRUE(w->EdDescription->hasFocus());
    TypeText(w->EdDescription, "Move the mail server");
    // Promoting a call meanwhile is refused.
    ASSERT_TRUE(main_->OpenCall(100));
    ChooseMenuItem(main_.get(), "cmPromoteCall");
    EXPECT_EQ(answers.Texts(),
              QStringList{"Save existing changes in Change Management window before opening "
                          "Call as Change Management project"});
    answers.Clear();
    // F12 posts the pending insert from the description field.
    PressKey(w->EdDescription, Qt::Key_F12);
    EXPECT_EQ(w->TCM.GetState(), TOEDataSet::dsBrowse) << answers.Texts().join('|').toStdString();
    // Number 42 follows the counter seeded at 41.
    EXPECT_EQ(One("select descriptio from qxcm where cmnumber = 42").toString(),
              "Move the mail server");
    EXPECT_EQ(Status(42), "OPEN");
    EXPECT_EQ(w->LedCMNo->intValue(), 42);
    EXPECT_TRUE(w->BtnCloseProject->isVisible());

    // The call window becomes active again and offers its call as a project.
    ASSERT_TRUE(main_->OpenCall(100));
    QAction* promote = FindMenuItem(main_.get(), "cmPromoteCall");
    ASSERT_TRUE(promote && promote->isVisible());
    EXPECT_TRUE(promote->text().startsWith("&Open New Change Management Project from Call"));
    ChooseMenuItem(main_.get(), "cmPromoteCall");
    // Promoting puts the project window into insert with the description taken from the call's
    // probdesc.
    ASSERT_EQ(w->TCM.GetState(), TOEDataSet::dsInsert);
    EXPECT_EQ(w->EdDescription->text(), "Disk 100 is slow");
    w->swDBNavigator->ClickButton(snbPost);
    // Posting takes the next number, 43, and fills initiator, responsible person and start date,
    // as the reads below confirm; the qxcontrl counter follows to 43.
    EXPECT_EQ(w->LedCMNo->intValue(), 43);
    EXPECT_EQ(Status(43), "OPEN");
    EXPECT_EQ(One("select iniatedby from qxcm where cmnumber = 43").toString().trimmed(), "ADMIN");
    EXPECT_EQ(One("select respnsble from qxcm where cmnumber = 43").toString().trimmed(), "ADMIN");
    EXPECT_FALSE(One("select startdate from qxcm where cmnumber = 43").isNull());
    EXPECT_EQ(One("select l_cmno from qxcontrl").toInt(), 43);
    // A new project can be closed like any other.
    Option("C");
    auto close = WhenModalShows<TfrmCMClose>([](TfrmCMClose* d) {
        EXPECT_TRUE(d->lbWarning2->isVisible());
        d->cbStatus->setCurrentIndex(d->cbStatus->findText("Completed"));
        ClickOn(d->btCloseProject);
    });
    ClickOn(w->BtnCloseProject);
    EXPECT_EQ(close.Shown(), 1);
    EXPECT_EQ(Status(43), "DONE");
}

TEST_P(ChangeProjects, ActionsAreAddedEditedAndShownWithAuditLines) {
    ui::ScriptedAnswerer answers;
    LogIn();
    TfrmChangeManagement* w = Projects();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(main_->OpenChangeProject(12));
    w->PageControl1->setCurrentWidget(w->tsActions);
    // The add dialog starts with ADMIN as the action's user; typing PLAN as the type and pressing
    // OK writes action 1 of project 12 and an audit line.
    auto add = WhenModalShows<TfrmCMAction>([](TfrmCMAction* d) {
        EXPECT_EQ(d->windowTitle(), "Change Management Action");
        EXPECT_TRUE(d->btCancel->isVisible());
        EXPECT_EQ(d->CMActUser->Code(), "ADMIN");
        TypeText(d->CMActType->CodeBox(), "PLAN");
        TypeText(d->MemComments, "Draw it up");
        SaveScreenshot(d, "cmaction");
        EXPECT_EQ(CutCaptions(d, "TfrmCMAction").join('|').toStdString(), "");
        ClickOn(d->btOK);
    });
    ClickOn(w->navActions->Button(snbInsert));
    EXPECT_EQ(add.Shown(), 1);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
    EXPECT_EQ(One("select acttype from qxcmacts where cmnumber = 12 and cmactno = 1")
                  .toString()
                  .trimmed(),
              "PLAN");
    EXPECT_EQ(Audited("Action PLAN added for CM Project 12"), 1);
    ASSERT_EQ(w->ActionsGrid->RowCount(), 1);
    // Column 1 shows the type's description rather than its code.
    EXPECT_EQ(w->ActionsGrid->CellText(0, 1).trimmed(), "Planning");

    // Edit reopens the same action; the typed text is appended to the comments and an edit audit
    // line is written.
    auto edit = WhenModalShows<TfrmCMAction>([](TfrmCMAction* d) {
        d->MemComments->setFocus();
        TypeText(d->MemComments, " today");
        ClickOn(d->btOK);
    });
    ClickOn(w->navActions->Button(snbEdit));
    EXPECT_EQ(edit.Shown(), 1);
    EXPECT_EQ(Audited("Edited action PLAN for CM Project 12"), 1);
    EXPECT_TRUE(
        One("select comments from qxcmacts where cmnumber = 12").toString().contains("today"));

    // A double-click opens the action read-only: Cancel is hidden and OK sits at x 155.
    auto view = WhenModalShows<TfrmCMAction>([](TfrmCMAction* d) {
        EXPECT_FALSE(d->btCancel->isVisible());
        EXPECT_EQ(d->btOK->x(), 155);
        EXPECT_EQ(d->CMActType->Description(), "Planning");
        ClickOn(d->btOK);
    });
    ClickRow(w->ActionsGrid, 0, true);
    EXPECT_EQ(view.Shown(), 1);
    // Viewing wrote nothing: still one action.
    EXPECT_EQ(Count("select count(*) from qxcmacts"), 1);

    // A link to a file: typed into its row, opened only after asking.
    w->PageControl1->setCurrentWidget(w->tsLinks);
    // While a link row is in insert the main navigator is disabled; it comes back once the row is
    // posted.
    ClickOn(w->navLinks->Button(snbInsert));
    ASSERT_EQ(w->TCMLinks.GetState(), TOEDataSet::dsInsert);
    EXPECT_FALSE(w->swDBNavigator->isEnabled());
    QAbstractItemModel* model = w->LinksGrid->model();
    // The file name is written through the grid's model, as typing into the cell would.
    ASSERT_TRUE(model->setData(model->index(0, 0), "/nowhere/plan.pdf"));
    ClickOn(w->navLinks->Button(snbPost));
    ASSERT_EQ(w->TCMLinks.GetState(), TOEDataSet::dsBrowse)
        << answers.Texts().join('|').toStdString();
    EXPECT_TRUE(w->swDBNavigator->isEnabled());
    EXPECT_EQ(One("select callfile from qxcmfile where cmnumber = 12 and fileno = 1").toString(),
              "/nowhere/plan.pdf");
    answers.Clear();
    // The queued false answer declines opening the file, so only the question is recorded.
    answers.Answer(false);
    ClickRow(w->LinksGrid, 0, true);
    EXPECT_EQ(answers.Texts(), QStringList{"Open the linked file \"/nowhere/plan.pdf\"?"});
}

TEST_P(ChangeProjects, CallsAreLinkedAndUnlinkedFromBothSides) {
    Option("B");
    ui::ScriptedAnswerer answers;
    LogIn();
    TfrmChangeManagement* w = Projects();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(main_->OpenChangeProject(12));
    w->PageControl1->setCurrentWidget(w->tsCalls);

    // The project's side lists exactly the calls no project holds.
    QStringList listed;
    // The callnumber column is found by field name, so the listing does not depend on column
    // order; call 105 is then double-clicked, which asks before linking.
    auto link = WhenModalShows<TCMLinkCalls>([&](TCMLinkCalls* d) {
        EXPECT_EQ(d->windowTitle(), "Link Change Management Project to Call");
        SaveScreenshot(d, "cmlinkcalls");
        int column = 0;
        while (column < d->CallsGrid->Columns().size() &&
               d->CallsGrid->Columns()[column].FieldName != "callnumber")
            ++column;
        listed = Column(d->CallsGrid, column);
        ClickRow(d->CallsGrid, RowOf(d->CallsGrid, column, "105"), true);
    });
    ClickOn(w->navCalls->Button(snbInsert));
    EXPECT_EQ(link.Shown(), 1);
    listed.sort();
    // Calls 105 and 106, one open and one closed, are listed because neither is linked; linked
    // calls 100, 101 and 102 are not.
    EXPECT_EQ(listed, (QStringList{"105", "106"}));
    EXPECT_EQ(answers.Texts(), QStringList{"Link Call to Change Management Project 12?"});
    EXPECT_EQ(Project(105), 12);
    EXPECT_EQ(Stat(105), "O");  // the project's side never closes
    EXPECT_EQ(Column(w->CallsGrid, 0), (QStringList{"100", "101", "105"}));

    // Delete removes only the link.
    answers.Clear();
    // Row 2 is call 105, the call just linked.
    ClickRow(w->CallsGrid, 2);
    ClickOn(w->navCalls->Button(snbDelete));
    EXPECT_EQ(answers.Texts(), QStringList{"Remove the link for this call?"});
    EXPECT_EQ(Project(105), 0);
    // The call row itself remains; only its cmnumber was cleared.
    EXPECT_EQ(Count("select count(*) from qxcalls where callnumber = 105"), 1);
    EXPECT_EQ(Column(w->CallsGrid, 0), (QStringList{"100", "101"}));

    // A double click shows the call.
    ClickRow(w->CallsGrid, 0, true);
    auto* call = main_->MdiArea()->findChild<TCallEntry*>();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->ShownCall(), 100);

    // The call's side: call 102 leaves project 13 and moves to 12, closed
    // as it is linked under option "B".
    ASSERT_TRUE(main_->OpenCall(102));
    QAction* item = FindMenuItem(main_.get(), "cmLinkCall");
    ASSERT_TRUE(item && item->isVisible());
    EXPECT_EQ(item->text(), "&UnLink Call 102 from Change Management Project 13");
    answers.Clear();
    // The false answers only the first question; the second choice of the item is answered yes,
    // which removes the link.
    answers.Answer(false);
    ChooseMenuItem(main_.get(), "cmLinkCall");
    EXPECT_EQ(Project(102), 13);  // Cancel keeps the link
    ChooseMenuItem(main_.get(), "cmLinkCall");
    EXPECT_EQ(answers.Texts(),
              (QStringList{"Remove the link for this call?", "Remove the link for this call?"}));
    EXPECT_EQ(Project(102), 0);
    EXPECT_EQ(item->text(), "&Link Call 102 to an existing Change Management Project");
    // LinkCall puts 102 back under project 13 in the database, so the next choice of the item
    // opens the project dialog and moves the call to 12.
    LinkCall(Db(), 102, 13);  // linked elsewhere again
    answers.Clear();
    auto choose = WhenModalShows<TCallsLinkCM>([&](TCallsLinkCM* d) {
        EXPECT_EQ(d->windowTitle(), "Link Call to Change Management Project");
        EXPECT_EQ(d->ProjectsGrid->Columns().size(), 8);
        SaveScreenshot(d, "callslinkcm");
        EXPECT_EQ(CutCaptions(d, "TCallsLinkCM").join('|').toStdString(), "");
        // The row holding 12 is found by text rather than position, then linked with the dialog's
        // button.
        ClickRow(d->ProjectsGrid, RowOf(d->ProjectsGrid, 0, "12"));
        ClickOn(d->btLinkProject);
    });
    ChooseMenuItem(main_.get(), "cmLinkCall");
    EXPECT_EQ(choose.Shown(), 1);
    EXPECT_EQ(answers.Texts(), QStringList{"Link Call to Change Management Project 12?"});
    EXPECT_EQ(Project(102), 12);
    // Under option "B" linking from the call's side closes the call and writes the resolution text
    // and an audit line.
    EXPECT_EQ(Stat(102), "C");
    EXPECT_EQ(One("select probresl from qxcalls where callnumber = 102").toString(),
              "Call Linked to CM Project");
    EXPECT_EQ(Audited("Call 102 Linked to CM Project 12"), 1);
    // The project window showing 12 lists it at once.
    EXPECT_EQ(Column(w->CallsGrid, 0), (QStringList{"100", "101", "102"}));

    // A project calls are linked to is not deleted.
    answers.Clear();
    // Project 12 now holds calls 100, 101 and 102, so its delete is refused with a count of 3 and
    // the row stays.
    ClickOn(w->swDBNavigator->Button(snbDelete));
    EXPECT_EQ(answers.Texts(),
              QStringList{"3 calls are linked to this project - remove the links first"});
    EXPECT_EQ(Count("select count(*) from qxcm where cmnumber = 12"), 1);
}

// Every test runs once per backend, on SQLite and on Postgres, with the backend's name in the test
// name.
INSTANTIATE_TEST_SUITE_P(Kinds, ChangeProjects,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
