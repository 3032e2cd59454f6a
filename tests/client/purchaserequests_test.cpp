// The purchase requests window in the running client, on real data areas of
// each kind: the requests awaiting the user, the total against the user's
// approval limit and the stored lines, approving with and without an order,
// a window left open over a decision, captions, and the lines with their
// checks and audit texts.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "client/purchasing/money.h"
#include "client/purchasing/widgets/pritem.h"
#include "client/purchasing/widgets/purord.h"
#include "client/purchasing/widgets/purreq.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/client/otherconnection.h"
#include "tests/support/clientsession.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

// Lets googletest print QString values as readable text when an expectation on them fails.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// These texts are compared word for word with the messages the answerer records.
const QString kAwaiting =
    QStringLiteral("You have purchase orders awaiting your approval - review them now?");
const QString kOverLimit = QStringLiteral(
    "You cannot approve this purchase request because the total is greater than your maximum "
    "approval limit");
const QString kGenerate = QStringLiteral("Do you wish to automatically generate a purchase order?");

class PurchaseRequests : public ::testing::TestWithParam<Backend> {
protected:
    // l_pono 7 makes the next order number 8. Request 5 is sent to ADMIN with two lines, 20.00 +
    // 5.50 = 25.50, which with shipping 3.00 and tax 1.25 totals 29.75. Request 2 is sent to JANE
    // and has no lines. Logging in here lets every test start at the main screen.
    void SetUp() override {
        SeedRow(s_.Db(), "qxvendor", {{"code", "ACME"}, {"name", "Acme Ltd"}});
        s_.AddUser("JANE", "pw");
        Exec("update qxcontrl set l_pono = 7, l_prno = 6");
        Request(5, "ADMIN");
        Line(1, 10.00, 2);
        Line(2, 5.50, 1);
        Request(2, "JANE");
        // Marks these two qxsysact rows for record audit, so the line adds and edits made through
        // the dialog leave the qxsyslog entries counted later.
        Exec("update qxsysact set recaudit = 'T' where id in ('PRPRLNAD', 'PRPRLNED')");
        w_ = s_.LogIn("ADMIN", s_.Area().AdminPassword());
        w_->resize(1300, 850);
    }
    void TearDown() override {
        if (w_) w_->close();
        w_.reset();
        DeleteClosedWindows();
    }
    // Every seeded request is raised by JANE for ACME on the same date, with the same shipping,
    // terms, shipping cost and tax; only its number and addressee change.
    void Request(int number, const char* to) {
        SeedRow(s_.Db(), "qxprhead",
                {{"prnumber", number},
                 {"prdate", QDateTime(QDate(2026, 3, 2), QTime(0, 0))},
                 {"req", "JANE"},
                 {"reqto", to},
                 {"vendcode", "ACME"},
                 {"shipping", "Courier"},
                 {"terms", "30 days"},
                 {"shipcost", 3.00},
                 {"tax", 1.25}});
    }
    // Lines always belong to request 5. QVariant values let the stored-line cases write negative
    // and very large figures that the dialog refuses.
    void Line(int line, const QVariant& unitcost, const QVariant& qty) {
        SeedRow(s_.Db(), "qxprdetl",
                {{"prnumber", 5},
                 {"prlineno", line},
                 {"itemcode", QStringLiteral("IT%1").arg(line)},
                 {"unitcost", unitcost},
                 {"qty", qty}});
    }
    void Exec(const QString& sql) { s_.Db().ExecSQL(sql); }
    QVariant One(const QString& sql) { return SelectValue(s_.Db(), sql); }
    // Sets ADMIN's approval limit, which the approval compares against the request total.
    void Limit(double limit) {
        ExecWith(s_.Db(), "update qxusers set maxapp = :limit where code = 'ADMIN'",
                 {{"limit", limit}});
    }
    // The window opened by the main menu's command.
    TSPurchaseRequest* Open() {
        return OpenMenuWindow<TSPurchaseRequest>(w_.get(), "miPurchaseRequests", QSize(1150, 640));
    }
    // A pending header edit is cancelled first, then the MDI sub-window is closed and its deferred
    // delete flushed, so the window is gone before the next Open.
    void Close(TSPurchaseRequest* r) {
        if (r->PurReqHeader.Editing()) r->swDBNavigator->ClickButton(snbCancel);
        r->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Ctrl+A selects the whole text so the typing replaces it instead of adding to it.
    static void Retype(QLineEdit* e, const QString& text) {
        e->setFocus();
        PressKey(e, Qt::Key_A, Qt::ControlModifier);
        TypeText(e, text);
    }
    // Home moves to the first entry and each Down moves one further. In these tests 1 gives "YES"
    // and 2 gives "NO".
    static void Choose(QComboBox* c, int downs) {
        c->setFocus();
        PressKey(c, Qt::Key_Home);
        for (int i = 0; i < downs; ++i) PressKey(c, Qt::Key_Down);
    }

    ClientSession s_{GetParam()};
    std::unique_ptr<TMainScreen> w_;
};

// A limit equal to the 29.75 total allows approval and 29.74 refuses it. With a limit of 0 the
// approval button is not shown at all.
TEST_P(PurchaseRequests, ApprovalButtonFollowsTheLimit) {
    const struct {
        double limit;
        bool shown;
        bool refused;
    } cases[] = {{29.75, true, false}, {29.74, true, true}, {0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        Limit(c.limit);
        ui::ScriptedAnswerer answers;
        TSPurchaseRequest* r = Open();
        ASSERT_NE(r, nullptr);
        // The question comes before the window appears. Answering it OK limits the list to
        // requests sent to ADMIN, so request 2, sent to JANE, is left out.
        ASSERT_FALSE(answers.Texts().isEmpty());
        EXPECT_EQ(answers.Texts().first(), kAwaiting);
        // OK: only the requests submitted to the user.
        EXPECT_EQ(r->TPurReqHeader.RecordCount(), 1);
        EXPECT_EQ(r->windowTitle(), "Purchase Requests : Request 5 Open and awaiting approval");
        EXPECT_EQ(r->EdTotalCost->text(), "29.75");
        EXPECT_EQ(r->dxDBGrid1->RowCount(), 2);
        EXPECT_EQ(r->btApproval->isVisible(), c.shown);
        if (c.shown) {
            ClickOn(r->btApproval);
            // A refused approval never enters approval mode.
            EXPECT_EQ(r->ApprovalMode(), !c.refused);
            if (c.refused) {
                EXPECT_EQ(answers.Texts().last(), kOverLimit);
            } else {
                // Approval mode fills the approver with the user, swaps the navigator for the
                // forget button and opens only the decision fields.
                EXPECT_EQ(r->btApproval->text(), "Save Details");
                EXPECT_EQ(r->EdAppBy->text(), "ADMIN");
                EXPECT_FALSE(r->swDBNavigator->isVisible());
                EXPECT_TRUE(r->btForget->isVisible());
                EXPECT_FALSE(r->LkVendor->isEnabled());
                EXPECT_TRUE(r->CbApproved->isEnabled());
                EXPECT_TRUE(r->EdPrDate->isReadOnly());
                // Forgetting leaves approval mode with nothing stored, so appby stays null.
                ClickOn(r->btForget);
                EXPECT_FALSE(r->ApprovalMode());
                EXPECT_TRUE(r->swDBNavigator->isVisible());
                EXPECT_TRUE(r->btApproval->isVisible());
                EXPECT_EQ(r->btApproval->text(), "Purchase Approval");
                EXPECT_TRUE(One("select appby from qxprhead where prnumber = 5").isNull());
            }
        }
        // Each case closes its window, so the next Open starts a new window under the new limit.
        Close(r);
    }
}

TEST_P(PurchaseRequests, ApprovedRequestBecomesAnOrder) {
    Limit(29.75);
    ui::ScriptedAnswerer answers;
    TSPurchaseRequest* r = Open();
    ASSERT_NE(r, nullptr);
    ClickOn(r->btApproval);
    ASSERT_TRUE(r->ApprovalMode());
    Choose(r->CbApproved, 1);
    EXPECT_EQ(r->CbApproved->currentText(), "YES");
    TypeText(r->EdAppComment, "Go ahead");
    SaveScreenshot(r->window(),
                   QStringLiteral("purchase_request_approval_%1").arg(NameOf(GetParam())));

    // Tax raised while approving: over the limit again.
    Retype(r->EdTax, "1.26");
    ClickOn(r->btApproval);
    EXPECT_EQ(answers.Texts().last(), kOverLimit);
    EXPECT_TRUE(r->ApprovalMode());
    EXPECT_EQ(One("select count(*) from qxpohead").toInt(), 0);

    Retype(r->EdTax, "1.25");
    // Cleared so that only the two messages of this approval are compared.
    answers.Clear();
    ClickOn(r->btApproval);
    EXPECT_EQ(answers.Texts(),
              QStringList({kGenerate, QStringLiteral("Purchase Order automatically generated")}));
    EXPECT_FALSE(r->ApprovalMode());
    EXPECT_FALSE(r->PurReqHeader.Editing());
    // The order takes number 8, one past l_pono 7.
    EXPECT_EQ(One("select ponumber from qxprhead where prnumber = 5").toInt(), 8);
    EXPECT_EQ(One("select approved from qxprhead where prnumber = 5").toString().trimmed(), "YES");
    EXPECT_EQ(One("select appby from qxprhead where prnumber = 5").toString().trimmed(), "ADMIN");
    EXPECT_DOUBLE_EQ(One("select totalcost from qxprhead where prnumber = 5").toDouble(), 29.75);
    EXPECT_EQ(One("select comments from qxpohead where ponumber = 8").toString(), "Go ahead");
    EXPECT_EQ(One("select count(*) from qxpodetl where ponumber = 8").toInt(), 2);
    EXPECT_EQ(r->EdPoNumber->text(), "8");
    // A closed request can no longer be edited, has its line navigator locked and loses the
    // approval button.
    EXPECT_EQ(r->windowTitle(), "Purchase Requests : Request 5 Closed");
    EXPECT_FALSE(r->swDBNavigator->Button(snbEdit)->isEnabled());
    EXPECT_FALSE(r->swdbnavigator1->isEnabled());
    EXPECT_FALSE(r->btApproval->isVisible());

    // The order carries the request's shipping, terms, shipping cost and
    // tax, and stores the total its window shows.
    auto* o = OpenMenuWindow<TSPurchaseOrders>(w_.get(), "miPurchaseOrders", QSize(1100, 620));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->EdShipping->text().trimmed(), "Courier");
    EXPECT_EQ(o->EdTerms->text().trimmed(), "30 days");
    EXPECT_EQ(TMoney::Of(o->EdShipCost->text()).Text(), "3.00");
    EXPECT_EQ(TMoney::Of(o->EdTax->text()).Text(), "1.25");
    // The order total is the 25.50 of the copied lines; the request's 3.00 shipping and 1.25 tax
    // are carried over as separate fields.
    EXPECT_EQ(o->EdTotalCost->text(), "25.50");
    EXPECT_EQ(TMoney::Of(One("select totalcost from qxpohead where ponumber = 8")).Text(),
              o->EdTotalCost->text());
}

// A line is refused in its dialog with the field named; the approval checks
// the stored lines, whatever wrote them.
TEST_P(PurchaseRequests, LineValuesHoldTheLimit) {
    Limit(29.75);
    ui::ScriptedAnswerer answers;
    TSPurchaseRequest* r = Open();
    ASSERT_NE(r, nullptr);
    // Each typed line is refused with the field named and focus on that field. A negative quantity
    // is reported even when the unit cost is valid, and a negative unit cost is reported with
    // quantity 1.
    const struct {
        const char* unitcost;
        const char* qty;
        const char* refusal;
        bool qtyFocused;
    } typed[] = {{"9990", "-1", "Quantity cannot be negative", true},
                 {"10", "", "Quantity cannot be left blank", true},
                 {"-9990", "1", "Unit Cost cannot be negative", false}};
    for (const auto& c : typed) {
        SCOPED_TRACE(c.refusal);
        auto watch = WhenModalShows<TfrmPRItem>([&](TfrmPRItem* d) {
            TypeText(d->EdItemCode, "NEG");
            TypeText(d->EdUnitCost, c.unitcost);
            TypeText(d->EdQty, c.qty);
            // Cleared inside the dialog so only the refusal raised by OK is compared.
            answers.Clear();
            ClickOn(d->btOK);
            EXPECT_EQ(answers.Texts(), QStringList{c.refusal});
            EXPECT_EQ(d->focusWidget(), c.qtyFocused ? d->EdQty : d->EdUnitCost);
            if (c.qtyFocused && QString(c.qty) == "-1")
                SaveScreenshot(
                    d, QStringLiteral("purchase_request_item_negative_%1").arg(NameOf(GetParam())));
            // Cancelling stores nothing, which the count of two lines afterwards confirms.
            ClickOn(d->btCancel);
        });
        ClickOn(r->swdbnavigator1->Button(snbInsert));
        EXPECT_EQ(watch.Shown(), 1);
    }
    EXPECT_EQ(One("select count(*) from qxprdetl where prnumber = 5").toInt(), 2);
    Close(r);

    // Lines another program stored.
    const struct {
        QVariant unitcost;
        QVariant qty;
        const char* total;
        QString refusal;
    } stored[] = {{9990.00, -1, "-9,960.25", "Line 3: Quantity cannot be negative"},
                  {-9990.00, 1, "-9,960.25", "Line 3: Unit Cost cannot be negative"},
                  {7380026034.17, 999820, "7,378,697,629,483,879.15", kOverLimit},
                  {999999999.99, 999999, "999,998,999,990,029.76", kOverLimit}};
    for (const auto& c : stored) {
        SCOPED_TRACE(c.total);
        Exec("delete from qxprdetl where prlineno = 3");
        Line(3, c.unitcost, c.qty);
        r = Open();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->EdTotalCost->text(), c.total);
        answers.Clear();
        ClickOn(r->btApproval);
        EXPECT_EQ(answers.Texts(), QStringList{c.refusal});
        EXPECT_FALSE(r->ApprovalMode());
        Close(r);
    }
    // No stored case led to an approval or an order.
    EXPECT_TRUE(One("select appby from qxprhead where prnumber = 5").isNull());
    EXPECT_EQ(One("select count(*) from qxpohead").toInt(), 0);
}

// A window that showed the request before another user decided it changes
// neither the request nor its lines: the write is refused and the window
// shows the request as stored.
TEST_P(PurchaseRequests, StaleWindowCannotChangeADecidedRequest) {
    Limit(29.75);
    const QString refusal = QStringLiteral(
        "Purchase request 5 has been closed since it was shown - it cannot be changed");
    // Three kinds of write are made from the stale window: a line's quantity, a line delete and
    // the header's tax.
    enum TWrite { LineQuantity, LineDelete, HeaderTax };
    for (TWrite write : {LineQuantity, LineDelete, HeaderTax}) {
        SCOPED_TRACE(int(write));
        // The previous pass approved request 5 and wrote order 8, so orders and decisions are
        // wiped and l_pono is reset before each pass.
        Exec("delete from qxpodetl");
        Exec("delete from qxpohead");
        Exec("update qxprhead set appby = null, approved = null, appdate = null, ponumber = null");
        Exec("update qxcontrl set l_pono = 7");
        ui::ScriptedAnswerer answers;
        TSPurchaseRequest* stale = Open();
        ASSERT_NE(stale, nullptr);

        // Another user approves it on another connection.
        OtherConnection other(s_.Area());
        // A second window on a separate connection approves request 5 with "YES", which writes
        // order 8 while the stale window still shows the request open.
        auto fresh = other.Show<TSPurchaseRequest>(QSize(1150, 640));
        ASSERT_EQ(fresh->PurReqHeader.DataSet()->FieldByName("prnumber").AsInteger(), 5);
        ClickOn(fresh->btApproval);
        Choose(fresh->CbApproved, 1);
        ClickOn(fresh->btApproval);
        ASSERT_EQ(One("select ponumber from qxprhead where prnumber = 5").toInt(), 8);

        EXPECT_EQ(stale->windowTitle(), "Purchase Requests : Request 5 Open and awaiting approval");
        answers.Clear();
        if (write == HeaderTax) {
            ClickOn(stale->swDBNavigator->Button(snbEdit));
            ASSERT_TRUE(stale->PurReqHeader.Editing());
            Retype(stale->EdTax, "5000");
            ClickOn(stale->swDBNavigator->Button(snbPost));
        } else if (write == LineDelete) {
            ClickOn(stale->swdbnavigator1->Button(snbDelete));
        } else {
            // After OK is refused, the refresh closes the dialog without storing the new quantity.
            auto watch = WhenModalShows<TfrmPRItem>([&](TfrmPRItem* d) {
                Retype(d->EdQty, "1000");
                ClickOn(d->btOK);
                QCoreApplication::processEvents();  // the window shows what is stored
                EXPECT_FALSE(d->isVisible());
            });
            ClickOn(stale->swdbnavigator1->Button(snbEdit));
            EXPECT_EQ(watch.Shown(), 1);
        }
        // Lets queued events run so the stale window re-reads the request before its state is
        // checked.
        QCoreApplication::processEvents();
        // The refused write leaves quantity 2, tax 1.25 and total 29.75 as stored, and the window
        // now shows the request closed with order 8.
        EXPECT_EQ(answers.Texts().last(), refusal);
        EXPECT_EQ(stale->windowTitle(), "Purchase Requests : Request 5 Closed");
        EXPECT_FALSE(stale->PurReqHeader.Editing());
        EXPECT_FALSE(stale->swdbnavigator1->isEnabled());
        EXPECT_EQ(stale->EdPoNumber->text(), "8");
        if (write == HeaderTax)
            SaveScreenshot(stale->window(),
                           QStringLiteral("purchase_request_stale_%1").arg(NameOf(GetParam())));
        EXPECT_EQ(stale->dxDBGrid1->RowCount(), 2);
        EXPECT_EQ(One("select count(*) from qxprdetl where prnumber = 5").toInt(), 2);
        EXPECT_EQ(One("select qty from qxprdetl where prnumber = 5 and prlineno = 1").toInt(), 2);
        EXPECT_DOUBLE_EQ(One("select tax from qxprhead where prnumber = 5").toDouble(), 1.25);
        EXPECT_DOUBLE_EQ(One("select totalcost from qxprhead where prnumber = 5").toDouble(),
                         29.75);
        // The other connection's window goes before the stale one is closed.
        fresh.reset();
        Close(stale);
    }
}

TEST_P(PurchaseRequests, FailedOrderLeavesNothing) {
    // Order 8's second line is taken: the order cannot be written whole.
    SeedRow(s_.Db(), "qxpodetl", {{"ponumber", 8}, {"polineno", 2}, {"itemcode", "OLD"}});
    Limit(29.75);
    ui::ScriptedAnswerer answers;
    TSPurchaseRequest* r = Open();
    ASSERT_NE(r, nullptr);
    ClickOn(r->btApproval);
    Choose(r->CbApproved, 1);
    answers.Clear();
    ClickOn(r->btApproval);
    // Two messages: the generate question, then a failure text that is not the success message.
    ASSERT_EQ(answers.Count(), 2) << answers.Texts().join("|").toStdString();
    EXPECT_EQ(answers.Texts().first(), kGenerate);
    EXPECT_NE(answers.Texts().last(), "Purchase Order automatically generated");
    // Nothing is kept after the failure. The header is still edited, l_pono stays 7, no order
    // header exists, only the seeded line remains and the request has no approver or order number.
    EXPECT_TRUE(r->PurReqHeader.Editing());
    EXPECT_TRUE(r->EdPoNumber->text().isEmpty());
    EXPECT_EQ(One("select l_pono from qxcontrl").toInt(), 7);
    EXPECT_EQ(One("select count(*) from qxpohead").toInt(), 0);
    EXPECT_EQ(One("select count(*) from qxpodetl").toInt(), 1);
    EXPECT_TRUE(One("select appby from qxprhead where prnumber = 5").isNull());
    EXPECT_TRUE(One("select ponumber from qxprhead where prnumber = 5").isNull());
    ClickOn(r->swDBNavigator->Button(snbCancel));
    EXPECT_FALSE(r->PurReqHeader.Editing());
}

TEST_P(PurchaseRequests, DeclinedRequestIsClosedWithoutAnOrder) {
    // The 100 limit lies well above the 29.75 total, so only the blank decision can stop the
    // approval.
    Limit(100);
    ui::ScriptedAnswerer answers;
    TSPurchaseRequest* r = Open();
    ASSERT_NE(r, nullptr);
    ClickOn(r->btApproval);
    ASSERT_TRUE(r->ApprovalMode());
    // "Approved?" left blank.
    ClickOn(r->btApproval);
    EXPECT_EQ(answers.Texts().last(), "Approved Status cannot be left blank");
    EXPECT_TRUE(r->ApprovalMode());
    Choose(r->CbApproved, 2);
    answers.Clear();
    ClickOn(r->btApproval);
    // Declining asks nothing and writes no order. The header stays in edit and is stored by the
    // navigator's post, with approver and date set.
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
    EXPECT_TRUE(r->PurReqHeader.Editing());  // saved with the navigator
    ClickOn(r->swDBNavigator->Button(snbPost));
    EXPECT_FALSE(r->PurReqHeader.Editing());
    EXPECT_EQ(One("select approved from qxprhead where prnumber = 5").toString().trimmed(), "NO");
    EXPECT_EQ(One("select appby from qxprhead where prnumber = 5").toString().trimmed(), "ADMIN");
    EXPECT_FALSE(One("select appdate from qxprhead where prnumber = 5").isNull());
    EXPECT_TRUE(One("select ponumber from qxprhead where prnumber = 5").isNull());
    EXPECT_EQ(One("select count(*) from qxpohead").toInt(), 0);
    EXPECT_EQ(r->windowTitle(), "Purchase Requests : Request 5 Closed");
    EXPECT_FALSE(r->swDBNavigator->Button(snbEdit)->isEnabled());
    EXPECT_FALSE(r->swdbnavigator1->isEnabled());
}

TEST_P(PurchaseRequests, CaptionsQuestionAndLineAudit) {
    // Decided requests are still offered.
    Exec("update qxprhead set appby = 'BOSS', approved = 'NO' where prnumber = 5");
    Request(6, "JANE");
    ui::ScriptedAnswerer answers;
    // Answering no to the question lists every request, newest first. Request 6 has no lines, so
    // its total is 3.00 + 1.25 = 4.25.
    answers.Answer(false);
    TSPurchaseRequest* r = Open();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(answers.Texts(), QStringList{kAwaiting});
    // Cancel: every request, the newest first.
    EXPECT_EQ(r->TPurReqHeader.RecordCount(), 3);
    EXPECT_EQ(r->windowTitle(), "Purchase Requests : Request 6 Open and awaiting approval");
    EXPECT_EQ(r->EdTotalCost->text(), "4.25");
    ClickOn(r->swDBNavigator->Button(snbNext));
    EXPECT_EQ(r->windowTitle(), "Purchase Requests : Request 5 Closed");
    ClickOn(r->swDBNavigator->Button(snbPrior));

    // A new line: the total follows the typing; a typed call number stays.
    {
        auto watch = WhenModalShows<TfrmPRItem>([](TfrmPRItem* d) {
            EXPECT_EQ(d->windowTitle(), "Purchase Request Item");
            EXPECT_EQ(d->focusWidget(), d->EdItemCode)
                << (d->focusWidget() ? d->focusWidget()->objectName().toStdString() : "");
            TypeText(d->EdItemCode, "PC");
            TypeText(d->EdUnitCost, "2.5");
            TypeText(d->EdQty, "3");
            EXPECT_EQ(d->EdTotalCost->text(), "7.50");
            TypeText(d->EdCallNumber, "55");
            ClickOn(d->btOK);
        });
        ClickOn(r->swdbnavigator1->Button(snbInsert));
        EXPECT_EQ(watch.Shown(), 1);
    }
    EXPECT_EQ(One("select callnumber from qxprdetl where prnumber = 6").toInt(), 55);
    EXPECT_EQ(One("select cmnumber from qxprdetl where prnumber = 6").toString(), "0");
    EXPECT_EQ(One("select prlineno from qxprdetl where prnumber = 6").toInt(), 1);
    EXPECT_EQ(r->EdTotalCost->text(), "11.75");
    EXPECT_DOUBLE_EQ(One("select totalcost from qxprhead where prnumber = 6").toDouble(), 11.75);
    EXPECT_EQ(r->dxDBGrid1->RowCount(), 1);
    {
        auto watch = WhenModalShows<TfrmPRItem>([](TfrmPRItem* d) {
            // A quantity of 4 gives 10.00, so the request total becomes 4.25 + 10.00 = 14.25.
            Retype(d->EdQty, "4");
            EXPECT_EQ(d->EdTotalCost->text(), "10.00");
            ClickOn(d->btOK);
        });
        ClickOn(r->swdbnavigator1->Button(snbEdit));
        EXPECT_EQ(watch.Shown(), 1);
    }
    EXPECT_EQ(r->EdTotalCost->text(), "14.25");
    // A double click only shows the line.
    {
        // Opened from the grid the dialog only shows the line: Cancel is hidden and the focused OK
        // button sits at x 170.
        auto watch = WhenModalShows<TfrmPRItem>([](TfrmPRItem* d) {
            EXPECT_FALSE(d->btCancel->isVisible());
            EXPECT_EQ(d->btOK->x(), 170);
            EXPECT_EQ(d->focusWidget(), d->btOK);
            ClickOn(d->btOK);
        });
        r->dxDBGrid1->RowActivated();
        EXPECT_EQ(watch.Shown(), 1);
    }
    // The one add and the one edit each leave exactly one audit entry.
    for (const char* text : {"Table qxprdetl added key PC", "Table qxprdetl edited key PC"})
        EXPECT_EQ(One(QStringLiteral("select count(*) from qxsyslog where lgevent = '%1'")
                          .arg(QLatin1String(text)))
                      .toInt(),
                  1)
            << text;
    // Deleting the line gives the total back.
    answers.SetDefaultAnswer(true);
    ClickOn(r->swdbnavigator1->Button(snbDelete));
    EXPECT_EQ(r->EdTotalCost->text(), "4.25");
    EXPECT_DOUBLE_EQ(One("select totalcost from qxprhead where prnumber = 6").toDouble(), 4.25);
    Close(r);

    // No request at all.
    Exec("delete from qxprdetl");
    Exec("delete from qxprhead");
    answers.Clear();
    r = Open();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(answers.Texts().isEmpty());
    EXPECT_EQ(r->windowTitle(), "Purchase Requests");
    EXPECT_FALSE(r->btApproval->isVisible());
}

// Runs every test on SQLite and on PostgreSQL, naming each run after its backend.
INSTANTIATE_TEST_SUITE_P(Kinds, PurchaseRequests,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
