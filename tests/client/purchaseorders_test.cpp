// The purchase orders, vendors, budgets and cost centres windows in the
// running client, on real data areas of each kind: an order's total and
// which orders can change, vendor pages by right, a contact's two phones,
// and the code registers.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "client/purchasing/money.h"
#include "client/purchasing/widgets/budgets.h"
#include "client/purchasing/widgets/ccentres.h"
#include "client/purchasing/widgets/pritem.h"
#include "client/purchasing/widgets/purord.h"
#include "client/purchasing/widgets/vendors.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

// Lets googletest print QString values as readable text when an expectation on them fails.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Each test runs once per backend on its own ClientSession, seeded with vendors ACME and BOLT, one
// contact for each, and open order 8 with two lines.
class PurchaseOrders : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        SeedRow(s_.Db(), "qxvendor", {{"code", "ACME"}, {"name", "Acme Ltd"}});
        SeedRow(s_.Db(), "qxvendor", {{"code", "BOLT"}, {"name", "Bolt Supplies"}});
        SeedRow(s_.Db(), "qxvndcnt",
                {{"code", "ANN"}, {"vndrcode", "ACME"}, {"surname", "Ames"}, {"firstname", "Ann"}});
        SeedRow(s_.Db(), "qxvndcnt",
                {{"code", "BEN"}, {"vndrcode", "BOLT"}, {"surname", "Bell"}, {"firstname", "Ben"}});
        SeedRow(s_.Db(), "qxpohead",
                {{"ponumber", 8},
                 {"podate", QDateTime(QDate(2026, 3, 2), QTime(0, 0))},
                 {"vendcode", "ACME"},
                 {"status", "O"},
                 {"shipcost", 3},
                 {"tax", 2}});
        // Line totals are unit cost times quantity: 10.00 × 2 = 20.00 and 5.50 × 1 = 5.50, so the
        // order's lines come to 25.50.
        const struct {
            int line;
            double unitcost;
            int qty;
        } lines[] = {{1, 10.00, 2}, {2, 5.50, 1}};
        for (const auto& l : lines)
            SeedRow(s_.Db(), "qxpodetl",
                    {{"ponumber", 8},
                     {"polineno", l.line},
                     {"itemcode", QStringLiteral("IT%1").arg(l.line)},
                     {"unitcost", l.unitcost},
                     {"qty", l.qty},
                     {"resalloc", 0}});
        // Marks these two qxsysact rows for record audit, so a line added through the order line
        // dialog leaves the qxsyslog entry counted later.
        Exec("update qxsysact set recaudit = 'T' where id in ('PRPOLNAD', 'PRPOLNED')");
    }
    // Closing and dropping the main screen, then flushing deferred deletes, destroys its windows
    // while the session still exists.
    void TearDown() override {
        if (w_) w_->close();
        w_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    void Exec(const QString& sql) { s_.Db().ExecSQL(sql); }
    QVariant One(const QString& sql) { return SelectValue(s_.Db(), sql); }
    // Assigning w_ deletes any main screen that is still held. The fixed size keeps the 1100×620
    // sub-windows and the screenshots the same on each run.
    void LogIn(const QString& user, const QString& password) {
        w_ = s_.LogIn(user, password);
        w_->resize(1300, 850);
    }
    // Opens the window through the main menu entry named by item; callers assert that the result
    // is not null before using it.
    template <class T>
    T* Open(const char* item) {
        return OpenMenuWindow<T>(w_.get(), item, QSize(1100, 620));
    }

    // s_ is declared before w_, so w_ is destroyed first and the main screen never outlives its
    // session.
    ClientSession s_{GetParam()};
    std::unique_ptr<TMainScreen> w_;
};

TEST_P(PurchaseOrders, OnlyOpenOrdersChange) {
    LogIn("ADMIN", s_.Area().AdminPassword());
    // Records the text of each message shown while it lives and answers them, so the test can
    // check that nothing was asked.
    ui::ScriptedAnswerer answers;
    auto* o = Open<TSPurchaseOrders>("miPurchaseOrders");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->windowTitle(), "Purchase Orders");
    // Shipping cost and tax are not part of an order's total.
    EXPECT_EQ(o->EdTotalCost->text(), "25.50");
    EXPECT_EQ(o->dxDBGrid1->RowCount(), 2);
    EXPECT_EQ(o->CbStatus->currentText(), "Open");
    // The status can only be chosen while the header is edited, so the combo box starts disabled.
    EXPECT_FALSE(o->CbStatus->isEnabled());
    SaveScreenshot(o->window(), QStringLiteral("purchase_orders_%1").arg(NameOf(GetParam())));

    const struct {
        const char* status;
        bool changes;
    } cases[] = {{"O", true}, {"C", false}, {"N", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        ExecWith(s_.Db(), "update qxpohead set status = :s where ponumber = 8",
                 {{"s", QString::fromLatin1(c.status)}});
        // The status was written straight to the database, so the header is re-read before the
        // buttons are checked.
        o->PurOrdHeader.Refresh();
        EXPECT_EQ(o->swDBNavigator->Button(snbEdit)->isEnabled(), c.changes);
        EXPECT_EQ(o->swdbnavigator1->isEnabled(), c.changes);
        EXPECT_EQ(o->dxDBGrid1->RowCount(), 2);
    }

    // An open order: its status is chosen while it is edited, and a new line
    // is written through the order line dialog with its audit line.
    Exec("update qxpohead set status = 'O' where ponumber = 8");
    o->PurOrdHeader.Refresh();
    // While the header is edited its status is open to change and the line navigator is locked;
    // cancelling ends the edit so lines can be inserted again.
    ClickOn(o->swDBNavigator->Button(snbEdit));
    EXPECT_TRUE(o->CbStatus->isEnabled());
    EXPECT_FALSE(o->swdbnavigator1->isEnabled());
    ClickOn(o->swDBNavigator->Button(snbCancel));
    {
        // The dialog is modal, so its handling is registered before the click that shows it;
        // Shown() then counts how often it appeared.
        auto watch = WhenModalShows<TfrmPRItem>([](TfrmPRItem* d) {
            EXPECT_EQ(d->windowTitle(), "Purchase Order Item");
            EXPECT_TRUE(d->EdDelivered->isVisibleTo(d));
            TypeText(d->EdItemCode, "PC");
            TypeText(d->EdUnitCost, "2");
            TypeText(d->EdQty, "2");
            ClickOn(d->btOK);
        });
        ClickOn(o->swdbnavigator1->Button(snbInsert));
        EXPECT_EQ(watch.Shown(), 1);
    }
    // The new line takes the number after the two seeded lines, 1 and 2.
    EXPECT_EQ(One("select polineno from qxpodetl where itemcode = 'PC'").toInt(), 3);
    // 25.50 plus the new line's 2 × 2 = 4.00 gives 29.50.
    EXPECT_EQ(o->EdTotalCost->text(), "29.50");
    EXPECT_EQ(
        One("select count(*) from qxsyslog where lgevent = 'Table qxpodetl added key PC'").toInt(),
        1);
    // On failure, the unexpected message texts are printed joined by "|".
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
    // The stored total follows the lines as the window shows it.
    auto storedTotal = [&] {
        // The stored value goes through TMoney so that it compares as text with the window's
        // two-decimal total.
        return TMoney::Of(One("select totalcost from qxpohead where ponumber = 8")).Text();
    };
    EXPECT_EQ(storedTotal(), "29.50");
    // Confirms the "Delete record?" question. Removing the new 4.00 line takes both the shown and
    // the stored total back to 25.50.
    answers.SetDefaultAnswer(true);
    ClickOn(o->swdbnavigator1->Button(snbDelete));
    EXPECT_EQ(o->EdTotalCost->text(), "25.50");
    EXPECT_EQ(storedTotal(), "25.50");
    EXPECT_EQ(answers.Texts(), QStringList{"Delete record?"});
}

TEST_P(PurchaseOrders, VendorPagesByRightAndContactPhones) {
    // A data area made before contacts had a mobile phone column.
    Exec("alter table qxvndcnt drop column mobphone");
    Exec("delete from qxddflds where code = 'QXVNDCNTMOBPHONE'");
    s_.AddUser("JANE", "pw");
    // JANE holds only these two rights, which show the contacts page without the vendors page.
    SeedUser(s_.Db(), "JANE").Right("VNCN").Right("VNCNED");
    LogIn("JANE", "pw");
    ui::ScriptedAnswerer answers;
    auto* v = Open<TSVendors>("miVendors");
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->pcVendors->isTabVisible(0));
    EXPECT_TRUE(v->pcVendors->isTabVisible(1));
    EXPECT_EQ(v->pcVendors->currentIndex(), 1);
    EXPECT_FALSE(v->navVendors->isVisible());
    EXPECT_TRUE(v->navContacts->isVisible());
    // Contacts follow the current vendor: of the two seeded contacts only ACME's ANN is listed.
    EXPECT_EQ(v->windowTitle(), "Vendor Contacts for Acme Ltd");
    EXPECT_EQ(v->TContacts.RecordCount(), 1);
    EXPECT_EQ(v->EdConCode->text(), "ANN");

    // The office and the mobile phone are kept apart.
    ClickOn(v->navContacts->Button(snbEdit));
    // Typing is only stored while the contact is in edit mode, so the test stops here if the edit
    // did not start.
    ASSERT_TRUE(v->Contacts.Editing());
    TypeText(v->EdWorkPhone, "555-0100");
    TypeText(v->EdMobPhone, "555-0199");
    ClickOn(v->navContacts->Button(snbPost));
    // Trimmed because the stored text may come back padded with spaces.
    EXPECT_EQ(One("select workphone from qxvndcnt where code = 'ANN'").toString().trimmed(),
              "555-0100");
    EXPECT_EQ(One("select mobphone from qxvndcnt where code = 'ANN'").toString().trimmed(),
              "555-0199");
    EXPECT_EQ(One("select field_len from qxddflds where code = 'QXVNDCNTMOBPHONE'").toInt(), 20);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();

    // Neither right: an empty window.
    w_->close();
    s_.AddUser("BOB", "pw");
    LogIn("BOB", "pw");
    auto* empty = Open<TSVendors>("miVendors");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->pcVendors->isVisible());
    EXPECT_FALSE(empty->navVendors->isVisible());
    EXPECT_FALSE(empty->navContacts->isVisible());
}

TEST_P(PurchaseOrders, VendorsWindowForAnAdministrator) {
    LogIn("ADMIN", s_.Area().AdminPassword());
    ui::ScriptedAnswerer answers;
    auto* v = Open<TSVendors>("miVendors");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->pcVendors->currentIndex(), 0);
    EXPECT_EQ(v->windowTitle(), "Vendors");
    EXPECT_TRUE(v->navVendors->isVisible());
    EXPECT_FALSE(v->navContacts->isVisible());
    // A vendor's contact lookups offer its own contacts only.
    ClickOn(v->navVendors->Button(snbEdit));
    // The contacts page is hidden while the vendor is edited and comes back after the post.
    EXPECT_FALSE(v->pcVendors->isTabVisible(1));  // while the vendor is edited
    // BEN is BOLT's contact, so the lookup rejects it for ACME, while ACME's own ANN is accepted.
    v->LkPSalesCon->SetCode("BEN");
    EXPECT_FALSE(v->LkPSalesCon->ReferenceIsValid());
    v->LkPSalesCon->SetCode("ANN");
    EXPECT_TRUE(v->LkPSalesCon->ReferenceIsValid());
    ClickOn(v->navVendors->Button(snbPost));
    EXPECT_TRUE(v->pcVendors->isTabVisible(1));
    EXPECT_EQ(One("select psalescon from qxvendor where code = 'ACME'").toString().trimmed(),
              "ANN");
    v->pcVendors->setCurrentIndex(1);
    EXPECT_EQ(v->windowTitle(), "Vendor Contacts for Acme Ltd");
    EXPECT_TRUE(v->navContacts->isVisible());
    v->pcVendors->setCurrentIndex(0);
    SaveScreenshot(v->window(), QStringLiteral("vendors_%1").arg(NameOf(GetParam())));
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();

    // Budgets and cost centres: code and description, in code order.
    Exec("insert into qxbudget (code, budgetdesc) values ('OPS', 'Operations')");
    Exec("insert into qxbudget (code, budgetdesc) values ('CAP', 'Capital')");
    auto* b = Open<TfrmBudgets>("miBudgets");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->windowTitle(), "Budgets");
    EXPECT_EQ(b->EdCode->text(), "CAP");
    EXPECT_EQ(b->dxDBGrid1->CellText(1, 0), "OPS");
    auto* c = Open<TfrmCostCentres>("miCostCentres");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), "Cost Centres");
    ClickOn(c->swDBNavigator->Button(snbInsert));
    // The code is typed in lower case and stored as 'IT'.
    TypeText(c->EdCode, "it");
    TypeText(c->EdDescription, "IT Department");
    ClickOn(c->swDBNavigator->Button(snbPost));
    EXPECT_EQ(One("select ccdesc from qxccent where code = 'IT'").toString(), "IT Department");
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
}

// Runs every test on SQLite and on PostgreSQL, naming each run after its backend.
INSTANTIATE_TEST_SUITE_P(Kinds, PurchaseOrders,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
