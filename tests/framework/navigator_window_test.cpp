// The record navigator on a small maintenance window over real tables of
// each kind of database: major call types (qxptmajr) with their minor types
// (qxptminr) on a page below, driven through its buttons and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "framework/databinding/datasource.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/login/loginlock.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/dataarea.h"
#include "tests/support/majortypes.h"
#include "tests/support/navigatorhost.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

// Lets gtest print QString values in failure messages by converting them to standard strings.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Each fixture calls this first so the shared test application exists before any widget is built.
QApplication& App() { return TestApplication(); }

// Tail of the refusal shown when another user holds a record lock. The full text is "User "
// followed by the holder's code and this suffix, as the lock test builds it.
const QString kHeldBy = " is currently updating this record - you cannot edit it at this time";

// Types as the user types them: the editor reports an edit.
void Type(QLineEdit* edit, const QString& text) {
    // Selecting first makes the insert replace the whole contents, so a second call does not
    // append to the first.
    edit->selectAll();
    edit->insert(text);
}

// Major call types with their minor types on a page below.
class TTypesWindow : public TMajorTypesWindow {
public:
    // Builds the minor-type page as a tab below the base window's major editors and binds its two
    // editors to the minor data set. It then wires the detail navigator to follow the major
    // source. The main navigator gets auditing and a reference check before delete, and the delete
    // test relies on that check.
    TTypesWindow(THdbc& db, const TNavigatorHost& host) : TMajorTypesWindow(db), minors(&db) {
        setObjectName("STypesWindow");
        Pages = new QTabWidget(this);
        auto* page = new QWidget;
        Pages->addTab(page, "Minor Types");
        auto* pageLayout = new QVBoxLayout(page);
        EdMinorCode = new QLineEdit(page);
        EdMinorCode->setObjectName("EdMinorCode");
        EdMinorDesc = new QLineEdit(page);
        EdMinorDesc->setObjectName("EdMinorDesc");
        navMinor = new Tswdbnavigator(page);
        navMinor->setObjectName("navMinor");
        layout()->addWidget(Pages);
        for (QWidget* w : {static_cast<QWidget*>(EdMinorCode), static_cast<QWidget*>(EdMinorDesc),
                           static_cast<QWidget*>(navMinor)})
            pageLayout->addWidget(w);

        // The :majcode parameter is filled from the master row, and rows come back in code order.
        minors.SetSQL("select * from qxptminr where maj_code = :majcode order by code");
        // Saves go to qxptminr, keyed by code alone.
        minors.SetUpdateTarget("qxptminr", {"code"});
        minorSource.SetDataSet(&minors);
        TFieldBinding::Bind(EdMinorCode, &minorSource, "code");
        TFieldBinding::Bind(EdMinorDesc, &minorSource, "descminr");

        navMain->SetHost(host);
        navMain->AuditEvents = true;
        navMain->DoRefCheckOnDelete = true;

        navMinor->SetHost(host);
        navMinor->SetDataSource(&minorSource);
        navMinor->SetOrientation(snboVertical);
        navMinor->EventKey = "CAMSMI";
        navMinor->ValidateForm = true;
        // The master's code field feeds the detail's maj_code. New minor rows receive it too, as
        // TheDetailPageFollowsItsMaster checks.
        navMinor->SetMasterDataSource(&majorSource);
        navMinor->MasterDataSourceKey = "code";
        navMinor->MasterField = "maj_code";
        // Tab 0 is the page whose text colour the detail-page test checks: blue when the detail
        // has rows, black when it has none.
        navMinor->TabSheet = Pages;
        navMinor->TabNumber = 0;
        navMinor->PrimaryKeyControl = EdMinorCode;
    }
    // Loads both navigators, then opens the master source that the major editors and the detail
    // page follow. Window() calls this after show().
    void Start() {
        navMain->Loaded();
        navMinor->Loaded();
        majorSource.Open();
    }

    // The detail data set and its source. The source's notifications drive the minor editors and
    // navMinor.
    TOEDataSet minors;
    TDataSource minorSource;
    QLineEdit* EdMinorCode;
    QLineEdit* EdMinorDesc;
    QTabWidget* Pages;
    Tswdbnavigator* navMinor;
};

// Each test runs once per backend. SetUp connects to the data area and seeds three users, and only
// the third is an administrator. The windows and the direct SQL helpers share the fixture's
// connection unless a test passes its own.
class NavigatorWindowTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        App();
        db_ = area_.Connect();
        AddUser("JANE", "F");
        AddUser("BOB", "F");
        AddUser("BOSS", "T");
    }
    // Direct SQL on the fixture's connection, used to seed rows and to check what the windows
    // wrote.
    void Exec(const QString& sql, const QVariantMap& params = {}) { ExecWith(*db_, sql, params); }
    QVariant One(const QString& sql, const QVariantMap& params = {}) {
        return SelectValue(*db_, sql, params);
    }
    // Meant for single-value queries. A null result converts to 0.
    int Count(const QString& sql) { return One(sql).toInt(); }
    void AddUser(const QString& code, const QString& admin) {
        // The last argument is the admin flag: "T" for an administrator, "F" otherwise.
        SeedUser(*db_, code).Person("Jo", "Doe", admin).Insert();
    }
    // Grants a right to a user directly, or through a group the user joins. RightsDecideTheButtons
    // uses both routes.
    void Grant(const QString& user, const QString& action) { SeedUser(*db_, user).Right(action); }
    void GrantGroup(const QString& group, const QString& user, const QString& action) {
        SeedGroup(*db_, group, "Group").Member(user).Right(action);
    }
    // The host carries the user's identity, which decides the rights and the name shown in lock
    // messages.
    TNavigatorHost HostFor(THdbc& db, const QString& user) {
        return NavigatorHostFor(db, user, area_);
    }
    // A null db means the fixture's connection. The lock test passes each user's own connection so
    // that their locks come from separate sessions. The window is shown, then started.
    std::unique_ptr<TTypesWindow> Window(const QString& user, THdbc* db = nullptr) {
        auto w = std::make_unique<TTypesWindow>(db ? *db : *db_, HostFor(db ? *db : *db_, user));
        w->show();
        w->Start();
        return w;
    }

    // Built from the test parameter at construction, before SetUp runs.
    TestDataArea area_{GetParam()};
    std::unique_ptr<THdbc> db_;
};

TEST_P(NavigatorWindowTest, InsertEditSaveAndCancel) {
    ui::ScriptedAnswerer answers;
    auto w = Window("BOSS");
    SaveScreenshot(w.get(), "navigator_window");
    // Alias for the base window's major data set. Its state shows whether the navigator is
    // browsing, inserting or editing.
    TOEDataSet& d = w->majors;
    // The first row in code order is shown. While browsing, the key editor is read-only and Save
    // is disabled.
    EXPECT_EQ(w->EdCode->text(), "ACCOUNT");
    EXPECT_TRUE(w->EdCode->isReadOnly());
    EXPECT_TRUE(w->Enabled(snbInsert));
    EXPECT_FALSE(w->Enabled(snbPost));

    // Insert: the key is typed; a blank key is refused with its editor focused.
    w->navMain->ClickButton(snbInsert);
    // Insert clears the key editor, makes it writable and disables moving until the row is saved
    // or cancelled.
    EXPECT_EQ(d.GetState(), TOEDataSet::dsInsert);
    EXPECT_FALSE(w->EdCode->isReadOnly());
    EXPECT_EQ(w->EdCode->text(), "");
    EXPECT_TRUE(w->Enabled(snbPost));
    EXPECT_FALSE(w->Enabled(snbNext));
    Type(w->EdDesc, "Network");
    w->navMain->ClickButton(snbPost);
    // With a blank key there is exactly one message, focus goes to the key editor and the row
    // stays in insert.
    EXPECT_EQ(answers.Texts(), QStringList{"Cannot be left blank"});
    EXPECT_EQ(w->focusWidget(), w->EdCode);
    EXPECT_EQ(d.GetState(), TOEDataSet::dsInsert);
    Type(w->EdCode, "NET");
    w->navMain->ClickButton(snbPost);
    EXPECT_EQ(d.GetState(), TOEDataSet::dsBrowse);
    // Checked in the table itself, not through the data set.
    EXPECT_EQ(One("select descmajr from qxptmajr where code = 'NET'").toString(), "Network");
    EXPECT_TRUE(w->EdCode->isReadOnly());

    // A duplicate key keeps the user in the record.
    answers.Clear();
    w->navMain->ClickButton(snbInsert);
    Type(w->EdCode, "HARDWARE");
    w->navMain->ClickButton(snbPost);
    // HARDWARE is one of the seeded types, so the save is refused and the typed key stays in the
    // editor.
    EXPECT_EQ(answers.Texts(), QStringList{"Code already in use!"});
    EXPECT_EQ(d.GetState(), TOEDataSet::dsInsert);
    EXPECT_EQ(w->EdCode->text(), "HARDWARE");
    w->navMain->ClickButton(snbCancel);
    EXPECT_EQ(d.GetState(), TOEDataSet::dsBrowse);

    // Edit: the key stays read-only; Cancel puts the value back.
    ASSERT_TRUE(d.Locate("code", "NET"));
    // Locate moves the data set directly, and Notify tells the source so that the editors and
    // buttons catch up.
    w->majorSource.Notify();
    w->navMain->ClickButton(snbEdit);
    EXPECT_EQ(d.GetState(), TOEDataSet::dsEdit);
    EXPECT_TRUE(w->EdCode->isReadOnly());
    EXPECT_FALSE(w->EdDesc->isReadOnly());
    // The key stays read-only, so Edit puts focus on the description editor.
    EXPECT_EQ(w->focusWidget(), w->EdDesc);
    Type(w->EdDesc, "Networking");
    w->navMain->ClickButton(snbCancel);
    // Cancel restores the editor, and the table keeps the value saved before.
    EXPECT_EQ(w->EdDesc->text(), "Network");
    EXPECT_EQ(One("select descmajr from qxptmajr where code = 'NET'").toString(), "Network");
    w->navMain->ClickButton(snbEdit);
    // A quote, a percent sign and a colon are saved verbatim, so the text reaches the table as a
    // value.
    Type(w->EdDesc, "It's 100%: wired");
    w->navMain->ClickButton(snbPost);
    EXPECT_EQ(One("select descmajr from qxptmajr where code = 'NET'").toString(),
              "It's 100%: wired");
    // Every edit, save and cancel above must have released its record lock.
    EXPECT_EQ(Count("select count(*) from qxlocks where lockactive = 'T'"), 0);
}

TEST_P(NavigatorWindowTest, DeleteAsksAndHonoursReferences) {
    ui::ScriptedAnswerer answers;
    // NET and its one minor type are unused. The call references HARDWARE, so only NET can be
    // deleted.
    Exec("insert into qxptmajr (code, descmajr) values ('NET', 'Network')");
    Exec("insert into qxptminr (code, maj_code, descminr) values ('WIFI', 'NET', 'Wireless')");
    Exec(
        "insert into qxcalls (callnumber, dateopen, stat, typemajr) values (1, :d, 'O', "
        "'HARDWARE')",
        {{"d", QDateTime(QDate(2024, 1, 2), QTime(8, 0))}});
    auto w = Window("BOSS");
    TOEDataSet& d = w->majors;
    ASSERT_TRUE(d.Locate("code", "HARDWARE"));
    w->majorSource.Notify();

    // No: nothing goes.
    answers.Answer(false);
    // The scripted No answers the confirmation, and nothing is deleted.
    w->navMain->ClickButton(snbDelete);
    EXPECT_EQ(answers.Texts(), QStringList{"Delete record?"});
    EXPECT_EQ(Count("select count(*) from qxptmajr where code = 'HARDWARE'"), 1);

    // A type a call uses stays, with its minor types.
    answers.Clear();
    // After Clear the confirmation goes through, and the reference check then refuses the delete,
    // naming the Calls table. The row and the editor stay as they were.
    w->navMain->ClickButton(snbDelete);
    EXPECT_EQ(answers.Texts(),
              (QStringList{"Delete record?",
                           "This record is cross referenced in table(s) Calls - cannot delete"}));
    EXPECT_EQ(Count("select count(*) from qxptmajr where code = 'HARDWARE'"), 1);
    EXPECT_EQ(w->EdCode->text(), "HARDWARE");

    // An unused one goes with its minor types.
    ASSERT_TRUE(d.Locate("code", "NET"));
    w->majorSource.Notify();
    answers.Clear();
    w->navMain->ClickButton(snbDelete);
    EXPECT_EQ(answers.Texts(), QStringList{"Delete record?"});
    // Deleting the major type also removes its minor rows.
    EXPECT_EQ(Count("select count(*) from qxptmajr where code = 'NET'"), 0);
    EXPECT_EQ(Count("select count(*) from qxptminr where maj_code = 'NET'"), 0);

    // A click handler that says no: nothing is asked or done.
    answers.Clear();
    int clicks = 0;
    // The handler sees every click and may veto it through go. Here only Delete is vetoed, before
    // any question is asked.
    w->navMain->OnClick = [&](Tswdbnavigator&, TswEventButton b, bool& go) {
        ++clicks;
        go = b != snbDelete;
    };
    w->navMain->ClickButton(snbDelete);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(answers.Texts().isEmpty());
    // Four rows remain: the seeded types, since NET was inserted and deleted above.
    EXPECT_EQ(Count("select count(*) from qxptmajr"), 4);
}

TEST_P(NavigatorWindowTest, RightsDecideTheButtons) {
    ui::ScriptedAnswerer answers;
    {
        // No rights: no Insert, Edit, Delete, Save or Cancel.
        auto w = Window("BOB");
        // A user with no rights keeps moving and Refresh but loses every editing button.
        for (TswEventButton b : {snbInsert, snbEdit, snbDelete, snbPost, snbCancel})
            EXPECT_FALSE(w->Shown(b)) << b;
        EXPECT_TRUE(w->Shown(snbNext));
        EXPECT_TRUE(w->Shown(snbRefresh));
    }
    {
        // An administrator keeps them all.
        auto w = Window("BOSS");
        for (TswEventButton b : {snbInsert, snbEdit, snbDelete, snbPost, snbCancel})
            EXPECT_TRUE(w->Shown(b)) << b;
    }
    // Edit only (through a group): the user can still save and cancel.
    GrantGroup("HELP", "JANE", "CAMSMAED");
    // The edit right comes through the group. Save and Cancel stay because an edit needs them.
    auto w = Window("JANE");
    EXPECT_FALSE(w->Shown(snbInsert));
    EXPECT_FALSE(w->Shown(snbDelete));
    EXPECT_TRUE(w->Shown(snbEdit));
    EXPECT_TRUE(w->Shown(snbPost));
    EXPECT_TRUE(w->Shown(snbCancel));
    // The edit is made on the first row, ACCOUNT, and saved.
    w->navMain->ClickButton(snbEdit);
    EXPECT_TRUE(w->Enabled(snbPost));
    EXPECT_TRUE(w->Enabled(snbCancel));
    Type(w->EdDesc, "Kit");
    w->navMain->ClickButton(snbPost);
    EXPECT_EQ(One("select descmajr from qxptmajr where code = 'ACCOUNT'").toString(), "Kit");
    // Insert only, granted to the user: Save stays, Edit goes.
    Grant("BOB", "CAMSMAAD");
    // A new window for this user reads the insert right granted just before. Edit stays hidden
    // because only insert was granted.
    auto b = Window("BOB");
    EXPECT_TRUE(b->Shown(snbInsert));
    EXPECT_FALSE(b->Shown(snbEdit));
    EXPECT_TRUE(b->Shown(snbPost));
    EXPECT_TRUE(b->Shown(snbCancel));
    // Rights only change which buttons show; no message is raised.
    EXPECT_TRUE(answers.Texts().isEmpty());
}

TEST_P(NavigatorWindowTest, TwoUsersEditingOneRecordSeeTheLock) {
    ui::ScriptedAnswerer answers;
    // Two connections stand for two sessions. Each user takes a login lock on its own connection,
    // and its token is stored in qxusers.lckfile.
    auto janeDb = area_.Connect();
    auto bobDb = area_.Connect();
    TLoginLock janeLogin;
    Exec("update qxusers set lckfile = :l where code = 'JANE'",
         {{"l", janeLogin.TakeLock(*janeDb, area_.Kind())}});
    TLoginLock bobLogin;
    Exec("update qxusers set lckfile = :l where code = 'BOB'",
         {{"l", bobLogin.TakeLock(*bobDb, area_.Kind())}});
    // Both users get the edit and insert rights.
    for (const char* user : {"JANE", "BOB"})
        for (const char* right : {"CAMSMAED", "CAMSMAAD"}) Grant(user, right);
    auto jane = Window("JANE", janeDb.get());
    auto bob = Window("BOB", bobDb.get());

    jane->navMain->ClickButton(snbEdit);
    EXPECT_EQ(jane->majors.GetState(), TOEDataSet::dsEdit);
    bob->navMain->ClickButton(snbEdit);
    // The second edit is refused with a message naming the holder. That window stays browsing,
    // with its editor read-only.
    EXPECT_EQ(answers.Texts(), QStringList{"User JANE" + kHeldBy});
    EXPECT_EQ(bob->majors.GetState(), TOEDataSet::dsBrowse);
    EXPECT_TRUE(bob->EdDesc->isReadOnly());

    // A refused save keeps Jane's lock; a good one releases it.
    answers.Clear();
    Type(jane->EdDesc, QString(60, 'x'));  // too long for the server's column
    jane->navMain->ClickButton(snbPost);
    // Only Postgres refuses the over-long text. It shows one message, the row stays in edit, and
    // the lock still blocks the other user. On the other backend the save succeeds, so this branch
    // runs only for Postgres.
    if (GetParam() == Backend::Postgres) {
        EXPECT_EQ(answers.Count(), 1);
        EXPECT_EQ(jane->majors.GetState(), TOEDataSet::dsEdit);
        bob->navMain->ClickButton(snbEdit);
        EXPECT_EQ(bob->majors.GetState(), TOEDataSet::dsBrowse);
        Type(jane->EdDesc, "Kit");
        jane->navMain->ClickButton(snbPost);
    }
    // On either backend the first user is now browsing with the lock released. The second user can
    // edit, and the first is then refused in turn.
    EXPECT_EQ(jane->majors.GetState(), TOEDataSet::dsBrowse);
    answers.Clear();
    bob->navMain->ClickButton(snbEdit);
    EXPECT_TRUE(answers.Texts().isEmpty());
    EXPECT_EQ(bob->majors.GetState(), TOEDataSet::dsEdit);
    jane->navMain->ClickButton(snbEdit);
    EXPECT_EQ(answers.Texts(), QStringList{"User BOB" + kHeldBy});

    // Closing Bob's window while he edits releases his lock.
    answers.Clear();
    // Answering No to the save question discards the edit and closes the window. Its lock is
    // freed, so the first user can edit again.
    answers.Answer(false);
    bob->close();
    EXPECT_EQ(answers.Texts(), QStringList{"Save changes before leaving?"});
    EXPECT_FALSE(bob->isVisible());
    jane->navMain->ClickButton(snbEdit);
    EXPECT_EQ(jane->majors.GetState(), TOEDataSet::dsEdit);
    // Destroying a window that edits releases its lock too.
    jane.reset();
    // The window was destroyed while editing, and no lock is left active.
    EXPECT_EQ(Count("select count(*) from qxlocks where lockactive = 'T'"), 0);
}

TEST_P(NavigatorWindowTest, KeysAndTheCloseQuestion) {
    ui::ScriptedAnswerer answers;
    auto w = Window("BOSS");
    TOEDataSet& d = w->majors;
    // Two rows are needed so that End and Page Up land on different records.
    const int rows = d.RecordCount();
    ASSERT_GE(rows, 2);
    PressKey(w->EdDesc, Qt::Key_End);
    // RecNo counts from 0. End lands on rows - 1, and Page Up moves back one record, to rows - 2.
    EXPECT_EQ(d.RecNo(), rows - 1);
    PressKey(w->EdDesc, Qt::Key_PageUp);
    EXPECT_EQ(d.RecNo(), rows - 2);
    PressKey(w->EdDesc, Qt::Key_Home);
    EXPECT_EQ(d.RecNo(), 0);
    PressKey(w->EdDesc, Qt::Key_F12);  // nothing to save
    EXPECT_EQ(d.GetState(), TOEDataSet::dsBrowse);
    // F11 starts an edit. Home while editing belongs to the editor and leaves the state alone, and
    // Escape cancels.
    PressKey(w->EdDesc, Qt::Key_F11);
    EXPECT_EQ(d.GetState(), TOEDataSet::dsEdit);
    PressKey(w->EdDesc, Qt::Key_Home);  // editing: the key is the editor's
    EXPECT_EQ(d.GetState(), TOEDataSet::dsEdit);
    PressKey(w->EdDesc, Qt::Key_Escape);
    EXPECT_EQ(d.GetState(), TOEDataSet::dsBrowse);
    // Insert starts a row, and F12 pressed in the key editor saves it.
    PressKey(w->EdDesc, Qt::Key_Insert);
    EXPECT_EQ(d.GetState(), TOEDataSet::dsInsert);
    Type(w->EdCode, "KEYS");
    PressKey(w->EdCode, Qt::Key_F12);
    EXPECT_EQ(Count("select count(*) from qxptmajr where code = 'KEYS'"), 1);
    EXPECT_TRUE(answers.Texts().isEmpty());

    // Navigator focused: arrows move the focused button, Space presses it.
    w->navMain->setFocus();
    // With the navigator focused, Home moves to the first record and also focuses the First
    // button.
    PressKey(w->navMain, Qt::Key_Home);
    EXPECT_EQ(d.RecNo(), 0);
    EXPECT_EQ(w->navMain->FocusedButton(), snbFirst);
    PressKey(w->navMain, Qt::Key_Right);
    PressKey(w->navMain, Qt::Key_Right);  // Page Up and Down are hidden
    EXPECT_EQ(w->navMain->FocusedButton(), snbNext);
    // Space presses the focused Next button, moving from record 0 to record 1.
    PressKey(w->navMain, Qt::Key_Space);
    EXPECT_EQ(d.RecNo(), 1);

    // Closing while editing: Yes saves, a refused save keeps the window open.
    w->navMain->ClickButton(snbInsert);
    answers.Answer(true);
    w->close();
    EXPECT_EQ(answers.Texts(),
              (QStringList{"Save changes before leaving?", "Cannot be left blank"}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(d.GetState(), TOEDataSet::dsInsert);
    Type(w->EdCode, "CLOSING");
    answers.Clear();
    answers.Answer(true);
    // With a key typed, the same Yes saves the row and the window closes.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Count("select count(*) from qxptmajr where code = 'CLOSING'"), 1);
}

// A key acts through its button only while the user could press that
// button: a window that disabled it (Edit of a closed call) stops the key too.
TEST_P(NavigatorWindowTest, AKeyActsOnlyThroughAnEnabledButton) {
    ui::ScriptedAnswerer answers(false);  // "Delete record?" is answered Cancel
    auto w = Window("BOSS");
    TOEDataSet& d = w->majors;
    // Three rows are needed so that, starting from record 1, Page Up reaches record 0 and Page
    // Down reaches record 2.
    ASSERT_GE(d.RecordCount(), 3);
    const int last = d.RecordCount() - 1;
    // Each case gives a key, the button it acts through, whether an edit must be open first, and a
    // check that the button's action happened.
    struct Case {
        const char* name;
        int key;
        TswEventButton button;
        bool editing;
        std::function<bool()> acted;
    } cases[] = {
        {"Home", Qt::Key_Home, snbFirst, false, [&] { return d.RecNo() == 0; }},
        {"End", Qt::Key_End, snbLast, false, [&] { return d.RecNo() == last; }},
        {"Page Up", Qt::Key_PageUp, snbPrior, false, [&] { return d.RecNo() == 0; }},
        {"Page Down", Qt::Key_PageDown, snbNext, false, [&] { return d.RecNo() == 2; }},
        {"Insert", Qt::Key_Insert, snbInsert, false,
         [&] { return d.GetState() == TOEDataSet::dsInsert; }},
        {"Delete", Qt::Key_Delete, snbDelete, false, [&] { return answers.Count() == 1; }},
        {"F11", Qt::Key_F11, snbEdit, false, [&] { return d.GetState() == TOEDataSet::dsEdit; }},
        {"Escape", Qt::Key_Escape, snbCancel, true,
         [&] { return d.GetState() == TOEDataSet::dsBrowse; }},
        {"F12", Qt::Key_F12, snbPost, true, [&] { return d.GetState() == TOEDataSet::dsBrowse; }},
    };
    // Each pass starts on record 1, and for Escape and F12 it first opens an edit with changed
    // text. The key is pressed once with its button disabled, expecting no effect, then once with
    // it enabled, expecting the action.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        d.SetRecNo(1);
        w->majorSource.Notify();
        if (k.editing) {
            w->navMain->ClickButton(snbEdit);
            ASSERT_EQ(d.GetState(), TOEDataSet::dsEdit);
            Type(w->EdDesc, "Changed by a key");
        }
        answers.Clear();
        // Disabling this one button is enough to stop its key.
        w->navMain->Button(k.button)->setEnabled(false);
        PressKey(w->EdDesc, k.key);
        EXPECT_FALSE(k.acted());
        w->navMain->Button(k.button)->setEnabled(true);
        PressKey(w->EdDesc, k.key);
        EXPECT_TRUE(k.acted());
        // Insert and Edit leave the data set out of browse, so Cancel returns it to browse before
        // the next case.
        if (d.GetState() != TOEDataSet::dsBrowse) w->navMain->ClickButton(snbCancel);
    }
    // Only the F12 pass saves the changed text, because the Escape pass cancels it, so exactly one
    // row carries it.
    EXPECT_EQ(Count("select count(*) from qxptmajr where descmajr = 'Changed by a key'"), 1);
}

TEST_P(NavigatorWindowTest, TheDetailPageFollowsItsMaster) {
    ui::ScriptedAnswerer answers;
    auto w = Window("BOSS");
    // Vertical: a column of buttons.
    EXPECT_GT(w->navMinor->height(), w->navMinor->width());
    EXPECT_EQ(w->navMinor->Orientation(), snboVertical);
    // Moving the master and notifying reopens the detail for that code, and its row count matches
    // the table.
    ASSERT_TRUE(w->majors.Locate("code", "HARDWARE"));
    w->majorSource.Notify();
    ASSERT_EQ(w->EdCode->text(), "HARDWARE");
    EXPECT_TRUE(w->minors.Active());
    EXPECT_EQ(w->minors.RecordCount(),
              Count("select count(*) from qxptminr where maj_code = 'HARDWARE'"));
    // Blue tab text marks a detail page that has rows.
    EXPECT_EQ(w->Pages->tabBar()->tabTextColor(0), QColor(Qt::blue));

    // Next moves to NETWORK, and every detail row then carries that code.
    w->navMain->ClickButton(snbNext);
    EXPECT_EQ(w->EdCode->text(), "NETWORK");
    for (w->minors.First(); !w->minors.Eof(); w->minors.Next())
        EXPECT_EQ(w->minors.FieldByName("maj_code").AsString(), "NETWORK");

    // A new minor type receives its master's code.
    w->navMinor->ClickButton(snbInsert);
    // On insert the detail navigator fills maj_code from the master before anything is typed.
    EXPECT_EQ(w->minors.FieldByName("maj_code").AsString(), "NETWORK");
    Type(w->EdMinorCode, "WIFI");
    Type(w->EdMinorDesc, "Wireless");
    w->navMinor->ClickButton(snbPost);
    EXPECT_EQ(One("select maj_code from qxptminr where code = 'WIFI'").toString(), "NETWORK");
    EXPECT_EQ(w->EdMinorCode->text(), "WIFI");

    // A master without rows below: the tab turns black; a new master closes the list.
    w->navMain->ClickButton(snbInsert);
    // A master in insert closes the detail list, so the minor code editor is not both enabled and
    // writable.
    EXPECT_FALSE(w->minors.Active());
    EXPECT_FALSE(w->EdMinorCode->isEnabled() && !w->EdMinorCode->isReadOnly());
    Type(w->EdCode, "EMPTY");
    w->navMain->ClickButton(snbPost);
    // After the save, Refresh rereads the masters so that EMPTY can be located. The detail then
    // opens with no rows and the tab text turns black.
    w->majorSource.Notify();
    w->navMain->ClickButton(snbRefresh);
    ASSERT_TRUE(w->majors.Locate("code", "EMPTY"));
    w->majorSource.Notify();
    EXPECT_TRUE(w->minors.Active());
    EXPECT_TRUE(w->minors.IsEmpty());
    EXPECT_EQ(w->Pages->tabBar()->tabTextColor(0), QColor(Qt::black));
    EXPECT_TRUE(answers.Texts().isEmpty());
}

TEST_P(NavigatorWindowTest, CallsAreBrowsedByCallNumber) {
    ui::ScriptedAnswerer answers;
    // Call numbers run from 1000 to 1004 with 1002 absent, and the control row records that range.
    for (int n : {1000, 1001, 1003, 1004})
        Exec("insert into qxcalls (callnumber, dateopen, stat) values (:n, :d, 'O')",
             {{"n", n}, {"d", QDateTime(QDate(2024, 1, 2), QTime(8, 0))}});
    Exec("update qxcontrl set f_callno = 1000, l_callno = 1004");
    // The data set holds one call at a time, picked by :cnumber. With -1 it opens empty until the
    // navigator fetches a call by number.
    TOEDataSet calls(db_.get());
    calls.SetSQL("select * from qxcalls where callnumber = :cnumber");
    calls.ParamByName("cnumber") = -1;
    calls.SetUpdateTarget("qxcalls", {"callnumber"});
    TDataSource source(&calls);
    QWidget window;
    auto* EdNumber = new QLineEdit(&window);
    TFieldBinding::Bind(EdNumber, &source, "callnumber");
    auto* nav = new Tswdbnavigator(&window);
    nav->SetHost(HostFor(*db_, "BOSS"));
    nav->SetDataSource(&source);
    // In serial mode the navigator moves by call number and reads the newest number from
    // qxcontrl.l_callno.
    nav->SerialDriven = true;
    nav->SerialFieldName = "callnumber";
    nav->SerialControlTableName = "qxcontrl";
    nav->SerialControlFieldName = "l_callno";
    nav->ValidateForm = true;
    // The first hint becomes the First button's tooltip, and Insert keeps its default hint.
    nav->SetHints({"Last Call", "Next Call", "", "", "Previous Call", "First Call"});
    nav->Loaded();
    source.Open();
    // After Loaded and Open the range comes from the control row: 1000 to 1004.
    EXPECT_EQ(nav->FirstSerial, 1000);
    EXPECT_EQ(nav->LastSerial, 1004);
    EXPECT_EQ(nav->Button(snbFirst)->toolTip(), "Last Call");
    EXPECT_EQ(nav->Button(snbInsert)->toolTip(), "Insert record");

    // -1 marks an empty data set.
    auto shown = [&] {
        return calls.IsEmpty() ? -1 : int(calls.FieldByName("callnumber").AsInteger());
    };
    // First shows the newest call. First and Prior are disabled there, and Next walks to lower
    // numbers.
    nav->ClickButton(snbFirst);  // the newest
    EXPECT_EQ(shown(), 1004);
    EXPECT_FALSE(nav->Button(snbFirst)->isEnabled());
    EXPECT_FALSE(nav->Button(snbPrior)->isEnabled());
    EXPECT_TRUE(nav->Button(snbNext)->isEnabled());
    nav->ClickButton(snbNext);
    EXPECT_EQ(shown(), 1003);
    nav->ClickButton(snbNext);  // 1002 is missing
    EXPECT_EQ(shown(), 1001);
    // CurrentSerial follows the number shown.
    EXPECT_EQ(nav->CurrentSerial, 1001);
    nav->ClickButton(snbNext);
    EXPECT_EQ(shown(), 1000);
    EXPECT_FALSE(nav->Button(snbNext)->isEnabled());
    EXPECT_FALSE(nav->Button(snbLast)->isEnabled());
    nav->ClickButton(snbPrior);
    EXPECT_EQ(shown(), 1001);
    nav->ClickButton(snbLast);  // the oldest
    EXPECT_EQ(shown(), 1000);

    // At the newest, Prior asks the counter again.
    nav->ClickButton(snbFirst);
    // At 1004 Prior has nowhere to go. After the counter moves to 1005, Next to 1003 re-enables
    // Prior, Prior returns to 1004, and one more Prior rereads the counter and reaches 1005.
    nav->ClickButton(snbPrior);
    EXPECT_EQ(shown(), 1004);
    EXPECT_FALSE(nav->Button(snbPrior)->isEnabled());
    Exec("insert into qxcalls (callnumber, dateopen, stat) values (1005, :d, 'O')",
         {{"d", QDateTime(QDate(2024, 1, 3), QTime(8, 0))}});
    Exec("update qxcontrl set l_callno = 1005");
    nav->ClickButton(snbNext);
    nav->ClickButton(snbPrior);
    EXPECT_EQ(shown(), 1004);
    nav->ClickButton(snbPrior);
    EXPECT_EQ(shown(), 1005);
    EXPECT_EQ(nav->LastSerial, 1005);

    // A new call takes the next number and becomes the newest.
    nav->ClickButton(snbInsert);
    // A new call starts with status O. On save it takes counter + 1 = 1006, and both the navigator
    // and qxcontrl.l_callno move to that number.
    EXPECT_EQ(calls.FieldByName("stat").AsString(), "O");
    nav->ClickButton(snbPost);
    EXPECT_EQ(shown(), 1006);
    EXPECT_EQ(nav->LastSerial, 1006);
    EXPECT_EQ(nav->CurrentSerial, 1006);
    EXPECT_EQ(EdNumber->text(), "1006");
    EXPECT_EQ(Count("select l_callno from qxcontrl"), 1006);
    EXPECT_TRUE(answers.Texts().isEmpty());
}

TEST_P(NavigatorWindowTest, MovingAndButtonStates) {
    ui::ScriptedAnswerer answers;
    for (int i = 0; i < 6; ++i)
        Exec("insert into qxptmajr (code) values (:c)", {{"c", QString("Z%1").arg(i)}});
    auto w = Window("BOSS");
    TOEDataSet& d = w->majors;
    // Ten rows: the four seeded types plus the six Z rows.
    ASSERT_EQ(d.RecordCount(), 10);
    // Scroll buttons are kept in step with the position, and Page Down is made visible for this
    // test.
    w->navMain->UpDateScrollButtons = true;
    w->navMain->VisibleButtons().Set(snbPageDn, true);
    w->majorSource.Notify();
    // On record 0, First and Prior are disabled.
    EXPECT_FALSE(w->Enabled(snbFirst));
    EXPECT_FALSE(w->Enabled(snbPrior));
    EXPECT_TRUE(w->Enabled(snbPageDn));
    w->navMain->ClickButton(snbPageDn);  // 20 rows down a list of 10: the last
    EXPECT_EQ(d.RecNo(), 9);
    EXPECT_FALSE(w->Enabled(snbNext));
    EXPECT_FALSE(w->Enabled(snbLast));
    EXPECT_TRUE(w->Enabled(snbFirst));
    // While editing, every move, Insert, Delete, Edit and Refresh button is disabled.
    w->navMain->ClickButton(snbEdit);
    for (TswEventButton b :
         {snbFirst, snbPrior, snbNext, snbLast, snbInsert, snbDelete, snbEdit, snbRefresh})
        EXPECT_FALSE(w->Enabled(b)) << b;
    w->navMain->ClickButton(snbFirst);  // never moves away from an edit
    EXPECT_EQ(d.RecNo(), 9);
    w->navMain->ClickButton(snbCancel);
    // Buttons share the navigator's length; hidden ones take no room.
    EXPECT_EQ(w->navMain->Button(snbPageUp)->isHidden(), true);
    // At 360 px the first button is 30 px wide and Search ends at pixel 359, the navigator's last,
    // so the visible buttons fill the length with Search at the end.
    w->navMain->resize(12 * 30, 24);
    EXPECT_EQ(w->navMain->Button(snbFirst)->width(), 30);
    EXPECT_EQ(w->navMain->Button(snbSearch)->geometry().right(), 12 * 30 - 1);
    // A disabled navigator disables every button.
    w->navMain->setEnabled(false);
    EXPECT_FALSE(w->Enabled(snbFirst));
    w->navMain->setEnabled(true);
    EXPECT_TRUE(w->Enabled(snbFirst));

    // Search goes to the hook the program gives.
    int searches = 0;
    // The hook is static, so it is set back to null afterwards to keep it out of other tests. It
    // receives the navigator whose Search was clicked.
    Tswdbnavigator::SetDefaultSearch([&](Tswdbnavigator& nav) {
        ++searches;
        EXPECT_EQ(nav.DataSource(), &w->majorSource);
    });
    w->navMain->ClickButton(snbSearch);
    Tswdbnavigator::SetDefaultSearch(nullptr);
    EXPECT_EQ(searches, 1);
}

TEST_P(NavigatorWindowTest, AnInsertionFormEditsTheRecord) {
    ui::ScriptedAnswerer answers;
    auto w = Window("BOSS");
    int shown = 0;
    // The navigator calls this with the window and the data source, then runs the returned dialog
    // instead of editing in place.
    w->navMain->InsertionForm = [&](QWidget* parent, TDataSource* source) {
        auto* form = new QDialog(parent);
        auto* code = new QLineEdit(form);
        TFieldBinding::Bind(code, source, "code");
        // The zero-delay timer fires inside the dialog's modal loop, so shown is 1 right after the
        // click. It types the code and accepts the dialog.
        QTimer::singleShot(0, form, [form, code, &shown] {
            ++shown;
            Type(code, "FORM");
            form->accept();
        });
        return form;
    };
    w->navMain->ClickButton(snbInsert);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(w->majors.FieldByName("code").AsString(), "FORM");
    w->navMain->ClickButton(snbPost);
    EXPECT_EQ(Count("select count(*) from qxptmajr where code = 'FORM'"), 1);
    // Edit through the form: the lock is released once it closes.
    w->navMain->ClickButton(snbEdit);
    // Edit uses the same form. Once the form closes, the data set is back in browse and no record
    // lock remains.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(w->majors.GetState(), TOEDataSet::dsBrowse);
    EXPECT_EQ(Count("select count(*) from qxlocks where lockactive = 'T'"), 0);
    EXPECT_TRUE(answers.Texts().isEmpty());
}

// Each test runs on SQLite and on Postgres and is named after its backend.
INSTANTIATE_TEST_SUITE_P(Backends, NavigatorWindowTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
