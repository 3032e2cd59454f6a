// The client register window in the running client: companies, their
// departments and contacts, moving a contact, the delete checks and the
// inventory link, on real data areas of each kind.
#include "client/reference/widgets/maintclient.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "client/reference/widgets/cligroup.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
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

// gtest looks for a PrintTo that matches a value's type, so failed QString comparisons print the
// text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Compared in full against the texts that ScriptedAnswerer records.
const QString kMoved = "Client Contact moved to new Client Department";
const QString kNoOther = "No other Departments exist to move the Client Contact into";

// SetUp seeds three companies. ACME has IT, where BOB is, and SALES. OTHER also has a department
// coded IT, holding ANN, to show that contacts are kept apart by company. SOLO has only HQ,
// holding SAM. Resource PC1 and call 1 both point at ACME/IT/BOB. This lets moving BOB show what
// follows him, and the open call keeps ACME from being deleted.
class ClientRegister : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        TestApplication();
        s_ = std::make_unique<ClientSession>(GetParam());
        SeedClient(Db(), "ACME", "Acme Ltd")
            .Department("IT", "IT")
            .Contact("BOB", {{"firstname", "Bob"}, {"surname", "Smith"}})
            .Department("SALES", "Sales");
        SeedClient(Db(), "OTHER", "Other Corp")
            .Department("IT", "IT")
            .Contact("ANN", {{"firstname", "Ann"}, {"surname", "Jones"}});
        SeedClient(Db(), "SOLO", "Solo Inc")
            .Department("HQ", "Head Office")
            .Contact("SAM", {{"surname", "Single"}});
        SeedRow(Db(), "qxresour",
                {{"code", "PC1"},
                 {"restycode", "PC"},
                 {"curcl", "ACME"},
                 {"curcldept", "IT"},
                 {"curclper", "BOB"}});
        ExecWith(Db(),
                 "insert into qxcalls (callnumber, dateopen, stat, client_co, cldep_co, clper_co) "
                 "values (1, :d, 'O', 'ACME', 'IT', 'BOB')",
                 {{"d", QDate(2026, 1, 5).startOfDay()}});
    }
    // The main window is freed first; DeleteClosedWindows then frees the module windows it closed.
    // s_ goes afterwards with the fixture.
    void TearDown() override {
        main_.reset();
        DeleteClosedWindows();
    }
    THdbc& Db() { return s_->Db(); }
    QVariant One(const QString& sql) { return SelectValue(Db(), sql); }

    // Logs in and chooses the Clients menu item. It then returns the first subwindow holding a
    // TMaintClient, sized to 920x600 for layout and screenshots. It returns null when no such
    // window opened, so callers assert on the result.
    TMaintClient* Open(const QString& user = "ADMIN", const QString& password = QString()) {
        main_ = s_->LogIn(user, password.isEmpty() ? s_->Area().AdminPassword() : password);
        ChooseMenuItem(main_.get(), "miClients");
        DeleteClosedWindows();
        for (QMdiSubWindow* sub : main_->MdiArea()->subWindowList())
            if (auto* w = qobject_cast<TMaintClient*>(sub->widget())) {
                sub->resize(920, 600);
                return w;
            }
        return nullptr;
    }
    // Clicks the centre of the tab, as a user would, instead of setting the index, so the same
    // handlers as a real click run.
    static void ShowPage(TMaintClient* w, int page) {
        QTabBar* bar = w->PageControl1->tabBar();
        ClickOn(bar, bar->tabRect(page).center());
    }
    // Moves the company records to the given code. Notify then makes the captions and the
    // department and contact rows follow, as the caption checks after each call show.
    static void GoToCompany(TMaintClient* w, const QString& code) {
        ASSERT_TRUE(w->OClients.Locate("code", code));
        w->Clients.Notify();
    }

    std::unique_ptr<ClientSession> s_;
    std::unique_ptr<TMainScreen> main_;
};

// The caption reads "Clients" at first. On the departments page it reads "Departments for
// <company>". On the contacts page it reads "Contacts for <company> <department> Department". Each
// page shows only its own navigator.
TEST_P(ClientRegister, CaptionsFollowTheLevelAndCompany) {
    TMaintClient* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Clients");
    GoToCompany(w, "ACME");
    SaveScreenshot(w, "maintclient_companies");
    ShowPage(w, 1);
    EXPECT_EQ(w->windowTitle(), "Departments for Acme Ltd");
    EXPECT_FALSE(w->navClients->isVisible());
    EXPECT_TRUE(w->navClientDepts->isVisible());
    ShowPage(w, 2);
    EXPECT_EQ(w->windowTitle(), "Contacts for Acme Ltd IT Department");
    EXPECT_TRUE(w->BtnMoveDept->isVisible());
    SaveScreenshot(w, "maintclient_contacts");
    // The other company's "IT" department lists only its own contact.
    GoToCompany(w, "OTHER");
    EXPECT_EQ(w->windowTitle(), "Contacts for Other Corp IT Department");
    EXPECT_EQ(w->OClientPersonel.RecordCount(), 1);
    EXPECT_EQ(w->EditCode2->text().trimmed(), "ANN");
}

// "Exit" closes the window and its frame in the main window with it.
TEST_P(ClientRegister, ExitLeavesNoEmptyFrame) {
    // SpeedButton1 is the Exit button. After closed windows are freed, the MDI area must be empty.
    TMaintClient* w = Open();
    ASSERT_NE(w, nullptr);
    ClickOn(w->SpeedButton1);
    DeleteClosedWindows();
    EXPECT_TRUE(main_->MdiArea()->subWindowList().isEmpty());
}

// The popup lists only ACME's other department, SALES. Clicking a cell of that row and then
// SpeedButton1 confirms the move. Afterwards BOB's department and PC1's are SALES, call 1 keeps
// IT, the window follows him to Sales, and no lock stays active.
TEST_P(ClientRegister, MovingAContactTakesHisResourcesButNotHisCalls) {
    TMaintClient* w = Open();
    ASSERT_NE(w, nullptr);
    GoToCompany(w, "ACME");
    ShowPage(w, 2);
    ui::ScriptedAnswerer answers;
    auto watch = WhenModalShows<TClientGrpPopup>([](TClientGrpPopup* p) {
        SaveScreenshot(p, "clientgrppopup");
        ASSERT_EQ(p->DBGrid1->rowCount(), 1);
        EXPECT_EQ(p->DBGrid1->item(0, 0)->text(), "SALES");
        ClickOn(p->DBGrid1->viewport(),
                p->DBGrid1->visualItemRect(p->DBGrid1->item(0, 1)).center());
        ClickOn(p->SpeedButton1);
    });
    ClickOn(w->BtnMoveDept);
    EXPECT_EQ(watch.Shown(), 1);
    EXPECT_EQ(answers.Texts(), QStringList{kMoved});
    EXPECT_EQ(One("select cldp_code from qxclicon where cl_code = 'ACME' and clpercode = 'BOB'")
                  .toString()
                  .trimmed(),
              "SALES");
    EXPECT_EQ(One("select curcldept from qxresour where code = 'PC1'").toString().trimmed(),
              "SALES");
    EXPECT_EQ(One("select cldep_co from qxcalls where callnumber = 1").toString().trimmed(), "IT");
    // The departments follow the contact.
    EXPECT_EQ(w->windowTitle(), "Contacts for Acme Ltd Sales Department");
    EXPECT_EQ(w->EditCode2->text().trimmed(), "BOB");
    EXPECT_EQ(One("select count(*) from qxlocks where lockactive = 'T'").toInt(), 0);
}

TEST_P(ClientRegister, AOneDepartmentCompanyHasNowhereToMoveTo) {
    TMaintClient* w = Open();
    ASSERT_NE(w, nullptr);
    GoToCompany(w, "SOLO");
    ShowPage(w, 2);
    ui::ScriptedAnswerer answers;
    int shown = 0;
    // The callback only rejects, so a popup shown by mistake cannot block the test. shown counts
    // how often it appeared.
    auto watch = WhenModalShows<TClientGrpPopup>([](TClientGrpPopup* p) { p->reject(); }, &shown);
    ClickOn(w->BtnMoveDept);
    // The watch is stopped before its count is read.
    watch.Stop();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(answers.Texts(), QStringList{kNoOther});
    EXPECT_EQ(One("select cldp_code from qxclicon where clpercode = 'SAM'").toString().trimmed(),
              "HQ");
}

// Answer(true) queues a yes for each confirmation. The HQ department still holds SAM, so it is
// refused with the cross-reference message. ACME is used by call 1 and stays. SOLO is unused, and
// deleting it also removes its departments and contacts.
TEST_P(ClientRegister, DeletesAreCheckedAndCascade) {
    TMaintClient* w = Open();
    ASSERT_NE(w, nullptr);
    ui::ScriptedAnswerer answers;
    // A department with contacts stays.
    GoToCompany(w, "SOLO");
    ShowPage(w, 1);
    answers.Answer(true);
    w->navClientDepts->ClickButton(snbDelete);
    EXPECT_EQ(
        answers.Texts(),
        QStringList{"This record is cross referenced in table(s) Client Contacts - cannot delete"});
    EXPECT_EQ(One("select count(*) from qxclidep where cl_code = 'SOLO'").toInt(), 1);
    // A company used by calls stays; an unused one takes its departments and
    // contacts with it.
    ShowPage(w, 0);
    GoToCompany(w, "ACME");
    answers.Answer(true);
    w->navClients->ClickButton(snbDelete);
    EXPECT_EQ(One("select count(*) from qxclient where code = 'ACME'").toInt(), 1);
    GoToCompany(w, "SOLO");
    answers.Answer(true);
    w->navClients->ClickButton(snbDelete);
    EXPECT_EQ(One("select count(*) from qxclient where code = 'SOLO'").toInt(), 0);
    EXPECT_EQ(One("select count(*) from qxclidep where cl_code = 'SOLO'").toInt(), 0);
    EXPECT_EQ(One("select count(*) from qxclicon where cl_code = 'SOLO'").toInt(), 0);
}

// While a department is being inserted, the other two tabs are hidden. The code typed in lower
// case is kept in upper case. A city of one space is stored as null, and so is the untouched first
// address line. The new contact takes the company and the department that were current, ACME and
// OPS.
TEST_P(ClientRegister, NewRowsTakeTheirCompanyAndDepartmentsStoreNulls) {
    TMaintClient* w = Open();
    ASSERT_NE(w, nullptr);
    GoToCompany(w, "ACME");
    ShowPage(w, 1);
    w->navClientDepts->ClickButton(snbInsert);
    EXPECT_FALSE(w->PageControl1->isTabVisible(0));
    EXPECT_FALSE(w->PageControl1->isTabVisible(2));
    TypeText(w->EditCode1, "ops");
    EXPECT_EQ(w->EditCode1->text(), "OPS");
    TypeText(w->findChild<QLineEdit*>("EdDepName"), "Operations");
    TypeText(w->findChild<QLineEdit*>("EdCity1"), " ");
    w->navClientDepts->ClickButton(snbPost);
    EXPECT_TRUE(w->PageControl1->isTabVisible(0));
    EXPECT_EQ(One("select count(*) from qxclidep where cl_code = 'ACME' and depcode = 'OPS' and "
                  "city is null and ad1 is null")
                  .toInt(),
              1);
    ShowPage(w, 2);
    w->navClientContacts->ClickButton(snbInsert);
    TypeText(w->EditCode2, "NEW");
    TypeText(w->findChild<QLineEdit*>("EdSurname"), "Newman");
    w->navClientContacts->ClickButton(snbPost);
    EXPECT_EQ(One("select cl_code from qxclicon where clpercode = 'NEW'").toString().trimmed(),
              "ACME");
    EXPECT_EQ(One("select cldp_code from qxclicon where clpercode = 'NEW'").toString().trimmed(),
              "OPS");
}

// With only this right seeded, the first two tabs are hidden. The window opens on the contacts
// page with its records active. The first company by name, Acme Ltd, brings BOB.
TEST_P(ClientRegister, PagesFollowTheUsersRights) {
    s_->AddUser("JANE", "pw");
    SeedUser(Db(), "JANE").Right("MSCLPE");
    TMaintClient* w = Open("JANE", "pw");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->PageControl1->isTabVisible(0));
    EXPECT_FALSE(w->PageControl1->isTabVisible(1));
    EXPECT_EQ(w->PageControl1->currentIndex(), 2);
    EXPECT_TRUE(w->navClientContacts->isVisible());
    EXPECT_TRUE(w->OClientPersonel.Active());
    EXPECT_EQ(w->EditCode2->text().trimmed(), "BOB");  // Acme Ltd comes first by name
}

// A user holding none of the three page rights sees no page of the
// register and is told why; the companies' rows stay out of sight.
TEST_P(ClientRegister, NoPageWithoutAnyPageRight) {
    s_->AddUser("JANE", "pw");
    ui::ScriptedAnswerer answers;
    TMaintClient* w = Open("JANE", "pw");
    ASSERT_NE(w, nullptr);
    // Lets the refusal message, which the window may raise after it opens, reach the answerer
    // before the texts are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.Texts(), QStringList{"You do not have the rights to use this function"});
    EXPECT_FALSE(w->PageControl1->isVisible());
    EXPECT_FALSE(w->EditCODE->isVisible());
    EXPECT_FALSE(w->navClients->isVisible());
    EXPECT_FALSE(w->navClientDepts->isVisible());
    EXPECT_FALSE(w->navClientContacts->isVisible());
    EXPECT_FALSE(w->BtnMoveDept->isVisible());
}

// The inventory database is reached only while it is integrated; a failed
// connection is reported without the password and the window goes on.
TEST_P(ClientRegister, InventoryLinkOnlyWhenIntegrated) {
    // With integration off, no message is shown. With it on, the failed connection to the missing
    // DSN gives exactly one message, and neither case shows the stored password. The window opens
    // either way with no inventory connection, and both inventory fields on the contacts page stay
    // hidden.
    struct Case {
        const char* integrated;
        int messages;
    };
    for (const Case c : {Case{"F", 0}, Case{"T", 1}}) {
        SCOPED_TRACE(c.integrated);
        // The previous window is freed before its session is replaced.
        main_.reset();
        DeleteClosedWindows();
        s_ = std::make_unique<ClientSession>(GetParam());  // one login per session
        ExecWith(Db(),
                 "update qxcontrl set ostwickint = :on, ostwickdsn = 'NoSuchInventoryDsn', "
                 "ostwickusr = 'inv', ostwickpwd = 'Sekr1tPw', rc_enable = 'F'",
                 {{"on", QString(c.integrated)}});
        ui::ScriptedAnswerer answers;
        TMaintClient* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(answers.Texts().size(), c.messages) << answers.Texts().join("|").toStdString();
        for (const QString& text : answers.Texts()) EXPECT_FALSE(text.contains("Sekr1tPw"));
        EXPECT_EQ(w->InventoryConnection(), nullptr);
        ShowPage(w, 2);
        EXPECT_FALSE(w->lkOstwickId->isVisible());
        EXPECT_FALSE(w->EdRcParam->isVisible());
    }
}

// The parameter's NameOf text becomes each test's name suffix.
INSTANTIATE_TEST_SUITE_P(Backends, ClientRegister,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
