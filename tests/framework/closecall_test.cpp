/*
 * Tests closing call 1000 through ShowCloseCallDialog and the TCloseCall dialog, on both SQLite
 * and PostgreSQL. The fixture builds a data area holding the call, its client and contact, an
 * e-mail system and an SLA. Each test then either closes silently or drives the modal dialog
 * through WhenModalShows, and reads the outcome back with plain SQL. The tests cover what a close
 * writes: call status and resolution, a CLOSE action, SLA remaining counts and cost, a queued
 * e-mail and knowledge base entries. They also cover the dialog's validation and layout, and check
 * that a refused, cancelled or failed close writes nothing.
 */
#include "framework/calls/widgets/closecall.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <functional>

#include "framework/calls/widgets/closecalldialog.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/dataarea.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"

namespace {

// Makes sure the shared QApplication exists before any widget is built.
QApplication& App() { return TestApplication(); }

// Counts every time a Close Call dialog is shown.
class ShowCounter : public QObject {
public:
    // A filter on the application sees events for every object, so each show of any TCloseCall is
    // counted, including modal ones the test never gets a pointer to.
    ShowCounter() { App().installEventFilter(this); }
    ~ShowCounter() override { App().removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets the Show event go on to the dialog unchanged.
        if (event->type() == QEvent::Show && qobject_cast<TCloseCall*>(watched)) ++shown;
        return false;
    }
};

// Whether `control` is the dialog's focus: the widget that has the keyboard
// while the dialog is the active window (or will have it once it is).
bool HasFocus(QWidget* dialog, QWidget* control) {
    // focusWidget is the child that last received focus, which holds even when the test's window
    // is never activated, so focus checks do not depend on the window manager.
    QWidget* focus = dialog->focusWidget();
    // The ancestor check covers composite controls such as date edits, whose inner line edit is
    // what takes focus.
    return focus && (focus == control || control->isAncestorOf(focus));
}

// Has seconds on purpose: a close stores only hours and minutes, so 14:35:27 is expected back as
// 14:35.
const QDateTime kClosed(QDate(2026, 3, 6), QTime(14, 35, 27));

// A data area with one open call 1000 of client ACME, contact BOB, under
// internal SLA 5, with an opening action and two costed ones (30 and 20).
class CloseCall : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // Called first so the application exists before the data area and any widget.
        App();
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        // cls_email 'A' queues the closure message on every close; the cases further down switch
        // it to 'O', 'N' or NULL.
        Exec(
            "insert into qx_email (code, sysdesc, cls_email, cls_text) values "
            "('SMTP1', 'Office mail', 'A', 'Your call has been closed.')");
        SeedClient(*db_, "ACME", "Acme")
            .Contact("BOB",
                     {{"surname", "Smith"}, {"email_sys", "SMTP1"}, {"email", "bob@example.test"}});
        // Worked numbers for a close: remincindt goes from 10 to 9, and remaincost goes from 1000
        // to 1000 − 0 − 30 − 20 = 950; incidents stays at 10.
        SeedSla(*db_, 5,
                {{"incidents", 10}, {"remincindt", 10}, {"slacost", 1000}, {"remaincost", 1000}});
        // stat 'O' is the open status the close requires, and covintsla ties the call to SLA 5.
        Exec(
            "insert into qxcalls (callnumber, dateopen, stat, client_co, clper_co, typemajr, "
            "typeminr, "
            "probdesc, covintsla, covextsla) values (1000, {ts '2026-03-05 10::00::00'}, 'O', "
            "'ACME', "
            "'BOB', 'HARDWARE', 'PRINTER', 'Printer jams on every page', 5, 0)");
        Exec(
            "insert into qxaction (callnumber, actnumber, act_co, act_cost) values (1000, 1, "
            "'OPEN', 0)");
        Exec(
            "insert into qxaction (callnumber, actnumber, act_co, act_cost) values (1000, 2, "
            "'VISIT', 30)");
        Exec(
            "insert into qxaction (callnumber, actnumber, act_co, act_cost) values (1000, 3, "
            "'PART', 20)");
        // Both knowledge base options default to "N", so tests not about the knowledge base find
        // no entries added.
        SetKnowledgeBaseOptions("N", "N");
    }
    void Exec(const QString& sql) { db_->ExecSQL(sql); }
    QVariant One(const QString& sql) { return SelectValue(*db_, sql); }
    // The default condition matches every row.
    int Count(const QString& table, const QString& where = "1 = 1") {
        return One(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }
    void SetKnowledgeBaseOptions(const QString& problem, const QString& resolution) {
        THstmt s(*db_);
        s.SetSQL("update qxcontrl set calls_sprb = :p, calls_srsl = :r");
        s.ParamByName("p") = problem;
        s.ParamByName("r") = resolution;
        s.Execute();
    }
    bool CloseSilently(const QString& resolution = "Replaced the roller") {
        // false selects the silent close: no dialog, and errors come back as exceptions.
        return ShowCloseCallDialog(false, "ADMIN", resolution, 1000, kClosed, *db_, area_->Kind());
    }
    bool CloseInteractively(std::function<void(TCloseCall*)> step) {
        // The watch lives until ShowCloseCallDialog returns; the step runs once the modal dialog
        // is shown, after a screenshot is taken of it.
        auto watch = WhenModalShows<TCloseCall>([&step](TCloseCall* dialog) {
            SaveScreenshot(dialog, "close_call_dialog");
            step(dialog);
        });
        return ShowCloseCallDialog(true, "ADMIN", "Replaced the roller", 1000, kClosed, *db_,
                                   area_->Kind());
    }
    // Nothing of a close was written: the call is open, uncharged, unnotified.
    void ExpectStillOpen() {
        EXPECT_EQ(One("select stat from qxcalls where callnumber = 1000").toString(), "O");
        EXPECT_TRUE(One("select dateclose from qxcalls where callnumber = 1000").isNull());
        EXPECT_EQ(Count("qxaction", "callnumber = 1000"), 3);
        EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 10);
        EXPECT_DOUBLE_EQ(One("select remaincost from qxslahed where slanumber = 5").toDouble(),
                         1000);
        EXPECT_EQ(Count("qxoutmes"), 0);
    }
    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
};

TEST_P(CloseCall, SilentCloseWritesEverythingOnceAndNeverTwice) {
    ShowCounter shows;
    ui::ScriptedAnswerer answers;
    // A silent close returns true without showing the dialog or any message.
    EXPECT_TRUE(CloseSilently());
    EXPECT_EQ(shows.shown, 0);
    EXPECT_EQ(answers.Count(), 0);

    EXPECT_EQ(One("select stat from qxcalls where callnumber = 1000").toString(), "C");
    EXPECT_EQ(One("select probresl from qxcalls where callnumber = 1000").toString(),
              "Replaced the roller");
    EXPECT_EQ(One("select dateclose from qxcalls where callnumber = 1000").toDateTime(),
              QDateTime(QDate(2026, 3, 6), QTime(14, 35)));
    THstmt action(*db_);
    action.SetSQL(
        "select actnumber, act_co, person_co, assigned, act_coment, act_date, completed "
        "from qxaction where callnumber = 1000 and act_co = 'CLOSE'");
    action.Execute();
    ASSERT_TRUE(action.Fetch());
    // The close action takes the next action number after the three seeded ones.
    EXPECT_EQ(action.Column(0).toInt(), 4);
    EXPECT_EQ(action.Column(2).toString(), "ADMIN");
    EXPECT_EQ(action.Column(3).toString(), "ADMIN");
    EXPECT_EQ(action.Column(4).toString(), "Call Closed");
    EXPECT_TRUE(action.Column(5).toDateTime().isValid());
    // Exactly one CLOSE action exists.
    EXPECT_FALSE(action.Fetch());
    action.Close();

    EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 9);
    EXPECT_DOUBLE_EQ(One("select remaincost from qxslahed where slanumber = 5").toDouble(), 950);
    EXPECT_EQ(One("select incidents from qxslahed where slanumber = 5").toInt(), 10);

    THstmt message(*db_);
    message.SetSQL(
        "select mesuser, clicon, esubject, outmess, method, email_sys, email_adr, datesent from "
        "qxoutmes");
    message.Execute();
    ASSERT_TRUE(message.Fetch());
    EXPECT_EQ(message.Column(0).toString(), "");
    EXPECT_EQ(message.Column(1).toString(), "BOB");
    EXPECT_EQ(message.Column(2).toString(), "Call Closure Notification");
    EXPECT_EQ(message.Column(3).toString(), "Your call has been closed.");
    EXPECT_EQ(message.Column(4).toString(), "E");
    EXPECT_EQ(message.Column(5).toString(), "SMTP1");
    EXPECT_EQ(message.Column(6).toString(), "bob@example.test");
    // A null send date leaves the message queued and not yet sent.
    EXPECT_TRUE(message.Column(7).isNull());
    EXPECT_FALSE(message.Fetch());
    message.Close();
    // With both knowledge base options at "N", nothing is added to problems, resolutions or links.
    EXPECT_EQ(Count("qxstdprb") + Count("qxrslhed") + Count("qxprlink"), 0);

    // A second close, silent or in the dialog, is refused and charges nothing.
    try {
        // A silent close of a call that is no longer open throws ECloseCall instead of returning
        // false.
        CloseSilently("Another resolution");
        ADD_FAILURE() << "a closed call was closed again";
    } catch (const ECloseCall& e) {
        EXPECT_EQ(e.Message(), "Call 1000 is not open - it may already have been closed");
    }
    // In the dialog the same refusal is shown as a message, the dialog stays open, and only Cancel
    // ends it, with a false result.
    EXPECT_FALSE(CloseInteractively([](TCloseCall* dialog) {
        dialog->btCloseCall->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->btCancel->click();
    }));
    // Only the dialog's refusal reaches the answerer; the silent one went out as an exception.
    EXPECT_EQ(answers.Texts(),
              QStringList{"Call 1000 is not open - it may already have been closed"});
    EXPECT_EQ(One("select probresl from qxcalls where callnumber = 1000").toString(),
              "Replaced the roller");
    // Neither refusal adds an action, charges the SLA again or queues a second message.
    EXPECT_EQ(Count("qxaction", "callnumber = 1000"), 4);
    EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 9);
    EXPECT_DOUBLE_EQ(One("select remaincost from qxslahed where slanumber = 5").toDouble(), 950);
    EXPECT_EQ(Count("qxoutmes"), 1);

    try {
        // An unknown call number is refused with its own message.
        ShowCloseCallDialog(false, "ADMIN", "x", 4242, kClosed, *db_, area_->Kind());
        ADD_FAILURE() << "a missing call was closed";
    } catch (const ECloseCall& e) {
        EXPECT_EQ(e.Message(), "Call 4242 does not exist");
    }
}

TEST_P(CloseCall, ClosureMessageFollowsTheContactsEmailSystem) {
    struct Case {
        const char* name;
        const char* update;  // run before the close
        // Ticking the box matters only under option "O"; the other cases leave it unticked.
        bool tickEmail;      // CBEmail, for option "O"
        const char* option;  // after SetOptions
        bool labelShown;
        bool boxShown;
        bool queued;
    } cases[] = {
        {"always", "", false, "A", true, false, true},
        {"operator ticks", "update qx_email set cls_email = 'O'", true, "O", true, true, true},
        {"operator leaves it", "update qx_email set cls_email = 'O'", false, "O", true, true,
         false},
        {"never", "update qx_email set cls_email = 'N'", false, "N", false, false, false},
        {"no option", "update qx_email set cls_email = NULL", false, "N", false, false, false},
        {"no address", "update qxclicon set email = ''", false, "N", false, false, false},
        {"padded codes", "update qxclicon set email_sys = 'SMTP1  '", false, "A", true, false,
         true},
        {"contact of another client", "update qxclicon set cl_code = 'OTHER'", false, "N", false,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the data area so each case starts from an open call with nothing queued.
        SetUp();
        if (*c.update) Exec(c.update);
        TCloseCall dialog(*db_);
        dialog.CallNumber = 1000;
        dialog.UserCode = "ADMIN";
        dialog.SetCloseDateTime(kClosed);
        dialog.SetResolution("Fixed");
        // SetOptions reads the contact's e-mail system and sets the visibility of the label,
        // message and box checked below.
        dialog.SetOptions();
        EXPECT_EQ(dialog.EmailOption(), c.option);
        EXPECT_EQ(!dialog.lbEmailMessage->isHidden(), c.labelShown);
        EXPECT_EQ(!dialog.memEmailMess->isHidden(), c.labelShown);
        EXPECT_EQ(!dialog.CBEmail->isHidden(), c.boxShown);
        if (c.labelShown) {
            EXPECT_EQ(dialog.memEmailMess->toPlainText(), "Your call has been closed.");
        }
        dialog.CBEmail->setChecked(c.tickEmail);
        // Calls the slot directly, without a modal loop; a successful close leaves the result
        // Accepted.
        dialog.btCloseCallClick();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(One("select stat from qxcalls where callnumber = 1000").toString(), "C");
        EXPECT_EQ(Count("qxoutmes"), c.queued ? 1 : 0);
    }
}

TEST_P(CloseCall, SilentKnowledgeBaseOptions) {
    struct Case {
        const char* problem;
        const char* resolution;
        int problems, resolutions, links;
    } cases[] = {
        {"A", "A", 1, 1, 1}, {"A", "N", 1, 0, 0}, {"N", "A", 0, 1, 0},
        {"P", "P", 0, 0, 0}, {"P", "A", 0, 1, 0}, {"X", "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.problem) + "/" + c.resolution);
        SetUp();
        // The existing problem is excluded from the counts, so only entries from the close are
        // counted.
        Exec("insert into qxstdprb (code, probdesc) values ('OLD', 'An older problem')");
        SetKnowledgeBaseOptions(c.problem, c.resolution);
        EXPECT_TRUE(CloseSilently("Cleaned the rollers"));
        EXPECT_EQ(Count("qxstdprb", "code <> 'OLD'"), c.problems);
        EXPECT_EQ(Count("qxrslhed"), c.resolutions);
        EXPECT_EQ(Count("qxprlink"), c.links);
        if (c.problems) {
            THstmt s(*db_);
            s.SetSQL("select code, probdesc, majcode, mincode from qxstdprb where code <> 'OLD'");
            s.Execute();
            ASSERT_TRUE(s.Fetch());
            bool digits = false;
            const qlonglong code = s.Column(0).toString().toLongLong(&digits);
            // A generated problem code must be all digits and lie between 0 and 99999998.
            EXPECT_TRUE(digits && code >= 0 && code <= 99999998)
                << s.Column(0).toString().toStdString();
            EXPECT_EQ(s.Column(1).toString(), "Printer jams on every page");
            EXPECT_EQ(s.Column(2).toString(), "HARDWARE");
            EXPECT_EQ(s.Column(3).toString(), "PRINTER");
        }
        if (c.resolutions) {
            EXPECT_EQ(One("select resldesc from qxrslhed").toString(), "Cleaned the rollers");
        }
        if (c.links) {
            EXPECT_EQ(One("select confidence from qxprlink").toInt(), 100);
            EXPECT_EQ(Count("qxprlink",
                            "pcode in (select code from qxstdprb) and rcode in (select code from "
                            "qxrslhed)"),
                      1);
        }
    }
}

TEST_P(CloseCall, InteractiveCloseChecksItsInputAndAddsWhatTheUserChose) {
    Exec("insert into qxstdprb (code, probdesc) values ('JAM', 'Paper jams')");
    // "P" for both shows both prompt boxes; the existing JAM code is there to be rejected as a
    // duplicate.
    SetKnowledgeBaseOptions("P", "P");
    ui::ScriptedAnswerer answers;
    const bool closed = CloseInteractively([&](TCloseCall* dialog) {
        EXPECT_EQ(dialog->objectName(), "CloseCall");
        EXPECT_EQ(dialog->windowTitle(), "Close Call");
        EXPECT_EQ(dialog->EditDateClose->date(), kClosed.date());
        EXPECT_EQ(dialog->EditTimeClose->time(), QTime(14, 35));
        EXPECT_EQ(dialog->Memo2->toPlainText(), "Replaced the roller");
        EXPECT_EQ(dialog->MemoProblemDescription->toPlainText(), "Printer jams on every page");
        EXPECT_TRUE(dialog->GroupBox1->isVisible());
        EXPECT_TRUE(dialog->GroupBox2->isVisible());
        EXPECT_TRUE(dialog->cbKBAddProb->isChecked());
        // Memo columns take any length; the codes take what their column takes.
        EXPECT_EQ(dialog->Edit1->maxLength(), 10);
        EXPECT_EQ(dialog->Edit2->maxLength(), 10);
        // Memo2 mirrors the resolution text at any length, here 20000 characters.
        dialog->EditResolution->setPlainText(QString(20000, 'r'));
        EXPECT_EQ(dialog->Memo2->toPlainText().size(), 20000);
        // The resolution is where the user starts typing; each refusal
        // takes the user to the box to correct.
        EXPECT_TRUE(HasFocus(dialog, dialog->EditResolution));

        // The minimum date shows as a blank date, which the close treats as no date at all.
        dialog->EditDateClose->setDate(dialog->EditDateClose->minimumDate());
        EXPECT_EQ(dialog->EditDateClose->text(), "  /  /  ");
        dialog->btCloseCall->click();
        EXPECT_TRUE(HasFocus(dialog, dialog->EditDateClose));
        dialog->EditDateClose->setDate(QDate(2026, 3, 7));
        dialog->EditTimeClose->setTime(QTime(9, 15));
        dialog->EditResolution->setPlainText("   ");
        // Focus is moved away first, so the check below shows that the refusal itself puts focus
        // back on the resolution.
        dialog->Edit2->setFocus();
        dialog->btCloseCall->click();
        EXPECT_TRUE(HasFocus(dialog, dialog->EditResolution));
        dialog->EditResolution->setPlainText("Cleaned the rollers");
        EXPECT_EQ(dialog->Memo2->toPlainText(), "Cleaned the rollers");
        dialog->btCloseCall->click();  // no problem code
        EXPECT_TRUE(HasFocus(dialog, dialog->Edit1));
        // The padded code is trimmed and matches the existing JAM, so it is refused as a
        // duplicate.
        dialog->Edit1->setText(" JAM ");
        dialog->Edit2->setFocus();
        dialog->btCloseCall->click();  // an existing problem code
        EXPECT_TRUE(HasFocus(dialog, dialog->Edit1));
        dialog->Edit1->setText("ROLLER");
        dialog->btCloseCall->click();  // no resolution code
        EXPECT_TRUE(HasFocus(dialog, dialog->Edit2));
        EXPECT_TRUE(dialog->isVisible());
        // After five refusals the dialog is still open and no close has been written.
        EXPECT_EQ(Count("qxaction", "act_co = 'CLOSE'"), 0);

        dialog->Edit2->setText("CLEAN");
        // The edited texts, not the mirrored ones, become the new entries' descriptions, while the
        // resolution box's text goes to the call.
        dialog->Memo2->setPlainText("Clean the rollers with alcohol");
        dialog->MemoProblemDescription->setPlainText("Paper jams at the rollers");
        dialog->btCloseCall->click();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(answers.Texts(),
              (QStringList{"Call Resolution Date cannot be left blank",
                           "Call Resolution cannot be left blank",
                           "Standard Problem Code cannot be left blank",
                           "Standard Problem Code already exists - please enter a unique code",
                           "Standard Resolution Code cannot be left blank"}));
    EXPECT_EQ(answers.Count(ui::Kind::Error), 5);
    EXPECT_EQ(One("select stat from qxcalls where callnumber = 1000").toString(), "C");
    EXPECT_EQ(One("select probresl from qxcalls where callnumber = 1000").toString(),
              "Cleaned the rollers");
    EXPECT_EQ(One("select dateclose from qxcalls where callnumber = 1000").toDateTime(),
              QDateTime(QDate(2026, 3, 7), QTime(9, 15)));
    // The close action still takes number 4, after the three seeded actions.
    EXPECT_EQ(Count("qxaction", "act_co = 'CLOSE' and actnumber = 4"), 1);
    EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 9);
    EXPECT_EQ(One("select probdesc from qxstdprb where code = 'ROLLER'").toString(),
              "Paper jams at the rollers");
    EXPECT_EQ(One("select resldesc from qxrslhed where code = 'CLEAN'").toString(),
              "Clean the rollers with alcohol");
    EXPECT_EQ(Count("qxprlink", "pcode = 'ROLLER' and rcode = 'CLEAN' and confidence = 100"), 1);
    EXPECT_EQ(Count("qxoutmes"), 1);
}

TEST_P(CloseCall, InteractiveUncheckedPromptAddsNothingOfItsKind) {
    // The problem is prompted, and the resolution is added without a box.
    SetKnowledgeBaseOptions("P", "A");
    EXPECT_TRUE(CloseInteractively([](TCloseCall* dialog) {
        EXPECT_TRUE(dialog->GroupBox1->isVisible());
        EXPECT_FALSE(dialog->GroupBox2->isVisible());
        EXPECT_FALSE(dialog->cbKBAddResl->isVisible());
        // Unticking the problem box adds no problem, and so no link, while the automatic
        // resolution is still added.
        dialog->cbKBAddProb->setChecked(false);
        dialog->btCloseCall->click();
    }));
    EXPECT_EQ(Count("qxstdprb"), 0);
    EXPECT_EQ(Count("qxrslhed"), 1);
    EXPECT_EQ(Count("qxprlink"), 0);
    EXPECT_EQ(One("select stat from qxcalls where callnumber = 1000").toString(), "C");
}

TEST_P(CloseCall, LayoutFollowsTheOptions) {
    struct Case {
        const char *problem, *resolution;
        bool problemBox, resolutionBox;
    } cases[] = {{"N", "N", false, false},
                 {"A", "A", false, false},
                 {"P", "N", true, false},
                 {"N", "P", false, true},
                 {"P", "P", true, true}};
    // Set by the first case, "N/N", so the cases that show a box are compared against the dialog's
    // width with no box shown.
    int narrow = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.problem) + "/" + c.resolution);
        TCloseCall dialog(*db_);
        dialog.CallNumber = 1000;
        dialog.ProblemOption = c.problem;
        dialog.ResolutionOption = c.resolution;
        // "A" shows no box, since it adds without asking; only "P" shows one.
        dialog.SetOptions();
        // The date edit stays blank when no close date was handed over.
        EXPECT_EQ(dialog.EditDateClose->text(), "  /  /  ");  // no date handed over
        dialog.show();
        EXPECT_EQ(dialog.GroupBox1->isVisible(), c.problemBox);
        EXPECT_EQ(dialog.cbKBAddProb->isVisible(), c.problemBox);
        EXPECT_EQ(dialog.GroupBox2->isVisible(), c.resolutionBox);
        EXPECT_EQ(dialog.cbKBAddResl->isVisible(), c.resolutionBox);
        if (!c.problemBox && !c.resolutionBox) {
            narrow = dialog.width();
        } else {
            EXPECT_GT(dialog.width(), narrow);
        }
        if (c.resolutionBox && !c.problemBox) {  // moved up to where the problem's box would be
            EXPECT_LE(dialog.cbKBAddResl->mapTo(&dialog, QPoint()).y(),
                      dialog.EditResolution->mapTo(&dialog, QPoint()).y());
        }
        dialog.hide();
    }
}

TEST_P(CloseCall, CancelWritesNothing) {
    SetKnowledgeBaseOptions("A", "A");
    ui::ScriptedAnswerer answers;
    // Cancel returns false even after the resolution was edited.
    EXPECT_FALSE(CloseInteractively([](TCloseCall* dialog) {
        dialog->EditResolution->setPlainText("Changed my mind");
        dialog->btCancel->click();
    }));
    ExpectStillOpen();
    EXPECT_EQ(Count("qxstdprb") + Count("qxrslhed") + Count("qxprlink"), 0);
    EXPECT_EQ(answers.Count(), 0);
}

TEST_P(CloseCall, AFailureHalfWayWritesNothing) {
    struct Case {
        const char* name;
        const char* sabotage;
        bool postgresOnly;
    } cases[] = {
        {"queue table gone", "drop table qxoutmes", false},
        {"address too long for the queue",
         "alter table qxoutmes alter column email_adr type varchar(5)", true},
        {"link table gone", "drop table qxprlink", false},
    };
    for (const Case& c : cases) {
        // Only PostgreSQL: SQLite does not enforce varchar lengths, so the long address would
        // still fit.
        if (c.postgresOnly && GetParam() != Backend::Postgres) continue;
        SCOPED_TRACE(c.name);
        // A fresh data area for each case, because each one damages a table.
        SetUp();
        SetKnowledgeBaseOptions("A", "A");
        Exec(c.sabotage);
        EXPECT_THROW(CloseSilently(), EOdbcError);
        EXPECT_EQ(One("select stat from qxcalls where callnumber = 1000").toString(), "O");
        EXPECT_TRUE(One("select probresl from qxcalls where callnumber = 1000").isNull());
        EXPECT_EQ(Count("qxaction", "callnumber = 1000"), 3);
        EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 10);
        EXPECT_DOUBLE_EQ(One("select remaincost from qxslahed where slanumber = 5").toDouble(),
                         1000);
        EXPECT_EQ(Count("qxstdprb") + Count("qxrslhed"), 0);
        // A failed close leaves no transaction open, and the checks above show the partial work
        // was rolled back.
        EXPECT_FALSE(db_->InTransaction());
    }

    // In the dialog the failure is shown and the call can still be left open.
    ui::ScriptedAnswerer answers;
    EXPECT_FALSE(CloseInteractively([](TCloseCall* dialog) {
        dialog->btCloseCall->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->btCancel->click();
    }));
    // The dialog reports the failure as one error and stays open, so the call can still be left
    // open with Cancel.
    EXPECT_EQ(answers.Count(ui::Kind::Error), 1);
    EXPECT_EQ(One("select stat from qxcalls where callnumber = 1000").toString(), "O");
    EXPECT_EQ(Count("qxaction", "callnumber = 1000"), 3);
}

TEST_P(CloseCall, SilentCloseJoinsTheCallersTransaction) {
    {
        TTransaction caller(*db_);
        // Inside a caller's transaction the close does not commit; the transaction stays open, and
        // the close is visible only within it.
        EXPECT_TRUE(CloseSilently());
        EXPECT_TRUE(db_->InTransaction());
        EXPECT_EQ(One("select stat from qxcalls where callnumber = 1000").toString(), "C");
    }  // the caller gives up: its rollback takes the close with it
    ExpectStillOpen();
    TTransaction caller(*db_);
    // An interactive close inside an open transaction is refused with std::logic_error.
    EXPECT_THROW(ShowCloseCallDialog(true, "ADMIN", "x", 1000, kClosed, *db_, area_->Kind()),
                 std::logic_error);
}

// Names each instantiation after its backend, so test names show which database failed.
INSTANTIATE_TEST_SUITE_P(Backends, CloseCall, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
