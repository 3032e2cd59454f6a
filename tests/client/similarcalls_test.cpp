// The similar-calls window opened from a call window's "History" button:
// each choice and keyword search on real data areas of each kind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

#include "client/calls/widgets/callentry.h"
#include "client/calls/widgets/smcalls.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

namespace {

// One seeded call. Its minor type also fixes its major type: "OFFICE" is stored under SOFTWARE and
// every other minor type under HARDWARE. An empty department is stored as NULL.
struct TCallRow {
    int number;
    const char* client;
    const char* department;
    const char* contact;
    const char* minor;
    const char* stat;
    const char* problem;
};

// Seven calls, each of which differs from call 1, the call the window is opened from, in one way.
// Call 2 is closed and in lower case. Call 3 has another minor type (and so SOFTWARE). Call 4 has
// no department. Call 5 has another client and contact. Call 6 says "Printers". Call 7 is in upper
// case.
const TCallRow kCalls[] = {
    {1, "ACME", "IT", "BOB", "PRINTER", "O", "Printer toner low"},
    {2, "ACME", "IT", "BOB", "PRINTER", "C", "printer toner empty"},
    {3, "ACME", "IT", "BOB", "OFFICE", "O", "Mr O'Brien cannot log in"},
    {4, "ACME", "", "BOB", "PRINTER", "O", "Ratio 10:1 is wrong"},
    {5, "OTHER", "IT", "ANN", "PRINTER", "O", "100% of the tray used"},
    {6, "ACME", "IT", "BOB", "PRINTER", "O", "Printers jammed"},
    {7, "ACME", "IT", "BOB", "PRINTER", "O", "PRINTER case open"},
};

// Each test runs once per backend on seeded clients ACME and OTHER and the seven calls, with ADMIN
// logged in.
class SimilarCallsWindow : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        TestApplication();
        s_ = std::make_unique<ClientSession>(GetParam());
        SeedClient(Db(), "ACME", "Acme Ltd")
            .Department("IT", "IT")
            .Contact("BOB", {{"surname", "Smith"}});
        SeedClient(Db(), "OTHER", "Other Corp")
            .Department("IT", "IT")
            .Contact("ANN", {{"surname", "Jones"}});
        // Values are bound as parameters, so the quote, colon and percent sign in the problem
        // texts reach the table as written. The open date is the call number's day of January,
        // e.g. call 4 opens on 2026-01-04.
        for (const TCallRow& c : kCalls)
            ExecWith(Db(),
                     "insert into qxcalls (callnumber, dateopen, stat, client_co, cldep_co, "
                     "clper_co, typemajr, typeminr, probdesc) values (:n, :d, :stat, :client, "
                     ":dept, :contact, :major, :minor, :problem)",
                     {{"n", c.number},
                      {"d", QDate(2026, 1, c.number).startOfDay()},
                      {"stat", QString(c.stat)},
                      {"client", QString(c.client)},
                      {"dept", *c.department ? QVariant(QString(c.department)) : QVariant()},
                      {"contact", QString(c.contact)},
                      {"major", QString(c.minor) == "OFFICE" ? "SOFTWARE" : "HARDWARE"},
                      {"minor", QString(c.minor)},
                      {"problem", QString(c.problem)}});
        // Guards against a partly seeded area before the windows read it.
        ASSERT_EQ(SelectValue(Db(), "select count(*) from qxcalls").toInt(), 7);
        main_ = s_->LogIn("ADMIN", s_->Area().AdminPassword());
    }
    void TearDown() override { CloseMainWindow(main_); }
    THdbc& Db() { return s_->Db(); }
    template <class T>
    T* Window() {
        return LatestWindow<T>(main_->MdiArea());
    }
    // Opens the call in its own window, clicks its history button and returns the similar-calls
    // window, or null if either window is missing. The subwindow is enlarged and activated so the
    // grid is shown for screenshots, then pending events run.
    TSimilarCalls* OpenFromCall(double number) {
        EXPECT_TRUE(main_->OpenCall(number));
        auto* call = Window<TCallEntry>();
        if (!call) return nullptr;
        EXPECT_TRUE(call->BitBtn3->isVisible());
        ClickOn(call->BitBtn3);
        auto* w = Window<TSimilarCalls>();
        if (w) {
            auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            sub->resize(1000, 640);
            main_->MdiArea()->setActiveSubWindow(sub);
        }
        QCoreApplication::processEvents();
        return w;
    }
    // Call numbers from column 0 in grid order, so comparisons also check the order.
    static QList<int> Found(TSimilarCalls* w) {
        QList<int> out;
        for (int r = 0; r < w->DBGrid1->RowCount(); ++r) out << w->DBGrid1->CellText(r, 0).toInt();
        return out;
    }

    std::unique_ptr<ClientSession> s_;
    std::unique_ptr<TMainScreen> main_;
};

TEST_P(SimilarCallsWindow, EachChoiceAndKeywordFindsItsCalls) {
    TSimilarCalls* w = OpenFromCall(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Find Similar Calls");
    // The closest choices the call offers start chosen.
    EXPECT_EQ(w->Clients->checkedButton()->objectName(), "rbSameContact");
    EXPECT_EQ(w->CallTypes->checkedButton()->objectName(), "rbSameMinor");
    EXPECT_FALSE(w->CheckBox1->isChecked());
    EXPECT_TRUE(w->CheckBox2->isChecked());

    // The three radio buttons to click by object name, the keywords, the two check boxes and the
    // calls expected in order.
    struct Case {
        const char* name;
        const char* clients;
        const char* types;
        const char* status;
        QString keywords;
        bool caseSensitive;
        bool wholeWords;
        QList<int> found;
    };
    // Worked against call 1 (ACME/IT/BOB/PRINTER). "printer toner" finds 7 though it lacks
    // "toner", so either keyword is enough. With whole words, "printer" misses call 6's
    // "Printers"; with parts of words it finds it. "department" drops 4 (no department) and 5 (IT,
    // but of OTHER). "major type" drops only 3, the SOFTWARE call.
    const Case cases[] = {
        {"everything",
         "rbAllClients",
         "rbAllCallTypes",
         "rbAllCalls",
         "",
         false,
         true,
         {1, 2, 3, 4, 5, 6, 7}},
        {"open calls",
         "rbAllClients",
         "rbAllCallTypes",
         "rbOpenCalls",
         "printer toner",
         false,
         true,
         {1, 7}},
        {"quote", "rbAllClients", "rbAllCallTypes", "rbAllCalls", "O'Brien", false, true, {3}},
        {"colon", "rbAllClients", "rbAllCallTypes", "rbAllCalls", "10:1", false, true, {4}},
        {"percent wildcard",
         "rbAllClients",
         "rbAllCallTypes",
         "rbAllCalls",
         "100%",
         false,
         false,
         {5}},
        {"whole words",
         "rbAllClients",
         "rbAllCallTypes",
         "rbAllCalls",
         "printer",
         false,
         true,
         {1, 2, 7}},
        {"parts of words",
         "rbAllClients",
         "rbAllCallTypes",
         "rbAllCalls",
         "printer",
         false,
         false,
         {1, 2, 6, 7}},
        {"case sensitive",
         "rbAllClients",
         "rbAllCallTypes",
         "rbAllCalls",
         "PRINTER",
         true,
         true,
         {7}},
        {"department",
         "rbSameDepartment",
         "rbAllCallTypes",
         "rbAllCalls",
         "",
         false,
         true,
         {1, 2, 3, 6, 7}},
        {"client", "rbSameClient", "rbAllCallTypes", "rbClosedCalls", "", false, true, {2}},
        {"contact and minor type",
         "rbSameContact",
         "rbSameMinor",
         "rbAllCalls",
         "",
         false,
         true,
         {1, 2, 4, 6, 7}},
        {"major type",
         "rbAllClients",
         "rbSameMajor",
         "rbAllCalls",
         "",
         false,
         true,
         {1, 2, 4, 5, 6, 7}},
    };
    // All cases share one window, and each case sets every choice, the keyword box and both check
    // boxes so none carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* choice : {c.clients, c.types, c.status})
            w->findChild<QRadioButton*>(QString::fromLatin1(choice))->click();
        w->pdkeyword->selectAll();
        w->pdkeyword->del();
        if (!c.keywords.isEmpty()) TypeText(w->pdkeyword, c.keywords);
        // ClickOn toggles, so a box is clicked only when its state differs.
        if (w->CheckBox1->isChecked() != c.caseSensitive) ClickOn(w->CheckBox1);
        if (w->CheckBox2->isChecked() != c.wholeWords) ClickOn(w->CheckBox2);
        // A fresh answerer per case, so any message shown is tied to this search.
        ui::ScriptedAnswerer answers;
        ClickOn(w->Button1);
        EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
        EXPECT_EQ(Found(w), c.found);
        // Only on Sqlite does the title carry the count, e.g. "(7 matches found in current
        // search)" for "everything".
        EXPECT_EQ(w->windowTitle(),
                  GetParam() == Backend::Sqlite
                      ? QStringLiteral("Find Similar Calls (%1 matches found in current search)")
                            .arg(c.found.size())
                      : QStringLiteral("Find Similar Calls"));
        EXPECT_EQ(w->pdkeyword->text(), c.keywords);  // searched as typed
    }
    SaveScreenshot(w, "similarcalls");
}

// Call 4 has no department, so no department radio exists. The contact choice still starts chosen
// and finds the same calls as the "contact and minor type" case, since call 4 is also BOB/PRINTER.
TEST_P(SimilarCallsWindow, ACallWithoutDepartmentOffersNoDepartmentChoice) {
    TSimilarCalls* w = OpenFromCall(4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->findChild<QRadioButton*>("rbSameDepartment"), nullptr);
    ASSERT_NE(w->findChild<QRadioButton*>("rbSameClient"), nullptr);
    EXPECT_EQ(w->Clients->checkedButton()->objectName(), "rbSameContact");
    ClickOn(w->Button1);
    EXPECT_EQ(Found(w), (QList<int>{1, 2, 4, 6, 7}));
}

// With all clients and types, "toner" is only in calls 1 and 2, and Return alone runs the search.
TEST_P(SimilarCallsWindow, ReturnInAKeywordBoxRunsTheQuery) {
    TSimilarCalls* w = OpenFromCall(1);
    ASSERT_NE(w, nullptr);
    w->findChild<QRadioButton*>("rbAllClients")->click();
    w->findChild<QRadioButton*>("rbAllCallTypes")->click();
    TypeText(w->pdkeyword, "toner");
    PressKey(w->pdkeyword, Qt::Key_Return);
    EXPECT_EQ(Found(w), (QList<int>{1, 2}));
    // The resolution box too, with what the description box holds.
    ExecWith(Db(), "update qxcalls set probresl = 'new toner fitted' where callnumber = 7", {});
    // The description box is emptied so that only the resolution text of call 7, set after the
    // window opened, can match. Keypad Enter runs the search from there.
    w->pdkeyword->clear();
    TypeText(w->prkeyword, "fitted");
    PressKey(w->prkeyword, Qt::Key_Enter);
    EXPECT_EQ(Found(w), (QList<int>{7}));
}

// Test names carry the backend name.
INSTANTIATE_TEST_SUITE_P(Backends, SimilarCallsWindow,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
