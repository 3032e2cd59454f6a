/*
 * Drives the data upsize window through its widgets as a user would. A fixture logs an
 * administrator into a SQLite test data area and opens the window the way the menu does. Every
 * message box is captured by a scripted answerer, and every progress line by a recording progress
 * sink. The new-database test walks the validation messages in the order the clicks raise them,
 * then checks the created target's password digest and control numbers. The move test toggles the
 * copy flags, refuses the logged-in database, and asks before replacing target tables.
 */
#include "admin/upsize/widgets/dataupsize.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "admin/upsize/widgets/upsizelauncher.h"
#include "framework/app/clock.h"
#include "framework/login/logincontext.h"
#include "framework/login/passworddigest.h"
#include "framework/sql/sqldialect.h"
#include "platform/ui/messages.h"
#include "tests/admin/upsize_fixture.h"
#include "tests/admin/upsizewindow.h"
#include "tests/support/screenshot.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

namespace {

// The logged-in data area and the window opened on it as the menu does.
class UpsizeWindow {
public:
    // The login context is built from the connection and clock, so it is declared last and
    // destroyed first, while both still exist.
    UpsizeWindow() : area_(Backend::Sqlite) {
        TestApplication();
        db_ = area_.Connect();
        context_ = std::make_unique<TLoginContext>(*db_, TSqlDialect::ForKind("F"), clock_);
        context_->UserCode = "ADMIN";
        context_->IsAdmin = true;
    }
    // The window goes to whatever ShownUpsizeWindow reports, which may be null. newDatabase picks
    // the create mode (TabSheet2, create title) or the move mode (TabSheet1, upsizer title).
    Tdataupsize* Open(bool newDatabase) {
        ShowDataUpsize(nullptr, *context_, QStringLiteral("Main"), progress, newDatabase);
        return ShownUpsizeWindow();
    }
    THdbc& Db() { return *db_; }
    TestDataArea& Area() { return area_; }
    // Public so tests can read lines, returnTo and Errors() after a run.
    RecordingProgress progress;

private:
    TestDataArea area_;
    std::unique_ptr<THdbc> db_;
    TClock clock_;
    std::unique_ptr<TLoginContext> context_;
};

TEST(DataUpsizeWindow, NewDatabaseRunMessagesInOrder) {
    UpsizeWindow fx;
    TargetDatabase target(Backend::Sqlite);
    ui::ScriptedAnswerer answers;
    Tdataupsize* w = fx.Open(true);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isModal());
    EXPECT_EQ(w->windowTitle(), "Create New Quenrix! Database");
    EXPECT_EQ(w->PageControl1->currentWidget(), w->TabSheet2);
    EXPECT_EQ(w->cbTO->currentIndex(), -1);  // nothing chosen yet
    EXPECT_EQ(w->cbSQLFlavor->currentIndex(), -1);
    EXPECT_EQ(w->cbSQLFlavor->count(), 3);
    // All five starting-number edits open holding "1".
    for (QLineEdit* e : {w->MaskEdit1, w->MaskEdit2, w->MaskEdit3, w->MaskEdit4, w->MaskEdit5})
        EXPECT_EQ(e->text(), "1");
    EXPECT_EQ(w->EditPassword->maxLength(), 32);
    EXPECT_EQ(w->EditPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->Memo1->toPlainText().split('\n').size(), 7);
    EXPECT_TRUE(
        w->Memo1->toPlainText().startsWith("* Note : Once your new Quenrix! database is created"));
    SaveScreenshot(w, "dataupsize_new_database");

    QStringList expected;
    // Each failing click appends its message to expected. The whole list is compared once, after
    // every check has been reached in turn.
    ClickOn(w->Button1);
    expected << "No ODBC DataSource selected";
    ChooseWithKeys(w->cbTO, target.Dsn());
    EXPECT_EQ(w->cbSQLFlavor->currentText(), "SQLite (desktop)");  // from the driver
    // Clearing the flavor the driver filled in lets the flavor check be reached.
    w->cbSQLFlavor->setCurrentIndex(-1);  // as for a driver it does not know
    ClickOn(w->Button1);
    expected << "No SQL Flavor selected";
    ChooseWithKeys(w->cbSQLFlavor, "SQLite (desktop)");
    // Different texts ("a", "b") hit the mismatch check; two empty texts then hit the blank check.
    ClearAndType(w->EditPassword, "a");
    ClearAndType(w->EditPassword2, "b");
    ClickOn(w->Button1);
    expected << "Admin passwords do not match";
    ClearAndType(w->EditPassword, "");
    ClearAndType(w->EditPassword2, "");
    ClickOn(w->Button1);
    expected << "Admin password cannot be left blank";
    ClearAndType(w->EditPassword, "n3w pw");
    ClearAndType(w->EditPassword2, "n3w pw");
    const QStringList names{"Call", "CM Project", "SLA", "Purchase Request", "Purchase Order"};
    QLineEdit* edits[] = {w->MaskEdit1, w->MaskEdit2, w->MaskEdit3, w->MaskEdit4, w->MaskEdit5};
    // Per edit: empty gives the "zero or left blank" message, "0" gives the "zero" message, and
    // eleven typed digits are cut to ten by the edit itself. Call is then left at 1 and the others
    // at 5.
    for (int i = 0; i < 5; ++i) {
        ClearAndType(edits[i], "");
        ClickOn(w->Button1);
        expected << QStringLiteral("Starting %1 Number cannot be zero or left blank").arg(names[i]);
        ClearAndType(edits[i], "0");
        ClickOn(w->Button1);
        expected << QStringLiteral("Starting %1 Number cannot be zero").arg(names[i]);
        ClearAndType(edits[i], "12345678901");  // ten digits at most
        EXPECT_EQ(edits[i]->text(), "1234567890");
        ClearAndType(edits[i], i == 0 ? "1" : "5");
    }
    EXPECT_EQ(answers.Texts(), expected);
    // No failing click started a run.
    EXPECT_TRUE(fx.progress.lines.isEmpty());  // nothing ran

    // With every field valid, no new message appears. The window hides and hands itself to the
    // progress sink as the window to return to.
    ClickOn(w->Button1);
    EXPECT_EQ(answers.Texts(), expected);
    EXPECT_TRUE(w->isHidden());  // the progress window's OK shows it again
    EXPECT_EQ(fx.progress.returnTo, w);
    EXPECT_EQ(fx.progress.lines.first(), "return");
    EXPECT_EQ(fx.progress.Errors(), QStringList{"0 tables were not copied"});
    auto db = target.Connect();
    EXPECT_EQ(SelectValue(*db, "select password from qxusers").toString(),
              PasswordDigest("n3w pw"));
    // The Call start of 1 is stored as f_callno 1. The CM Project start of 5 is expected as l_cmno
    // 4, one below it.
    EXPECT_EQ(SelectValue(*db, "select f_callno from qxcontrl").toLongLong(), 1);
    EXPECT_EQ(SelectValue(*db, "select l_cmno from qxcontrl").toLongLong(), 4);

    // Button4 closes the window for deferred deletion. Flushing DeferredDelete events makes that
    // happen now, so the QPointer turns null.
    QPointer<Tdataupsize> open(w);
    w->show();
    ClickOn(w->Button4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());
}

TEST(DataUpsizeWindow, MoveAsksBeforeDroppingAndRefusesTheLoggedInDatabase) {
    UpsizeWindow fx;
    // A second data source name on the fixture's own data area, used below to test the refusal.
    TestInstallation same(fx.Area(), "QxSame");
    TargetDatabase target(Backend::Sqlite, true);
    auto targetDb = target.Connect();
    // The original row count is kept. The target table is then cut down and a KEEP row seeded, so
    // the final counts show whether the table was replaced.
    const qint64 ways = CountRows(*targetDb, "qxctvia");
    ExecWith(*targetDb, "delete from qxctvia where code <> :none", {{"none", ""}});
    SeedRow(*targetDb, "qxctvia", {{"code", "KEEP"}});

    ui::ScriptedAnswerer answers;
    Tdataupsize* w = fx.Open(false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Quenrix! Database Upsizer");
    EXPECT_EQ(w->PageControl1->currentWidget(), w->TabSheet1);
    ASSERT_EQ(w->RxDBGrid1->columnCount(), 3);
    EXPECT_EQ(w->RxDBGrid1->horizontalHeaderItem(0)->text(), "Table");
    EXPECT_EQ(w->RxDBGrid1->horizontalHeaderItem(1)->text(), "Description");
    EXPECT_EQ(w->RxDBGrid1->horizontalHeaderItem(2)->text(), "Copy");
    EXPECT_EQ(w->RxDBGrid1->item(0, 0)->text(), "QXACTION");

    // Button3 marks every dictionary table 'Y' and Button2 marks every one 'N', both written
    // straight to qxddtabl. The per-row combo then marks QXCTVIA alone.
    ClickOn(w->Button3);
    EXPECT_EQ(SelectValue(fx.Db(), "select count(*) from qxddtabl where uppop <> 'Y'").toInt(), 0);
    ClickOn(w->Button2);
    EXPECT_EQ(SelectValue(fx.Db(), "select count(*) from qxddtabl where uppop <> 'N'").toInt(), 0);
    auto* flag = w->findChild<QComboBox*>("uppop_QXCTVIA");
    ASSERT_NE(flag, nullptr);
    ChooseWithKeys(flag, "Y");
    EXPECT_EQ(
        SelectValue(fx.Db(), "select code from qxddtabl where uppop = 'Y'").toString().trimmed(),
        "QXCTVIA");
    SaveScreenshot(w, "dataupsize_move");

    // The logged-in database under another data source name.
    ChooseWithKeys(w->cbTO, same.Dsn());
    ClickOn(w->Button1);
    EXPECT_EQ(answers.Texts(),
              QStringList{"The target database is the database you are logged in to"});
    EXPECT_TRUE(w->isHidden());
    w->show();

    ChooseWithKeys(w->cbTO, target.Dsn());
    // A queued "no" for the drop question leaves the target untouched, still holding only the
    // seeded row.
    answers.Answer(false);
    ClickOn(w->Button1);
    const QString question =
        "The target database already holds 1 Quenrix! tables. Every target table marked for "
        "the move is replaced with the rows of the database you are logged in to, users and "
        "settings included. Drop them and their rows?";
    EXPECT_EQ(answers.Texts().last(), question);
    EXPECT_EQ(CountRows(*targetDb, "qxctvia"), 1);  // declined: as it was
    w->show();

    // After "yes", the target table holds the source's rows, as many as it held before the
    // seeding.
    answers.Answer(true);
    ClickOn(w->Button1);
    EXPECT_EQ(answers.Texts().last(), question);
    EXPECT_EQ(fx.progress.Errors().last(), "0 tables were not copied");
    EXPECT_EQ(CountRows(*targetDb, "qxctvia"), CountRows(fx.Db(), "qxctvia"));
    EXPECT_EQ(CountRows(*targetDb, "qxctvia"), ways);
    w->close();
}

}  // namespace
