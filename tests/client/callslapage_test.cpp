// The call window's "Covering SLAs" and "Resources" pages in the running
// client: applying and removing SLAs with their balances and audit lines,
// and linking resources to a call, on real data areas of each kind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include "client/calls/widgets/callentry.h"
#include "client/main/widgets/mainscreen.h"
#include "client/resources/widgets/callresources.h"
#include "client/sla/widgets/sla.h"
#include "framework/login/loginlock.h"
#include "framework/navigator/recordlocks.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

// Gives googletest a way to print QString values as text when an expectation fails, instead of as
// raw bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// The exact question expected when SLA 6 is applied while SLA 5 is already on the call; its lines
// are separated by carriage returns, and the whole text must match.
const QString kReplace =
    "Internal SLA number 5 has already been flagged against this call\rOnly one SLA of either "
    "Internal/External type can be flagged against a call at any one time\rDo you wish to "
    "assign SLA number 6 as being associated with this call instead?";

// Each test gets its own client session on the backend given as the parameter, with the same
// seeded client, SLAs, calls and resources, and an ADMIN login.
class CallSlaPage : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // The calls below refer to the client, department and contact seeded here, and the
        // resource dialog filters on this contact.
        SeedClient(s_.Db(), "ACME", "Acme Corp")
            .Department("IT", "Acme IT")
            .Contact("JSMITH", {{"firstname", "John"}, {"surname", "Smith"}, {"cldp_code", "IT"}});
        // Both SLAs run through 2004, start at 10 incidents and 500 cost remaining, and cover all
        // call types; only SLA 6 also covers all resources, which is why it adds a grid row once a
        // resource is linked.
        for (int sla : {5, 6})
            SeedSla(s_.Db(), sla,
                    {{"slatype", "C"},
                     {"client", "ACME"},
                     {"datefrom", QDate(2004, 1, 1).startOfDay()},
                     {"dateto", QDate(2004, 12, 31).startOfDay()},
                     {"incidents", 10},
                     {"remincindt", 10},
                     {"slacost", 500},
                     {"remaincost", 500},
                     {"cvallpt", "T"},
                     {"cvallres", sla == 6 ? "T" : "F"}});
        // Call 100 is open and call 101 is closed; both were opened inside the SLA period and
        // start with no internal or external SLA.
        for (int call : {100, 101})
            ExecWith(s_.Db(),
                     "insert into qxcalls (callnumber, dateopen, stat, client_co, cldep_co, "
                     "clper_co, typemajr, typeminr, covintsla, covextsla, probdesc) values "
                     "(:call, :opened, :stat, 'ACME', 'IT', 'JSMITH', 'HARDWARE', 'PRINTER', 0, "
                     "0, 'Jammed')",
                     {{"call", call},
                      {"opened", QDateTime(QDate(2004, 3, 5), QTime(9, 0))},
                      {"stat", call == 101 ? "C" : "O"}});
        // The 50 cost on call 101 is what applying an SLA to the closed call charges: one incident
        // and the action cost, so 10/500 becomes 9/450.
        Exec("insert into qxaction (callnumber, actnumber, act_cost) values (101, 1, 50)");
        Exec("update qxcontrl set l_callno = 101");
        // A resource type with no resources, so the test can check that such a type yields no row
        // in the dialog.
        Exec("insert into qxrestyp (code, rtypedesc) values ('PRN', 'Printers')");
        Exec("insert into qxrestyp (code, rtypedesc) values ('EMPTY', 'No resources')");
        // PC01 is held by JSMITH, so the dialog's contact view shows it alone; PC02 has no holder
        // and shows only in the wider view.
        Exec(
            "insert into qxresour (code, restycode, resdesc, curcl, curcldept, curclper) "
            "values ('PC01', 'PRN', 'Office printer', 'ACME', 'IT', 'JSMITH')");
        Exec("insert into qxresour (code, restycode, resdesc) values ('PC02', 'PRN', 'Spare')");
        // Audit is switched on for these two actions; the syslog counts in the tests depend on it.
        Exec("update qxsysact set recaudit = 'T' where id in ('CASLAD', 'CASLDL')");
        // A fixed, large window keeps the grid rows on screen for the clicks made by position.
        w_ = s_.LogIn("ADMIN", s_.Area().AdminPassword());
        w_->resize(1300, 900);
    }
    // Flushing deferred deletes here destroys widgets queued for deletion before the session
    // member is destroyed.
    void TearDown() override {
        if (w_) w_->close();
        w_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    void Exec(const QString& sql) { s_.Db().ExecSQL(sql); }
    QVariant One(const QString& sql) { return SelectValue(s_.Db(), sql); }
    // Processing events lets the call window appear in the MDI area before it is searched for;
    // callers must check for null, because a failed open is only an EXPECT here.
    TCallEntry* OpenCall(double number) {
        EXPECT_TRUE(w_->OpenCall(number));
        QCoreApplication::processEvents();
        for (QMdiSubWindow* sub : w_->MdiArea()->subWindowList())
            if (auto* c = qobject_cast<TCallEntry*>(sub->widget())) return c;
        return nullptr;
    }
    // Showing the SLA page first makes the grid visible so its item rect is real; a click on
    // column 1 toggles the SLA, applying it when unticked and removing it when ticked.
    void ClickApply(TCallEntry* c, int row) {
        c->OvcNotebook1->setCurrentWidget(c->SLAGrid->parentWidget());
        QTableWidgetItem* item = c->SLAGrid->item(row, 1);
        ASSERT_NE(item, nullptr);
        ClickOn(c->SLAGrid->viewport(), c->SLAGrid->visualItemRect(item).center());
    }
    QString Balances() {
        QStringList out;
        for (int sla : {5, 6})
            out << QStringLiteral("%1/%2")
                       .arg(One(QStringLiteral(
                                    "select remincindt from qxslahed where slanumber = %1")
                                    .arg(sla))
                                .toInt())
                       .arg(One(QStringLiteral(
                                    "select remaincost from qxslahed where slanumber = %1")
                                    .arg(sla))
                                .toDouble());
        return out.join(" ");
    }
    static bool Ticked(TCallEntry* c, int row) {
        return c->SLAGrid->item(row, 1)->data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }

    // Built from the test parameter before the window pointer, so the window is released before
    // the session on destruction.
    ClientSession s_{GetParam()};
    std::unique_ptr<TMainScreen> w_;
};

TEST_P(CallSlaPage, ApplyReplaceAndRemoveOnAClosedCall) {
    ui::ScriptedAnswerer answers;
    TCallEntry* c = OpenCall(101);
    ASSERT_NE(c, nullptr);
    // With no resource linked, each SLA gives one call-type row, so the two rows are SLA 5 then
    // SLA 6.
    ASSERT_EQ(c->SLAGrid->rowCount(), 2);  // no resources: SLA 6 gives its call-type row only
    EXPECT_EQ(c->SLAGrid->item(0, 0)->text(), "5");
    EXPECT_EQ(c->SLAGrid->item(0, 6)->text(), "All Call Types");
    EXPECT_EQ(c->SLAGrid->item(0, 2)->text(), "Internal");
    ClickApply(c, 0);
    EXPECT_TRUE(Ticked(c, 0));
    // Applying on the closed call records the SLA on the call and charges it at once.
    EXPECT_EQ(One("select covintsla from qxcalls where callnumber = 101").toInt(), 5);
    EXPECT_EQ(Balances(), "9/450 10/500");
    // Remove and apply again: charged once.
    ClickApply(c, 0);
    EXPECT_FALSE(Ticked(c, 0));
    EXPECT_EQ(Balances(), "10/500 10/500");
    ClickApply(c, 0);
    EXPECT_EQ(Balances(), "9/450 10/500");
    // Replacing 5 by 6 asks once and moves the charge.
    ClickApply(c, 1);
    EXPECT_EQ(answers.Texts(), QStringList{kReplace});
    EXPECT_FALSE(Ticked(c, 0));
    EXPECT_TRUE(Ticked(c, 1));
    EXPECT_EQ(Balances(), "10/500 9/450");
    EXPECT_EQ(One("select covintsla from qxcalls where callnumber = 101").toInt(), 6);
    EXPECT_EQ(One("select icovcalltp from qxcalls where callnumber = 101").toString(), "F");
    // Cancel leaves everything.
    answers.Answer(false);
    ClickApply(c, 0);
    EXPECT_EQ(One("select covintsla from qxcalls where callnumber = 101").toInt(), 6);
    EXPECT_EQ(Balances(), "10/500 9/450");
    // Two applied lines come from the first apply and the re-apply; the one unapplied line comes
    // from the explicit removal, so replacing 5 by 6 writes no unapplied line for 5.
    EXPECT_EQ(
        One("select count(*) from qxsyslog where lgevent = 'SLA 5 applied to Call 101'").toInt(),
        2);
    EXPECT_EQ(One("select count(*) from qxsyslog where lgevent = 'SLA 5 unapplied from Call 101'")
                  .toInt(),
              1);
    SaveScreenshot(c->window(), QStringLiteral("call_sla_page_%1").arg(NameOf(GetParam())));
}

TEST_P(CallSlaPage, ResourcesLinkedAndUnlinked) {
    ui::ScriptedAnswerer answers;
    TCallEntry* c = OpenCall(100);
    ASSERT_NE(c, nullptr);
    // The SLA is still recorded on the open call, which matters for the check after the post at
    // the end.
    ClickApply(c, 0);  // SLA 5 on an open call: no balance moves
    EXPECT_EQ(Balances(), "10/500 10/500");
    c->OvcNotebook1->setCurrentWidget(c->ResGrid->parentWidget());
    // The delete button stays disabled until the call has at least one linked resource.
    EXPECT_FALSE(c->swdbnavigator3->Button(snbDelete)->isEnabled());
    ASSERT_TRUE(c->swdbnavigator3->Button(snbInsert)->isEnabled());
    // Counts how often the dialog opens; the check after the insert click expects exactly one.
    int shown = 0;
    auto watch = WhenModalShows<TCallAvailableResources>(
        [](TCallAvailableResources* d) {
            // The contact's resource only; types without resources give no row.
            EXPECT_EQ(d->cbShow->currentIndex(), 3);
            EXPECT_EQ(d->ResourcesGrid->RowCount(), 1);
            d->cbShow->setCurrentIndex(0);
            EXPECT_EQ(d->ResourcesGrid->RowCount(), 2);
            // Going back to the contact's view leaves PC01 as the only row, so associating links
            // PC01.
            d->cbShow->setCurrentIndex(3);
            SaveScreenshot(d, "available_resources");
            ClickOn(d->btAssociate);
        },
        &shown);
    ClickOn(c->swdbnavigator3->Button(snbInsert));
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(c->ResGrid->rowCount(), 1);
    EXPECT_EQ(c->ResGrid->item(0, 1)->text(), "PC01");
    EXPECT_EQ(c->ResGrid->item(0, 5)->text(), "John Smith");
    // SLA 6 covers all resources now: two rows for it.
    EXPECT_EQ(c->SLAGrid->rowCount(), 3);
    EXPECT_TRUE(c->swdbnavigator3->Button(snbDelete)->isEnabled());
    SaveScreenshot(c->window(), QStringLiteral("call_resources_page_%1").arg(NameOf(GetParam())));
    // The confirmation is accepted, so the link row is deleted and the SLA grid drops back to two
    // rows.
    ClickOn(c->swdbnavigator3->Button(snbDelete));
    EXPECT_EQ(answers.Texts().last(), "Disassociate Resource 'Office printer' from this call?");
    EXPECT_EQ(One("select count(*) from qxcalres where callnumber = 100").toInt(), 0);
    EXPECT_FALSE(c->swdbnavigator3->Button(snbDelete)->isEnabled());
    EXPECT_EQ(c->SLAGrid->rowCount(), 2);
    // The window's call row still has no SLA; editing and saving the call
    // writes only what changed.
    ClickOn(c->swDBNavigator->Button(snbEdit));
    ASSERT_EQ(c->OCalls.GetState(), TOEDataSet::dsEdit);
    c->MemProblem->setPlainText("Jammed twice");
    ClickOn(c->swDBNavigator->Button(snbPost));
    EXPECT_EQ(One("select probdesc from qxcalls where callnumber = 100").toString(),
              "Jammed twice");
    // The window's call row was loaded before SLA 5 was applied, yet the post keeps 5, so only the
    // changed field is written.
    EXPECT_EQ(One("select covintsla from qxcalls where callnumber = 100").toInt(), 5);
}

// Applying or removing an SLA holds the call as an edit does: while another
// user edits the call both are refused with the navigator's message and
// nothing moves; afterwards no lock is left behind.
TEST_P(CallSlaPage, RefusedWhileAnotherUserEditsTheCall) {
    ui::ScriptedAnswerer answers;
    // UA is the other user whose edit lock blocks this session.
    SeedUser(s_.Db(), "UA").Person("Ann", "Adams").Insert();
    Exec("update qxcalls set covintsla = 5 where callnumber = 101");
    TCallEntry* c = OpenCall(101);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(Ticked(c, 0));
    // A second connection acts as UA; its login lock is stored on UA so the lock below counts as
    // held by a logged-in user.
    auto other = s_.Area().Connect();
    TLoginLock login;
    ExecWith(s_.Db(), "update qxusers set lckfile = :l where code = 'UA'",
             {{"l", login.TakeLock(*other, s_.Area().Kind())}});
    // Locking with the navigator's own table and key makes the lock land on exactly the record the
    // window checks.
    const QString table = c->swDBNavigator->Rules().TableName();
    const QString key = c->swDBNavigator->Rules().RecordKeyString();
    LockRecord(*other, "UA", table, key);
    const QString refusal =
        "User UA is currently updating this record - you cannot edit it at this time";
    ClickApply(c, 1);  // SLA 6 in place of 5
    ClickApply(c, 0);  // SLA 5 taken off
    EXPECT_EQ(answers.Texts(), QStringList({refusal, refusal}));
    EXPECT_TRUE(Ticked(c, 0));
    EXPECT_FALSE(Ticked(c, 1));
    EXPECT_EQ(One("select covintsla from qxcalls where callnumber = 101").toInt(), 5);
    EXPECT_EQ(Balances(), "10/500 10/500");
    EXPECT_EQ(One("select count(*) from qxsyslog where lgevent like 'SLA %'").toInt(), 0);

    // Once released, the removal must go through with no message and leave no active lock of its
    // own.
    UnlockRecord(*other, "UA", table, key);
    answers.Clear();
    ClickApply(c, 0);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
    EXPECT_EQ(One("select covintsla from qxcalls where callnumber = 101").toInt(), 0);
    EXPECT_EQ(One("select count(*) from qxlocks where lockactive = 'T'").toInt(), 0);
}

// A double click on a covering SLA opens the SLA window on that SLA, and
// applies nothing.
TEST_P(CallSlaPage, ACoveringSlaOpensOnDoubleClick) {
    ui::ScriptedAnswerer answers;
    TCallEntry* c = OpenCall(100);
    ASSERT_NE(c, nullptr);
    c->OvcNotebook1->setCurrentWidget(c->SLAGrid->parentWidget());
    int row = -1;
    // The row for SLA 6 is found by its number rather than assumed to be at a fixed index.
    for (int r = 0; r < c->SLAGrid->rowCount(); ++r)
        if (c->SLAGrid->item(r, 0)->text() == "6") row = r;
    ASSERT_GE(row, 0);
    DoubleClickOn(c->SLAGrid->viewport(),
                  c->SLAGrid->visualItemRect(c->SLAGrid->item(row, 0)).center());
    // Events are processed so the SLA window opened by the double click exists before the MDI area
    // is searched.
    QCoreApplication::processEvents();
    TSSLA* sla = nullptr;
    for (QMdiSubWindow* sub : w_->MdiArea()->subWindowList())
        if (auto* t = qobject_cast<TSSLA*>(sub->widget())) sla = t;
    ASSERT_NE(sla, nullptr);
    EXPECT_EQ(sla->EdSlaNumber->text(), "6");
    EXPECT_EQ(One("select covintsla from qxcalls where callnumber = 100").toInt(), 0);
    EXPECT_EQ(Balances(), "10/500 10/500");
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
}

// Runs every test once on SQLite and once on Postgres, naming each run after the backend.
INSTANTIATE_TEST_SUITE_P(Kinds, CallSlaPage, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
