// The support users and support groups windows in the running client, on
// real data areas of each kind, driven with keys and the mouse: the password
// rule on every way of saving, new users, the guards, rights granted in the
// event tree, memberships chosen in the pickers, and the group pages that
// follow the group.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include "client/main/widgets/mainscreen.h"
#include "client/users/widgets/eventtree.h"
#include "client/users/widgets/usergrps.h"
#include "client/users/widgets/userpickers.h"
#include "client/users/widgets/uusers.h"
#include "framework/login/passworddigest.h"
#include "framework/login/rights.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"
#include "tests/client/loggedin_client.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

namespace {

// Runs on a logged-in client, once per backend. Each test gets user JANE and two groups, DESK and
// ALL, with only ALL marked newdefault. Audit is turned on for six events, so the actions below
// leave lines in qxsyslog.
class UserWindows : public LoggedInClient {
protected:
    void SetUp() override {
        LoggedInClient::SetUp();
        SeedUser(Db(), "JANE").Person("Jane", "Doe").Password("pw").Insert();
        SeedGroup(Db(), "DESK", "Help desk");
        SeedGroup(Db(), "ALL", "Everyone", {{"newdefault", "T"}});
        Db().ExecSQL(
            "update qxsysact set recaudit = 'T' where id in ('SPSPRIAD', 'SPSPRIDL', "
            "'SPSPGMAD', 'SPSGGMAD', 'SPSGGRAD', 'SPSGGRDL')");
    }
    void TearDown() override {
        // Subwindows are closed before DeleteClosedWindows runs so that pass finds them closed.
        // main_ is checked because it may be null here.
        if (main_) main_->MdiArea()->closeAllSubWindows();
        DeleteClosedWindows();
        LoggedInClient::TearDown();
    }
    // Opens a window through its menu item and returns the newest window of type T in the MDI
    // area, or null. The subwindow is resized to 720 x 600 and events are processed, so clicks by
    // position and screenshots see a fixed layout.
    template <class T>
    T* Open(const char* menuItem) {
        ChooseMenuItem(main_.get(), menuItem);
        T* w = LatestWindow<T>(main_->MdiArea());
        if (w) {
            w->parentWidget()->resize(720, 600);
            QCoreApplication::processEvents();
        }
        return w;
    }
    TUsers* Users() { return Open<TUsers>("miSupportPersonnel"); }
    // Moves the dataset to the given code, then notifies the data source so the controls and pages
    // follow the new record. A failed ASSERT here only returns from this helper.
    static void GoTo(TUsers* w, const QString& code) {
        ASSERT_TRUE(w->TUsersData.Locate("code", code));
        w->Users.Notify();
    }
    // Clicks the centre of the tab in the tab bar, as a user would, instead of setting the current
    // index.
    static void ClickTab(QTabWidget* tabs, QWidget* page) {
        ClickOn(tabs->tabBar(), tabs->tabBar()->tabRect(tabs->indexOf(page)).center());
        ASSERT_EQ(tabs->currentWidget(), page);
    }
    // Focus and select-all come first so the typed text replaces the old content instead of being
    // appended to it.
    static void Type(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        TypeText(e, text);
    }
    // The value is trimmed so a padded column value compares equal to the bare digest.
    QString Digest(const QString& code) {
        return One("select password from qxusers where code = '" + code + "'").toString().trimmed();
    }
    // The audit lines, less the login lines.
    QStringList LogLines() {
        // Reads every qxsyslog event in time order. Login lines are skipped so the expected lists
        // hold only the actions of the test.
        QStringList out;
        TOEDataSet log(&Db());
        log.SetSQL("select lgevent from qxsyslog order by lgdatetime");
        log.Open();
        for (log.First(); !log.Eof(); log.Next())
            if (log.Fields(0).AsString() != "User logged in") out << log.Fields(0).AsString();
        return out;
    }
};

// Different boxes never save, whether by the button, F12 or Yes to the
// close question; the same text in both stores its digest.
TEST_P(UserWindows, DifferentPasswordsAreRefusedByEverySave) {
    LogIn();
    TUsers* w = Users();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Quenrix! Users");
    GoTo(w, "JANE");
    const QString before = Digest("JANE");
    // There are three routes: the navigator's post button, F12 in the verify box, and closing the
    // subwindow, which asks whether to save.
    const std::function<void()> saves[] = {
        [w] { ClickOn(w->swDBNavigator->Button(snbPost)); },
        [w] { PressKey(w->EdVerify, Qt::Key_F12); },
        [w] { w->parentWidget()->close(); },
    };
    int route = 0;
    for (const auto& save : saves) {
        SCOPED_TRACE(route++);
        // F11 starts editing. Every round begins in browse state because the Escape at its end
        // cancelled the previous edit.
        PressKey(w->EditSURNAME, Qt::Key_F11);
        ASSERT_TRUE(w->TUsersData.Editing());
        Type(w->EdPassword, "one");
        Type(w->EdVerify, "two");
        // The answerer is created before the save so it records the refusal and answers the close
        // question. It lives for one round only.
        ui::ScriptedAnswerer answers;
        answers.Answer(true);  // Yes: save before leaving
        save();
        EXPECT_TRUE(answers.Texts().contains("Password does not match verification password"))
            << answers.Texts().join("|").toStdString();
        EXPECT_TRUE(w->TUsersData.Editing());
        // An unchanged digest shows nothing reached the database, and LatestWindow still being w
        // shows the close route left the window open.
        EXPECT_EQ(Digest("JANE"), before);
        EXPECT_EQ(LatestWindow<TUsers>(main_->MdiArea()), w);
        PressKey(w->EditSURNAME, Qt::Key_Escape);
    }
    PressKey(w->EditSURNAME, Qt::Key_F11);
    Type(w->EdPassword, "abc");
    Type(w->EdVerify, "abc");
    PressKey(w->EdVerify, Qt::Key_F12);
    EXPECT_FALSE(w->TUsersData.Editing());
    // The expected value is the digest of the typed "abc", so the column stores the digest and
    // never the text.
    EXPECT_EQ(Digest("JANE"), "900150983CD24FB0D6963F7D28E17F72");
    // After a successful save the password box is emptied.
    EXPECT_TRUE(w->EdPassword->text().isEmpty());
    SaveScreenshot(w, "users");
}

// A new user saved without a password gets the empty text's digest and
// joins the groups marked for new users; the pages wait for the save.
TEST_P(UserWindows, NewUserJoinsDefaultGroupsWithEmptyPassword) {
    LogIn();
    TUsers* w = Users();
    ASSERT_NE(w, nullptr);
    // In dsInsert the permissions and groups pages stay hidden; the groups page appears only after
    // the save.
    PressKey(w->EditSURNAME, Qt::Key_Insert);
    ASSERT_EQ(w->TUsersData.GetState(), TOEDataSet::dsInsert);
    EXPECT_FALSE(w->pcUsers->isTabVisible(w->pcUsers->indexOf(w->tsPermissions)));
    EXPECT_FALSE(w->pcUsers->isTabVisible(w->pcUsers->indexOf(w->tsGroups)));
    // The code typed as "kim" is queried as KIM, so it is stored upper-cased.
    TypeText(w->EditCODE, "kim");
    Type(w->EditSURNAME, "Kim");
    PressKey(w->EditSURNAME, Qt::Key_F12);
    ASSERT_FALSE(w->TUsersData.Editing());
    // The column is filled even though both password boxes were left blank.
    EXPECT_EQ(Digest("KIM"), "D41D8CD98F00B204E9800998ECF8427E");
    // ALL has newdefault = 'T' from SetUp and DESK does not, so exactly one membership, to ALL, is
    // expected.
    EXPECT_EQ(Count("select count(*) from qxgrpusr where usrcode = 'KIM' and grpcode = 'ALL'"), 1);
    EXPECT_EQ(Count("select count(*) from qxgrpusr where usrcode = 'KIM'"), 1);
    EXPECT_TRUE(w->pcUsers->isTabVisible(w->pcUsers->indexOf(w->tsGroups)));
}

// The own account is neither edited nor deleted; ADMIN is never deleted.
TEST_P(UserWindows, GuardsOfTheOwnAndTheAdministratorAccount) {
    SeedUser(Db(), "BOSS").Person("Bo", "Boss", "T").Password("boss").Insert();
    LogIn("BOSS", "boss");
    TUsers* w = Users();
    ASSERT_NE(w, nullptr);
    // Each case gives a record, a key and the one message expected for it. After the refusal the
    // dataset stays in browse state and the row remains.
    const struct {
        const char* code;
        int key;
        const char* refusal;
    } cases[] = {
        {"BOSS", Qt::Key_F11, "Cannot edit - user currently logged in!"},
        {"BOSS", Qt::Key_Delete,
         "You cannot delete the user account you are currently logged in on"},
        {"ADMIN", Qt::Key_Delete, "You cannot delete the administrator account"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        GoTo(w, c.code);
        // A fresh answerer for each case, so Texts holds only that case's messages.
        ui::ScriptedAnswerer answers;
        PressKey(w->EditSURNAME, c.key);
        EXPECT_EQ(answers.Texts(), QStringList{c.refusal});
        EXPECT_FALSE(w->TUsersData.Editing());
        EXPECT_EQ(Count(QString("select count(*) from qxusers where code = '%1'").arg(c.code)), 1);
    }
    // Another user goes with the memberships.
    SeedUser(Db(), "OLD").Person().Insert().Member("DESK");
    w->TUsersData.Refresh();
    GoTo(w, "OLD");
    ui::ScriptedAnswerer answers;
    // Answers Yes to the delete question. OLD's membership in DESK must disappear along with the
    // user row.
    answers.Answer(true);
    PressKey(w->EditSURNAME, Qt::Key_Delete);
    EXPECT_EQ(answers.Texts(), QStringList{"Delete record?"});
    EXPECT_EQ(Count("select count(*) from qxusers where code = 'OLD'"), 0);
    EXPECT_EQ(Count("select count(*) from qxgrpusr where usrcode = 'OLD'"), 0);
}

// A user who may edit users gives no administration and sets no
// administrator's password.
TEST_P(UserWindows, NonAdministratorCannotTakeOverAdministration) {
    SeedUser(Db(), "CLERK")
        .Person("Cl", "Erk")
        .Password("clerk")
        .Insert()
        .Right("SPSP")
        .Right("SPSPED");
    // CLERK has two rights and no third Person argument, unlike BOSS above.
    LogIn("CLERK", "clerk");
    TUsers* w = Users();
    ASSERT_NE(w, nullptr);
    GoTo(w, "JANE");
    PressKey(w->EditSURNAME, Qt::Key_F11);
    ASSERT_TRUE(w->TUsersData.Editing());
    // A real mouse click leaves the box unchecked for this user.
    ClickOn(w->cbIsAdmin);
    EXPECT_FALSE(w->cbIsAdmin->isChecked());
    w->cbIsAdmin->click();  // past the mouse: the save still refuses
    ui::ScriptedAnswerer answers;
    PressKey(w->EditSURNAME, Qt::Key_F12);
    EXPECT_EQ(answers.Texts(),
              QStringList{"Only an administrator can change \"Has Admin Rights\""});
    // isadmin stays 'F' in the database after the refused save.
    EXPECT_EQ(One("select isadmin from qxusers where code = 'JANE'").toString(), "F");
    PressKey(w->EditSURNAME, Qt::Key_Escape);

    GoTo(w, "ADMIN");
    const QString admin = Digest("ADMIN");
    PressKey(w->EditSURNAME, Qt::Key_F11);
    ASSERT_TRUE(w->TUsersData.Editing());
    // For ADMIN the password boxes are read-only. The test lifts that so the save-time check must
    // refuse on its own.
    EXPECT_TRUE(w->EdPassword->isReadOnly());
    w->EdPassword->setReadOnly(false);
    w->EdVerify->setReadOnly(false);
    Type(w->EdPassword, "mine");
    Type(w->EdVerify, "mine");
    PressKey(w->EditSURNAME, Qt::Key_F12);
    // last() is used because the answerer has been recording since the admin-box refusal.
    EXPECT_EQ(answers.Texts().last(),
              "Only an administrator can change an administrator's password");
    EXPECT_EQ(Digest("ADMIN"), admin);
    PressKey(w->EditSURNAME, Qt::Key_Escape);
}

// Rights granted and revoked in the tree, "Add All" and "Delete All".
TEST_P(UserWindows, RightsOfAUserInTheEventTree) {
    LogIn();
    TUsers* w = Users();
    ASSERT_NE(w, nullptr);
    GoTo(w, "JANE");
    ClickTab(w->pcUsers, w->tsPermissions);
    // While the permissions page is current, the record navigator is disabled.
    EXPECT_FALSE(w->swDBNavigator->isEnabled());
    ASSERT_TRUE(w->tvRights->SelectId("CADTAD"));
    EXPECT_EQ(w->sbGrantRevoke->text(), "Grant");
    // An ungranted right shows state image 2 and a granted one shows 1. The button caption follows
    // the state of the selected node.
    EXPECT_EQ(w->tvRights->StateImage("CADTAD"), 2);
    ClickOn(w->sbGrantRevoke);
    EXPECT_EQ(w->sbGrantRevoke->text(), "Revoke");
    EXPECT_EQ(w->tvRights->StateImage("CADTAD"), 1);
    EXPECT_TRUE(HasRight(Db(), "JANE", false, "CADTAD"));
    SaveScreenshot(w, "users-permissions");
    ClickOn(w->sbGrantRevoke);
    EXPECT_FALSE(HasRight(Db(), "JANE", false, "CADTAD"));
    // Revoking keeps the row with allow = 'F' instead of deleting it.
    EXPECT_EQ(One("select allow from qxsysper where usercode = 'JANE' and actioncode = 'CADTAD'")
                  .toString(),
              "F");
    // Add All allows every event in qxsysact, so the count of allowed rows equals the number of
    // events.
    ClickOn(w->sbAddAll);
    EXPECT_EQ(Count("select count(*) from qxsysper where usercode = 'JANE' and allow = 'T'"),
              Count("select count(*) from qxsysact"));
    ClickOn(w->sbDeleteAll);
    EXPECT_EQ(Count("select count(*) from qxsysper where usercode = 'JANE' and allow = 'T'"), 0);
    // After Delete All, the selected node offers Grant again.
    w->tvRights->SelectId("CADTAD");
    EXPECT_EQ(w->sbGrantRevoke->text(), "Grant");
    // The lines come in action order because LogLines sorts by lgdatetime.
    EXPECT_EQ(LogLines(), (QStringList{"User JANE granted rights for event CADTAD",
                                       "User JANE revoked rights for event CADTAD",
                                       "User JANE added all system rights",
                                       "User JANE revoked all system rights"}));

    // An administrator's rights are not edited.
    ClickTab(w->pcUsers, w->tsDetails);
    // The test moves to the details tab first; on ADMIN the permissions tab is then hidden.
    GoTo(w, "ADMIN");
    EXPECT_FALSE(w->pcUsers->isTabVisible(w->pcUsers->indexOf(w->tsPermissions)));
}

// Call types are associated once each, with a skill level, and
// disassociated, each with its audit line.
TEST_P(UserWindows, CallTypesOfAUser) {
    // Both type tables are emptied so the page lists exactly the two seeded minor types.
    Db().ExecSQL("delete from qxptminr");
    Db().ExecSQL("delete from qxptmajr");
    SeedRow(Db(), "qxptmajr", {{"code", "HW"}, {"descmajr", "Hardware"}});
    SeedRow(Db(), "qxptminr", {{"code", "PRN"}, {"maj_code", "HW"}, {"descminr", "Printer"}});
    SeedRow(Db(), "qxptminr", {{"code", "MON"}, {"maj_code", "HW"}, {"descminr", "Monitor"}});
    // Audit is turned on for two more events so association and disassociation leave lines.
    Db().ExecSQL("update qxsysact set recaudit = 'T' where id in ('SPSPCTAD', 'SPSPCTDL')");
    LogIn();
    TUsers* w = Users();
    ASSERT_NE(w, nullptr);
    GoTo(w, "JANE");
    ClickTab(w->pcUsers, w->tsCallTypes);
    ASSERT_EQ(w->lbMinorTypes->count(), 2);  // by code: MON, PRN
    // Row 1 is PRN in that order, so Printer is associated.
    ClickOn(w->lbMinorTypes->viewport(),
            w->lbMinorTypes->visualItemRect(w->lbMinorTypes->item(1)).center());
    ClickOn(w->btnAssociate);
    ASSERT_EQ(w->lbUserTypes->count(), 1);
    EXPECT_EQ(w->lbUserTypes->item(0)->text(), "Printer");
    ui::ScriptedAnswerer answers;
    // A second Associate with the same selection is refused and adds no row.
    ClickOn(w->btnAssociate);
    EXPECT_EQ(answers.Texts(), QStringList{"Minor Type already associated with user"});
    EXPECT_EQ(Count("select count(*) from qxusrctp where usrcode = 'JANE'"), 1);

    // The number is typed into the spin box and Return writes it to the PRN association.
    w->EdSkillLevel->setFocus();
    w->EdSkillLevel->selectAll();
    TypeText(w->EdSkillLevel, "42");
    PressKey(w->EdSkillLevel, Qt::Key_Return);
    EXPECT_EQ(
        One("select skilllevel from qxusrctp where usrcode = 'JANE' and minorcode = 'PRN'").toInt(),
        42);
    SaveScreenshot(w, "users-calltypes");
    // Disassociate removes the selected association, here the only one.
    ClickOn(w->btnDisassociate);
    EXPECT_EQ(w->lbUserTypes->count(), 0);
    EXPECT_EQ(Count("select count(*) from qxusrctp where usrcode = 'JANE'"), 0);
    EXPECT_EQ(LogLines(),
              (QStringList{"Call type majorcode/minorcode HW/PRN associated with user JANE",
                           "Call type majorcode/minorcode HW/PRN disassociated with user JANE"}));
}

// Memberships are chosen in the group picker until none is left.
TEST_P(UserWindows, MembershipsFromTheGroupPicker) {
    LogIn();
    TUsers* w = Users();
    ASSERT_NE(w, nullptr);
    GoTo(w, "JANE");
    ClickTab(w->pcUsers, w->tsGroups);
    QStringList offered;
    // Two rounds: the picker offers the groups JANE is not in yet, two and then one, and each
    // double click on row 0 adds that group.
    for (int round = 0; round < 2; ++round) {
        // Runs while the modal picker is open: it records the offered rows, takes a screenshot in
        // round 0, and closes the picker with a double click.
        auto watch = WhenModalShows<TGrpPopup>([&](TGrpPopup* p) {
            if (round == 0) SaveScreenshot(p, "grppopup");
            offered.clear();
            for (int r = 0; r < p->DBGrid1->rowCount(); ++r)
                offered << p->DBGrid1->item(r, 0)->text();
            DoubleClickOn(p->DBGrid1->viewport(),
                          p->DBGrid1->visualItemRect(p->DBGrid1->item(0, 0)).center());
        });
        // Insert on the membership navigator opens the picker instead of a blank row.
        ClickOn(w->swdbnavigator1->Button(snbInsert));
        EXPECT_EQ(watch.Shown(), 1);
        EXPECT_EQ(offered.size(), 2 - round);
    }
    EXPECT_EQ(Count("select count(*) from qxgrpusr where usrcode = 'JANE'"), 2);
    EXPECT_EQ(w->DBGrid1->RowCount(), 2);
    ui::ScriptedAnswerer answers;
    // With both groups taken, Insert shows a message instead of the picker.
    ClickOn(w->swdbnavigator1->Button(snbInsert));
    EXPECT_EQ(answers.Texts(),
              QStringList{"No more groups available to make the user a member of"});
    // ALL comes before DESK, so ALL was row 0 in the first round.
    EXPECT_EQ(LogLines(), (QStringList{"User JANE granted membership to group ALL",
                                       "User JANE granted membership to group DESK"}));
    SaveScreenshot(w, "users-groups");
}

// The groups window: members from the user picker, pages closed while the
// group is edited, a new group not for new users, rights that reach the
// members, and a delete that takes the rights along.
// The page on screen is always one the user may see: with the right to the
// rights page only, that page is shown (not the hidden members page); with
// neither page right the groups window shows no page and says why.
TEST_P(UserWindows, OnlyPagesTheUserMaySeeAreShown) {
    // PAT may see the rights page only, and NEMO neither page. Each user is seeded twice: once to
    // insert the row and once to add rights.
    SeedUser(Db(), "PAT").Person("Pat", "Lee").Password("pw").Insert();
    SeedUser(Db(), "PAT").Right("SPSG").Right("SPSGGR");
    SeedUser(Db(), "NEMO").Person("Nemo", "Nobody").Password("pw").Insert();
    SeedUser(Db(), "NEMO").Right("SPSG");
    // One answerer covers both logins, so the first check expects no message and the second
    // exactly one.
    ui::ScriptedAnswerer answers;

    LogIn("PAT", "pw");
    TSUserGroups* g = Open<TSUserGroups>("miSupportGroups");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
    // The rights page is current and the members grid is not shown.
    EXPECT_EQ(g->PageControl1->currentWidget(), g->tsRights);
    EXPECT_TRUE(g->tvRights->isVisible());
    EXPECT_FALSE(g->DBGrid1->isVisible());
    LogOut();

    LogIn("NEMO", "pw");
    g = Open<TSUserGroups>("miSupportGroups");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(answers.Texts(), QStringList{"You do not have the rights to use this function"});
    EXPECT_FALSE(g->PageControl1->isVisible());
    EXPECT_FALSE(g->DBGrid1->isVisible());
    EXPECT_FALSE(g->tvRights->isVisible());
    // The name carries the backend so the two runs do not overwrite each other's screenshot.
    SaveScreenshot(g->parentWidget(),
                   QStringLiteral("supportgroups_no_pages_%1").arg(NameOf(GetParam())));
}

TEST_P(UserWindows, SupportGroupsWindow) {
    LogIn();
    TSUserGroups* g = Open<TSUserGroups>("miSupportGroups");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle(), "Support Groups");
    ASSERT_TRUE(g->TUserGroups.Locate("code", "DESK"));
    g->UserGroups.Notify();
    // DESK starts without members.
    EXPECT_EQ(g->DBGrid1->RowCount(), 0);

    // Selects the row whose first column reads Jane Doe and confirms with SpeedButton1.
    auto watch = WhenModalShows<TUsrPopup>([&](TUsrPopup* p) {
        SaveScreenshot(p, "usrpopup");
        for (int r = 0; r < p->DBGrid1->rowCount(); ++r)
            if (p->DBGrid1->item(r, 0)->text() == "Jane Doe")
                ClickOn(p->DBGrid1->viewport(),
                        p->DBGrid1->visualItemRect(p->DBGrid1->item(r, 0)).center());
        ClickOn(p->SpeedButton1);
    });
    ClickOn(g->swdbnavigator1->Button(snbInsert));
    EXPECT_EQ(watch.Shown(), 1);
    EXPECT_EQ(Count("select count(*) from qxgrpusr where grpcode = 'DESK' and usrcode = 'JANE'"),
              1);
    ASSERT_EQ(g->DBGrid1->RowCount(), 1);
    // Column 1 of the members grid holds the name, trimmed of padding.
    EXPECT_EQ(g->DBGrid1->CellText(0, 1).trimmed(), "Jane Doe");
    SaveScreenshot(g, "supportgroups");

    ClickTab(g->PageControl1, g->tsRights);
    ASSERT_TRUE(g->tvRights->SelectId("RPRP"));
    // After RPRP is granted to DESK, HasRight reports it for JANE as a member.
    ClickOn(g->sbGrantRevoke);
    EXPECT_TRUE(HasRight(Db(), "JANE", false, "RPRP"));
    SaveScreenshot(g, "supportgroups-rights");

    // While the group record is edited, the rights tree, its button and the members dataset are
    // closed. Escape brings them back.
    PressKey(g->EditDESC, Qt::Key_F11);
    ASSERT_TRUE(g->TUserGroups.Editing());
    EXPECT_FALSE(g->tvRights->isVisible());
    EXPECT_FALSE(g->sbGrantRevoke->isVisible());
    EXPECT_FALSE(g->GroupMembers.Active());
    PressKey(g->EditDESC, Qt::Key_Escape);
    EXPECT_TRUE(g->tvRights->isVisible());
    EXPECT_TRUE(g->GroupMembers.Active());

    PressKey(g->EditDESC, Qt::Key_Insert);
    ASSERT_EQ(g->TUserGroups.GetState(), TOEDataSet::dsInsert);
    // A new group starts with newdefault unchecked and is saved as 'F'.
    EXPECT_FALSE(g->cbNewDefault->isChecked());
    TypeText(g->EditCODE, "net");
    Type(g->EditDESC, "Network");
    PressKey(g->EditDESC, Qt::Key_F12);
    ASSERT_FALSE(g->TUserGroups.Editing());
    EXPECT_EQ(One("select newdefault from qx_grps where code = 'NET'").toString(), "F");

    // Locate and Notify are needed again because after the insert the current record is NET.
    ASSERT_TRUE(g->TUserGroups.Locate("code", "DESK"));
    g->UserGroups.Notify();
    ui::ScriptedAnswerer answers;
    answers.Answer(true);
    PressKey(g->EditDESC, Qt::Key_Delete);
    EXPECT_EQ(answers.Texts(), QStringList{"Delete record?"});
    EXPECT_EQ(Count("select count(*) from qx_grps where code = 'DESK'"), 0);
    // Deleting the group removes its rights rows, and JANE loses RPRP with them.
    EXPECT_EQ(Count("select count(*) from qxsysper where grpcode = 'DESK'"), 0);
    EXPECT_FALSE(HasRight(Db(), "JANE", false, "RPRP"));
    // The log holds just the membership and the grant.
    EXPECT_EQ(LogLines(), (QStringList{"User JANE added to group DESK",
                                       "Group DESK granted rights for event RPRP"}));
}

// Every test of the fixture runs on SQLite and on Postgres and is named after its backend.
INSTANTIATE_TEST_SUITE_P(Backends, UserWindows,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
