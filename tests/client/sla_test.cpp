// The SLA window in the running client: the header with its party, the
// covered lines and their total, duplicating, numbering new SLAs and the
// pages that follow the cover flags, on real data areas of each kind.
#include "client/sla/widgets/sla.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

#include "client/calls/widgets/callentry.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "client/sla/widgets/slalnedt.h"
#include "client/sla/widgets/slapt.h"
#include "client/sla/widgets/slares.h"
#include "framework/lookup/widgets/codelookup.h"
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

// Lets gtest print QString values as readable text when an EXPECT_EQ on them fails.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Each test gets its own session for the backend parameter and the same seeds. SLA 5 is a client
// SLA with lines costing 100, 50 and 25. SLA 6 is a cover-all vendor SLA. Call 77 names SLA 5 as
// its internal SLA. The SLA counter stands at 12.
class SlaWindow : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        SeedClient(s_.Db(), "ACME", "Acme Corp");
        // The stored cost starts at 0, so a recalculation to 175 (100 + 50 + 25) is visible.
        SeedSla(s_.Db(), 5,
                {{"slatype", "C"},
                 {"client", "ACME"},
                 {"cvallpt", "F"},
                 {"cvallres", "F"},
                 {"slacost", 1000},
                 {"remaincost", 1000},
                 {"cost", 0}});
        Exec(
            "insert into qxsladrs (slanumber, slalineno, rescode, cost) values (5, 1, 'PC01', "
            "100)");
        Exec(
            "insert into qxsladrs (slanumber, slalineno, rescode, cost) values (5, 2, 'PC02', 50)");
        Exec(
            "insert into qxsladpt (slanumber, slalineno, majcode, mincode, cost) "
            "values (5, 1, 'HARDWARE', 'PRINTER', 25)");
        Exec("insert into qxslafil (slanumber, fileno, slafile) values (5, 1, '/bin/true')");
        SeedSla(s_.Db(), 6,
                {{"slatype", "V"}, {"vendor", ""}, {"cvallpt", "T"}, {"cvallres", "T"}});
        // Call 77 puts SLA 5 in the history grid and also blocks its deletion.
        ExecWith(s_.Db(),
                 "insert into qxcalls (callnumber, stat, covintsla, covextsla, probdesc, "
                 "dateopen) values (77, 'O', 5, 0, 'Jammed', :opened)",
                 {{"opened", QDateTime(QDate(2004, 3, 5), QTime(10, 0))}});
        // With the counter at 12, the next SLA made (duplicated or new) gets 13, and the one after
        // that gets 14.
        Exec("update qxcontrl set l_slano = 12");
    }
    // Deleting the main screen can leave objects queued with deleteLater. Delivering
    // DeferredDelete destroys them before the next test's session starts.
    void TearDown() override {
        if (w_) w_->close();
        w_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    void Exec(const QString& sql) { s_.Db().ExecSQL(sql); }
    QVariant One(const QString& sql) { return SelectValue(s_.Db(), sql); }
    // Logs in, triggers the SLA menu item and returns the first subwindow that holds the SLA
    // window. The subwindow is grown to at least 1100x640 without shrinking below its size hint.
    TSSLA* Open() {
        w_ = s_.LogIn("ADMIN", s_.Area().AdminPassword());
        w_->resize(1300, 850);
        QAction* item = FindMenuItem(w_.get(), "miSLA");
        EXPECT_TRUE(item && item->isEnabled());
        item->trigger();
        QCoreApplication::processEvents();
        for (QMdiSubWindow* sub : w_->MdiArea()->subWindowList())
            if (auto* t = qobject_cast<TSSLA*>(sub->widget())) {
                sub->resize(t->sizeHint().expandedTo(QSize(1100, 640)));
                return t;
            }
        ADD_FAILURE() << "no SLA window";
        return nullptr;
    }

    // Declared before w_, so the main screen is destroyed before the session it uses.
    ClientSession s_{GetParam()};
    std::unique_ptr<TMainScreen> w_;
};

TEST_P(SlaWindow, LinesTotalAndHistory) {
    ui::ScriptedAnswerer answers;
    TSSLA* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Service Level Agreements");
    EXPECT_EQ(w->EdSlaNumber->text(), "5");
    EXPECT_EQ(w->lbParty->text(), "Client");
    EXPECT_TRUE(w->SLAClient->isVisibleTo(w));
    EXPECT_FALSE(w->SLAVendor->isVisibleTo(w));
    // Grid 1 holds the resource lines, grid 2 the problem types and grid 3 the calls under this
    // SLA.
    EXPECT_EQ(w->dxDBGrid1->RowCount(), 2);
    EXPECT_EQ(w->dxDBGrid2->RowCount(), 1);
    ASSERT_EQ(w->dxDBGrid3->RowCount(), 1);
    EXPECT_EQ(w->dxDBGrid3->CellText(0, 0), "77");
    EXPECT_FALSE(w->btRecalc->isVisible());
    SaveScreenshot(w->window(), QStringLiteral("sla_window_%1").arg(NameOf(GetParam())));

    // Recalc only while the header is edited.
    ClickOn(w->swDBNavigator->Button(snbEdit));
    ASSERT_TRUE(w->btRecalc->isVisible());
    // 100 + 50 + 25 = 175, and posting keeps it.
    ClickOn(w->btRecalc);
    EXPECT_EQ(One("select cost from qxslahed where slanumber = 5").toDouble(), 175.0);
    ClickOn(w->swDBNavigator->Button(snbPost));
    EXPECT_EQ(One("select cost from qxslahed where slanumber = 5").toDouble(), 175.0);

    // Deleting a line stores the new total while the header is browsed.
    w->OvcNotebook1->setCurrentIndex(0);
    // Whichever resource line is current goes. The stored total is then the remaining resources
    // plus the 25 problem type, e.g. 50 + 25 = 75 if PC01 went.
    ClickOn(w->swdbnavigator1->Button(snbDelete));
    EXPECT_EQ(One("select count(*) from qxsladrs where slanumber = 5").toInt(), 1);
    EXPECT_EQ(One("select cost from qxslahed where slanumber = 5").toDouble(),
              One("select sum(cost) from qxsladrs where slanumber = 5").toDouble() + 25.0);

    // A linked file opens only when the user agrees: Cancel here.
    w->OvcNotebook1->setCurrentIndex(2);
    // The next question is answered No; the double-click handler is called directly.
    answers.Answer(false);
    w->dxDBGrid4DblClick();
    EXPECT_EQ(answers.Texts().last(), "Open the linked file '/bin/true'?");

    // Cover-all SLA: both line pages closed, the links shown; a vendor party.
    ClickOn(w->swDBNavigator->Button(snbNext));
    EXPECT_EQ(w->EdSlaNumber->text(), "6");
    EXPECT_FALSE(w->OvcNotebook1->isTabEnabled(0));
    EXPECT_FALSE(w->OvcNotebook1->isTabEnabled(1));
    EXPECT_EQ(w->OvcNotebook1->currentIndex(), 2);
    EXPECT_EQ(w->lbParty->text(), "Vendor");
    EXPECT_TRUE(w->SLAVendor->isVisibleTo(w));
}

TEST_P(SlaWindow, NewAndDuplicatedSlas) {
    ui::ScriptedAnswerer answers;
    TSSLA* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->sbDuplicateSLA->isEnabled());
    // First the confirmation, then the report naming number 13, the counter 12 plus one. Both
    // resource lines are copied with the SLA.
    ClickOn(w->sbDuplicateSLA);
    EXPECT_EQ(answers.Texts(),
              (QStringList{"Do you wish to duplicate this SLA, including all resources\rand "
                           "problem types covered, to a new SLA?",
                           "SLA Duplicated to new SLA Number 13 - please change covering dates "
                           "of duplicated SLA"}));
    EXPECT_EQ(w->EdSlaNumber->text(), "13");
    EXPECT_EQ(One("select count(*) from qxsladrs where slanumber = 13").toInt(), 2);

    // A new SLA takes the next number and its cost allowance as its balance.
    ClickOn(w->swDBNavigator->Button(snbInsert));
    w->RxDBCBSLATYPE->setCurrentIndex(0);
    w->SLAClient->SetCode("ACME");
    QLineEdit* slaCost = w->findChild<QLineEdit*>("EdSlaCost");
    ASSERT_NE(slaCost, nullptr);
    // The cost allowance of 300 becomes the remaining balance. The number is 14 because the
    // duplicate took 13.
    TypeText(slaCost, "300");
    ClickOn(w->swDBNavigator->Button(snbPost));
    EXPECT_EQ(One("select remaincost from qxslahed where slanumber = 14").toDouble(), 300.0);
    EXPECT_EQ(One("select client from qxslahed where slanumber = 14").toString().trimmed(), "ACME");
}

TEST_P(SlaWindow, LinesAddedAndEditedThroughTheirDialogs) {
    ui::ScriptedAnswerer answers;
    // Auditing is switched on for the three line activities so each writes its syslog line. PC01
    // and PC03 belong to ACME; PC04 has no client.
    Exec("update qxsysact set recaudit = 'T' where id in ('SLCTAD', 'SLRSAD', 'SLRSED')");
    Exec("insert into qxrestyp (code, rtypedesc) values ('PRN', 'Printers')");
    Exec(
        "insert into qxresour (code, restycode, resdesc, curcl) values ('PC01', 'PRN', 'Office', "
        "'ACME')");
    Exec(
        "insert into qxresour (code, restycode, resdesc, curcl) values ('PC03', 'PRN', 'Lobby', "
        "'ACME')");
    Exec("insert into qxresour (code, restycode, resdesc) values ('PC04', 'PRN', 'Spare')");
    TSSLA* w = Open();
    ASSERT_NE(w, nullptr);
    // Counts the dialogs shown across the three watches; the lock's table and key are kept for
    // after the dialog.
    int shown = 0;
    QString lockedTable, lockedKey;
    {
        w->OvcNotebook1->setCurrentIndex(1);
        // Each watch lives inside its own block, so its handler applies only to the click made
        // there.
        auto watch = WhenModalShows<TSSLAIssueType>(
            [](TSSLAIssueType* d) {
                d->MajCode->SetCode("SOFTWARE");
                d->MinCode->SetCode("EMAILCLNT");
                QLineEdit* cost = d->findChild<QLineEdit*>("EdCost");
                TypeText(cost, "40");
                SaveScreenshot(d, "sla_issue_type");
                ClickOn(d->btAdd);
            },
            &shown);
        ClickOn(w->swdbnavCallTypes->Button(snbInsert));
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(One("select count(*) from qxsladpt where slanumber = 5 and majcode = 'SOFTWARE' "
                  "and mincode = 'EMAILCLNT' and slalineno = 2")
                  .toInt(),
              1);
    // The 40 problem type is added to the recalculated 175, giving 215.
    EXPECT_EQ(One("select cost from qxslahed where slanumber = 5").toDouble(), 215.0);
    // The event text is matched exactly as written.
    EXPECT_EQ(One("select count(*) from qxsyslog where lgevent = "
                  "'Call type major/minor codeSOFTWARE/EMAILCLNT added to SLA 5'")
                  .toInt(),
              1);
    {
        w->OvcNotebook1->setCurrentIndex(0);
        auto watch = WhenModalShows<TSSLAResources>(
            [](TSSLAResources* d) {
                // PC01 is covered already, PC04 is nobody's.
                EXPECT_EQ(d->ResourcesGrid->RowCount(), 1);
                d->CBResFilter->setCurrentIndex(1);
                EXPECT_EQ(d->ResourcesGrid->RowCount(), 2);
                d->CBResFilter->setCurrentIndex(0);
                SaveScreenshot(d, "sla_resources");
                ClickOn(d->btAdd);
            },
            &shown);
        ClickOn(w->swdbnavigator1->Button(snbInsert));
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(One("select slalineno from qxsladrs where rescode = 'PC03'").toInt(), 3);
    EXPECT_EQ(One("select count(*) from qxsyslog where lgevent = "
                  "'Resource code PC03 added to SLA 5'")
                  .toInt(),
              1);
    {
        ASSERT_EQ(w->dxDBGrid1->CellText(0, 1), "PC01");
        // Clicking PC01's cell makes it the current line, so the edit opens that line.
        ClickOn(w->dxDBGrid1->viewport(),
                w->dxDBGrid1->visualRect(w->dxDBGrid1->model()->index(0, 1)).center());
        // The line is locked while its dialog is up.
        auto watch = WhenModalShows<TSSLALineEdit>(
            [&](TSSLALineEdit* d) {
                EXPECT_EQ(d->EdItem->text(), "Office");
                // Only active locks on the resource-line table count, whatever the case of the
                // stored table name.
                const QString held =
                    "from qxlocks where upper(curobjid) = 'QXSLADRS' and "
                    "lockactive = 'T'";
                EXPECT_EQ(One("select count(*) " + held).toInt(), 1);
                lockedTable = One("select curobjid " + held).toString().trimmed();
                lockedKey = One("select curobjkey " + held).toString().trimmed();
                EXPECT_EQ(RecordLockHolder(s_.Db(), lockedTable, lockedKey), "ADMIN");
                TypeText(d->EdComments, "Gold");
                ClickOn(d->btAdd);
            },
            &shown);
        ClickOn(w->swdbnavigator1->Button(snbEdit));
    }
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(One("select comments from qxsladrs where rescode = 'PC01'").toString(), "Gold");
    EXPECT_EQ(One("select count(*) from qxsyslog where lgevent = "
                  "'SLA Number 5 Item Office edited'")
                  .toInt(),
              1);
    // Saving the dialog releases the lock.
    EXPECT_EQ(RecordLockHolder(s_.Db(), lockedTable, lockedKey), "");
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();

    // A line someone is already changing is not opened for editing.
    ASSERT_FALSE(lockedKey.isEmpty());
    // Even a lock held under the same user name blocks the edit: no dialog shows (shown stays 3),
    // one message names the holder and the line is not put into edit.
    LockRecord(s_.Db(), "ADMIN", lockedTable, lockedKey);
    {
        auto watch = WhenModalShows<TSSLALineEdit>([](TSSLALineEdit* d) { d->reject(); }, &shown);
        ClickOn(w->swdbnavigator1->Button(snbEdit));
    }
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(answers.Texts(),
              QStringList{"User ADMIN is currently updating this record - you cannot edit it at "
                          "this time"});
    EXPECT_FALSE(w->swdbnavigator1->DataSource()->Editing());
    UnlockRecord(s_.Db(), "ADMIN", lockedTable, lockedKey);
}

// An SLA goes with its covered lines and its links; the other SLA's stay.
// Once the last one is gone the line grids are empty.
TEST_P(SlaWindow, DeletingAnSlaTakesItsLinesAlong) {
    // Lines for SLA 6 show that deleting SLA 5 leaves other SLAs' lines alone.
    Exec("insert into qxsladrs (slanumber, slalineno, rescode, cost) values (6, 1, 'PC09', 5)");
    Exec("insert into qxslafil (slanumber, fileno, slafile) values (6, 1, '/bin/false')");
    Exec("update qxcalls set covintsla = 0 where callnumber = 77");  // no call names SLA 5
    ui::ScriptedAnswerer answers;
    TSSLA* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->EdSlaNumber->text(), "5");
    // The delete's confirmation is answered by the answerer; the count at the end checks that only
    // the two confirmations were asked.
    ClickOn(w->swDBNavigator->Button(snbDelete));
    EXPECT_EQ(One("select count(*) from qxslahed where slanumber = 5").toInt(), 0);
    for (const char* table : {"qxsladrs", "qxsladpt", "qxslafil"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(
            One(QStringLiteral("select count(*) from %1 where slanumber = 5").arg(table)).toInt(),
            0);
    }
    EXPECT_EQ(One("select count(*) from qxsladrs where slanumber = 6").toInt(), 1);
    EXPECT_EQ(One("select count(*) from qxslafil where slanumber = 6").toInt(), 1);
    EXPECT_EQ(w->EdSlaNumber->text(), "6");

    // Deleting SLA 6 too leaves no header, lines or links, and the grids are empty.
    ClickOn(w->swDBNavigator->Button(snbDelete));
    EXPECT_EQ(One("select count(*) from qxslahed").toInt(), 0);
    EXPECT_EQ(One("select count(*) from qxsladrs").toInt(), 0);
    EXPECT_EQ(One("select count(*) from qxslafil").toInt(), 0);
    EXPECT_EQ(w->dxDBGrid1->RowCount(), 0);
    EXPECT_EQ(w->dxDBGrid2->RowCount(), 0);
    // Only the two confirmations were asked.
    EXPECT_EQ(answers.Texts().size(), 2) << answers.Texts().join("|").toStdString();
}

// An SLA that a call names as its internal or external SLA is not deleted:
// the call would name a missing SLA.
TEST_P(SlaWindow, AnSlaAppliedToACallIsNotDeleted) {
    // Call 78 names SLA 6 as its external SLA, so both columns are checked.
    ExecWith(s_.Db(),
             "insert into qxcalls (callnumber, stat, covintsla, covextsla, probdesc, dateopen) "
             "values (78, 'C', 0, 6, 'Broken', :opened)",
             {{"opened", QDateTime(QDate(2004, 3, 6), QTime(10, 0))}});
    ui::ScriptedAnswerer answers;
    TSSLA* w = Open();
    ASSERT_NE(w, nullptr);
    for (int sla : {5, 6}) {  // internal on call 77, external on call 78
        SCOPED_TRACE(sla);
        answers.Clear();
        // Moves the window to the SLA before each delete.
        w->LocateSla(sla);
        ASSERT_EQ(w->EdSlaNumber->text(), QString::number(sla));
        ClickOn(w->swDBNavigator->Button(snbDelete));
        EXPECT_EQ(answers.Texts(),
                  QStringList{"This record is cross referenced in table(s) Calls - cannot delete"});
        EXPECT_EQ(answers.Count(ui::Kind::Error), 1);
        EXPECT_EQ(One(QStringLiteral("select count(*) from qxslahed where slanumber = %1").arg(sla))
                      .toInt(),
                  1);
        EXPECT_EQ(w->EdSlaNumber->text(), QString::number(sla));
    }
    // The refused delete left SLA 5's two resource lines and one problem type in place.
    EXPECT_EQ(One("select count(*) from qxsladrs where slanumber = 5").toInt(), 2);
    EXPECT_EQ(One("select count(*) from qxsladpt where slanumber = 5").toInt(), 1);
}

// A double click on a call of the SLA's history opens that call.
TEST_P(SlaWindow, ACallInTheHistoryOpensOnDoubleClick) {
    ui::ScriptedAnswerer answers;
    TSSLA* w = Open();
    ASSERT_NE(w, nullptr);
    w->OvcNotebook1->setCurrentIndex(3);
    ASSERT_EQ(w->dxDBGrid3->RowCount(), 1);
    TDataGrid* g = w->dxDBGrid3;
    DoubleClickOn(g->viewport(), g->visualRect(g->model()->index(0, 0)).center());
    QCoreApplication::processEvents();
    TCallEntry* call = nullptr;
    // The last call window in the list is kept, which is the one just opened.
    for (QMdiSubWindow* sub : w_->MdiArea()->subWindowList())
        if (auto* c = qobject_cast<TCallEntry*>(sub->widget())) call = c;
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->LedCallNo->intValue(), 77);
}

// Test names carry the backend name.
INSTANTIATE_TEST_SUITE_P(Kinds, SlaWindow, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
