// The "Assign Resources" browser in the running client: a contact is lent a
// resource and gives it back through the two dialogs, on real data areas of
// each kind.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "client/resources/widgets/resasnls.h"
#include "client/resources/widgets/resassgn.h"
#include "client/resources/widgets/unassgn.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

// Lets googletest print QString values as readable text in failure messages instead of as raw
// bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

class AssignWindow : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        SeedClient(s_.Db(), "ACME", "Acme Corp")
            .Department("IT", "Acme IT")
            .Contact("JSMITH", {{"firstname", "John"}, {"surname", "Smith"}, {"cldp_code", "IT"}});
        Exec("insert into qxrestyp (code, rtypedesc) values ('PC', 'Computers')");
        Exec("insert into qxresour (code, restycode, resdesc) values ('PC01', 'PC', 'Laptop')");
        // Sets recaudit to 'T' for the two ids; the qxsyslog counts after each dialog expect
        // exactly one log line per action.
        Exec("update qxsysact set recaudit = 'T' where id in ('RSASAS', 'RSASUN')");
        w_ = s_.LogIn("ADMIN", s_.Area().AdminPassword());
        w_->resize(1200, 800);
    }
    void TearDown() override {
        if (w_) w_->close();
        w_.reset();
        // Flushes deferred deletes so that windows queued for deletion by close() are destroyed
        // here, while the session still exists, and not during the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    void Exec(const QString& sql) { s_.Db().ExecSQL(sql); }
    QVariant One(const QString& sql) { return SelectValue(s_.Db(), sql); }

    // Declared before w_, so the session is built first and destroyed last, and the main screen
    // never outlives it.
    ClientSession s_{GetParam()};
    std::unique_ptr<TMainScreen> w_;
};

TEST_P(AssignWindow, LendAndTakeBack) {
    // Collects the text of every message box. The final check expects none, so any warning during
    // the flow fails the test.
    ui::ScriptedAnswerer answers;
    QAction* item = FindMenuItem(w_.get(), "miAssignResources");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    QCoreApplication::processEvents();
    Tsresasgn* a = nullptr;
    // Picks the MDI child that holds the browser and enlarges it so the screenshot shows the full
    // layout.
    for (QMdiSubWindow* sub : w_->MdiArea()->subWindowList())
        if (auto* t = qobject_cast<Tsresasgn*>(sub->widget())) {
            a = t;
            sub->resize(1000, 600);
        }
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->windowTitle(), "Assign Resources");
    // On the first page only Assign is offered.
    ASSERT_TRUE(a->SBAssign->isVisible());
    EXPECT_FALSE(a->SBUnassign->isVisible());
    // Counts dialogs across both watches, so it reads 1 after the assign and 2 after the unassign.
    int shown = 0;
    {
        // The watch is armed before the click that opens the dialog, and its handler ends the
        // dialog by pressing the dialog's own button. The block scope drops the watch before the
        // next dialog.
        auto watch = WhenModalShows<TAvailableResources>(
            [](TAvailableResources* d) {
                EXPECT_EQ(d->cbList->currentText(), "Computers");
                // PC01 is the only resource and it is free, so the chooser lists one row.
                EXPECT_EQ(d->ChoiceGrid->RowCount(), 1);
                SaveScreenshot(d, "assign_resource");
                ClickOn(d->btAssign);
            },
            &shown);
        ClickOn(a->SBAssign);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(a->ContactAssignmentsGrid->RowCount(), 1);
    // A plain assign leaves dueback NULL.
    EXPECT_TRUE(One("select dueback from qxresasn").isNull());
    EXPECT_EQ(One("select count(*) from qxsyslog where lgevent = "
                  "'Resource codePC01 assigned to client contact code JSMITH'")
                  .toInt(),
              1);
    SaveScreenshot(a->window(), QStringLiteral("assign_resources_%1").arg(NameOf(GetParam())));

    // By resource: a held resource offers only Unassign.
    a->PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(a->SBUnassign->isVisible());
    EXPECT_FALSE(a->SBAssign->isVisible());
    {
        auto watch = WhenModalShows<TUnassignResource>(
            [](TUnassignResource* d) {
                SaveScreenshot(d, "unassign_resource");
                ClickOn(d->btUnassign);
            },
            &shown);
        ClickOn(a->SBUnassign);
    }
    EXPECT_EQ(shown, 2);
    // Returning sets dateret and keeps the row, which is why the Historic view below still shows
    // it.
    EXPECT_FALSE(One("select dateret from qxresasn").isNull());
    EXPECT_EQ(One("select count(*) from qxsyslog where lgevent = "
                  "'Resource codePC01 unassigned from client contact code JSMITH'")
                  .toInt(),
              1);
    // After the return the current view is empty and Assign is offered again. Switching CBType to
    // index 1 brings the returned loan back.
    EXPECT_EQ(a->ResourceAssignmentsGrid->RowCount(), 0);  // Current
    EXPECT_TRUE(a->SBAssign->isVisible());
    a->CBType->setCurrentIndex(1);  // Historic
    EXPECT_EQ(a->ResourceAssignmentsGrid->RowCount(), 1);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
}

// Runs every test once per backend and suffixes each instance name with NameOf of the kind.
INSTANTIATE_TEST_SUITE_P(Kinds, AssignWindow, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
