// The call action dialog's choice of action types: the system types that
// the programs write themselves are neither offered nor accepted for a new
// action, while an existing system action still shows what it is.
#include "client/calls/widgets/callaction.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "client/calls/widgets/callentry.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/lookup/widgets/codelookuppopup.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/ui/messages.h"
#include "tests/client/loggedin_client.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

namespace {

// Two open calls of ACME's IT department, each with its opening action, for tests of the action
// dialog's type list.
class CallActionTypes : public LoggedInClient {
protected:
    void SetUp() override {
        LoggedInClient::SetUp();
        ExecWith(Db(), "update qxcontrl set l_callno = 10", {});
        // E-mail system SMTP1 with act_email 'A'. ANN uses it and has an address while BOB has
        // neither, so only call 2's dialog has the e-mail part.
        ExecWith(Db(),
                 "insert into qx_email (code, sysdesc, act_email, act_text) values "
                 "('SMTP1', 'Office mail', 'A', 'We worked on your call.')",
                 {});
        SeedClient(Db(), "ACME", "Acme Corp")
            .Department("IT", "Acme IT")
            .Contact("BOB", {{"surname", "Smith"}})
            .Contact("ANN",
                     {{"surname", "Lee"}, {"email_sys", "SMTP1"}, {"email", "ann@acme.test"}});
        const QDateTime opened(QDate(2004, 3, 5), QTime(9, 30));
        // Call 1 is BOB's and call 2 is ANN's. Each has action 1 of type OPEN, so a new action on
        // either becomes number 2.
        for (int n : {1, 2}) {
            SeedRow(Db(), "qxcalls",
                    {{"callnumber", n},
                     {"dateopen", opened},
                     {"stat", "O"},
                     {"client_co", "ACME"},
                     {"cldep_co", "IT"},
                     {"clper_co", n == 1 ? "BOB" : "ANN"},
                     {"typemajr", "HARDWARE"},
                     {"typeminr", "PRINTER"},
                     {"currasgn", "ADMIN"},
                     {"probdesc", "Paper jam"}});
            SeedRow(Db(), "qxaction",
                    {{"callnumber", n},
                     {"actnumber", 1},
                     {"act_co", "OPEN"},
                     {"act_date", opened},
                     {"person_co", "ADMIN"},
                     {"act_coment", "Call Opened"}});
        }
    }
    // Opens the call through the main window, expecting success, and returns the first call window
    // found, or null.
    TCallEntry* OpenCall(double number) {
        EXPECT_TRUE(main_->OpenCall(number));
        return main_->MdiArea()->findChild<TCallEntry*>();
    }
    // Counts every action row of the call, so a refused save leaves the count unchanged.
    int Actions(int call) {
        return Count(
            QStringLiteral("select count(*) from qxaction where callnumber = %1").arg(call));
    }
};

TEST_P(CallActionTypes, SystemTypesAreNotOfferedForANewAction) {
    ui::ScriptedAnswerer answers;
    LogIn();
    TCallEntry* c = OpenCall(1);
    ASSERT_NE(c, nullptr);

    // The call's OPEN action, looked at: its type and description show.
    auto view = WhenModalShows<TfrmCallAction>([](TfrmCallAction* d) {
        // Double-clicking an existing action shows it without Cancel. OPEN still shows its type
        // and description, though it is not offered for new actions.
        EXPECT_EQ(d->ActionType->Code(), "OPEN");
        EXPECT_EQ(d->ActionType->Description(), "Call Opened");
        EXPECT_FALSE(d->btCancel->isVisible());
        ClickOn(d->btOK);
    });
    c->ActionsGridDblClick();
    EXPECT_EQ(view.Shown(), 1);

    auto add = WhenModalShows<TfrmCallAction>([&](TfrmCallAction* d) {
        SaveScreenshot(d, "call_action_short");
        // Collects the codes in the open drop-down's grid, trimmed of padding, to check what a new
        // action may choose from.
        ClickOn(d->ActionType->DropDownButton());
        ASSERT_TRUE(d->ActionType->ListOpen());
        QAbstractItemModel* m = d->ActionType->Popup()->Grid()->model();
        QStringList offered;
        for (int r = 0; r < m->rowCount(); ++r)
            offered << m->index(r, 0).data().toString().trimmed();
        EXPECT_TRUE(offered.contains("PHONE"));
        for (const char* system : {"OPEN", "CLOSE", "FORWARD", "EACTION"})
            EXPECT_FALSE(offered.contains(system)) << system;
        // Called with the list open, it shuts the list before the code is typed.
        d->ActionType->DropDownList();  // closes it

        // Typed in, a system type is refused when saving.
        TypeText(d->ActionType->CodeBox(), "FORWARD");
        // FORWARD is not among the offered types, so typing it finds no description.
        EXPECT_TRUE(d->ActionType->Description().isEmpty());
        ClickOn(d->btOK);
        // Saving with FORWARD brings one message and writes no action. The dialog stays open, so
        // the same dialog can be corrected below.
        EXPECT_EQ(answers.Count(), 1);
        EXPECT_EQ(Actions(1), 1);
        // Cleared first, so the typed PHONE replaces FORWARD instead of joining it.
        d->ActionType->CodeBox()->clear();
        TypeText(d->ActionType->CodeBox(), "PHONE");
        EXPECT_EQ(d->ActionType->Description(), "Telephone Call");
        ClickOn(d->btOK);
    });
    c->navActions->ClickButton(snbInsert);
    EXPECT_EQ(add.Shown(), 1);
    // One new row, action 2, whose type is the PHONE chosen last.
    EXPECT_EQ(Actions(1), 2);
    EXPECT_EQ(One("select act_co from qxaction where callnumber = 1 and actnumber = 2")
                  .toString()
                  .trimmed(),
              "PHONE");

    // A contact with e-mail: the taller dialog.
    LogOut();
    // A fresh login before opening call 2 through the same helper.
    LogIn();
    c = OpenCall(2);
    ASSERT_NE(c, nullptr);
    auto tall = WhenModalShows<TfrmCallAction>([](TfrmCallAction* d) {
        // ANN's e-mail system makes the message box visible, so the dialog is laid out taller.
        EXPECT_TRUE(d->memEmailMess->isVisible());
        SaveScreenshot(d, "call_action_tall");
        ClickOn(d->btCancel);
    });
    c->navActions->ClickButton(snbInsert);
    EXPECT_EQ(tall.Shown(), 1);
}

// A new action's row names its person, assignee and type as soon as it is
// saved, without the call being read again.
TEST_P(CallActionTypes, ANewActionsRowShowsItsNames) {
    ui::ScriptedAnswerer answers;
    // Names for ADMIN and JANE, so the new row's person and assignee cells can be checked as full
    // names.
    ExecWith(Db(), "update qxusers set firstname = 'Ada', sname = 'Admin' where code = 'ADMIN'",
             {});
    SeedUser(Db(), "JANE").Person("Jane", "Doe").Insert();
    LogIn();
    TCallEntry* c = OpenCall(1);
    ASSERT_NE(c, nullptr);
    auto add = WhenModalShows<TfrmCallAction>([](TfrmCallAction* d) {
        TypeText(d->ActionType->CodeBox(), "PHONE");
        // The assignee box is cleared, so the typed JANE stands alone.
        d->ActionAssigned->CodeBox()->clear();
        TypeText(d->ActionAssigned->CodeBox(), "JANE");
        ClickOn(d->btOK);
    });
    c->navActions->ClickButton(snbInsert);
    ASSERT_EQ(add.Shown(), 1);
    ASSERT_EQ(Actions(1), 2);
    ASSERT_EQ(c->ActionsGrid->RowCount(), 2);
    // The new row is found by its type description in column 3, so the test does not rely on the
    // grid's order.
    int row = -1;
    for (int r = 0; r < 2; ++r)
        if (c->ActionsGrid->CellText(r, 3) == "Telephone Call") row = r;
    ASSERT_GE(row, 0) << c->ActionsGrid->CellText(0, 3).toStdString() << "|"
                      << c->ActionsGrid->CellText(1, 3).toStdString();
    // Column 1 is the logged-in ADMIN who wrote the action; column 2 is the assignee typed in the
    // dialog.
    EXPECT_EQ(c->ActionsGrid->CellText(row, 1), "Ada Admin");
    EXPECT_EQ(c->ActionsGrid->CellText(row, 2), "Jane Doe");
    SaveScreenshot(c->window(), QStringLiteral("call_new_action_row_%1").arg(NameOf(GetParam())));
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, CallActionTypes,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
