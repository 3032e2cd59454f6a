// The e-mail agent's set-up windows in the running client: "Email Systems"
// (its save checks, option pages and the password kept out of the audit
// lines and the search) and the "Message Viewer" of the outgoing queue, on
// real data areas of each kind.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "client/agentsetup/widgets/email.h"
#include "client/agentsetup/widgets/messview.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/lookup/widgets/searchdialog.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"
#include "tests/client/agentsetup_input.h"
#include "tests/client/loggedin_client.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

namespace {

// Contains a quote and a colon; the tests check that it is stored exactly as typed and that its
// first characters appear in no audit line.
const QString kPassword = "s3cr'et:Pw";

// Fixture for the e-mail windows; it does not log in, so a test can seed rows first, and each test
// opens the window it needs.
class EmailWindows : public LoggedInClient {
protected:
    void SetUp() override {
        LoggedInClient::SetUp();
        // Users for the default open-by and assignee lookups and for the message viewer's user
        // list; one code carries an apostrophe.
        SeedUser(Db(), "JSMITH").Person("John", "Smith").Insert();
        SeedUser(Db(), "O'NEIL").Person("Pat", "O'Neil").Insert();
        SeedUser(Db(), "ZED").Person("Zed", "Last").Insert();
        // Turns on audit recording for the actions whose id starts ADAGEMES, so saving an e-mail
        // system writes lines to qxsyslog.
        Db().ExecSQL("update qxsysact set recaudit = 'T' where id like 'ADAGEMES%'");
    }
    // Opens the window behind a menu item and returns it or null; it uses EXPECT because a fatal
    // assertion cannot sit in a function that returns a value, so callers assert the result.
    template <class T>
    T* Open(const char* menuItem) {
        QAction* a = FindMenuItem(main_.get(), QString::fromLatin1(menuItem));
        EXPECT_TRUE(a && a->isEnabled());
        if (a) a->trigger();
        QCoreApplication::processEvents();
        T* w = main_->MdiArea()->findChild<T*>();
        EXPECT_NE(w, nullptr);
        if (w) w->parentWidget()->resize(760, 520);
        return w;
    }
    // Takes the navigator so it serves both window types; a hidden button fails the test without
    // being clicked.
    static void Click(Tswdbnavigator* n, TswEventButton b) {
        ASSERT_TRUE(n->Button(b)->isVisible());
        ClickOn(n->Button(b));
    }
    // Names the page shown by its object name.
    static QString Page(QTabWidget* tabs) { return tabs->currentWidget()->objectName(); }
};

TEST_P(EmailWindows, SaveChecksInOrderThenThePasswordStaysPrivate) {
    ui::ScriptedAnswerer answers;
    LogIn();
    auto* w = Open<TSEmail>("miDefineEmailSystems");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Email Systems");
    EXPECT_FALSE(w->swDBNavigator1->Button(snbRefresh)->isVisible());
    EXPECT_EQ(w->EdPassword->echoMode(), QLineEdit::Password);

    // Insert is pressed from the first page; it shows details and focuses the code.
    w->PageControl1->setCurrentIndex(0);
    Click(w->swDBNavigator1, snbInsert);
    EXPECT_EQ(Page(w->PageControl1), "tsDetails");
    EXPECT_EQ(QApplication::focusWidget(), w->EdCode);
    // A complete system for incoming and outgoing mail.
    Type(w->EdCode, "main");
    Type(w->EdSysDesc, "Main help desk box");
    Type(w->EdParam1, "mail.example.com");
    Type(w->EdParam3, "help@example.com");
    Type(w->EdUserID, "helpdesk");
    Type(w->EdPassword, kPassword);
    SetTicked(w->DBCBUseForIn, true);
    SetTicked(w->DBCBUseForOut, true);
    // Ticking incoming and outgoing use shows their pages.
    EXPECT_TRUE(w->PageShown("tsIncoming"));
    EXPECT_TRUE(w->PageShown("tsOutgoing"));
    Type(w->DefOpenBy, "O'NEIL");
    Type(w->DefAssign, "JSMITH");
    Type(w->DefSever, "LOW");
    Type(w->DefMajor, "HARDWARE");
    Type(w->DefMinor, "PC");
    Type(w->EdAttachDir, "/var/mail/attach/");
    // The close and action e-mail choices are on the third page.
    w->PageControl1->setCurrentIndex(2);
    Choose(w->CbClsEmail,
           "Operator has option to automatically email client when a call is closed");
    Choose(w->CbActEmail, "Never automatically email Client when a call action is entered");

    // Each check in turn: the value spoiled, Save shows the check's page,
    // focuses its control and stops with its message; the value restored.
    const struct {
        QWidget* control;
        QString bad;
        QString good;
        QString message;
        QString page;
    } checks[] = {
        {w->EdCode, "", "MAIN", "Email System Code cannot be left blank", "tsDetails"},
        {w->EdSysDesc, "", "Main help desk box", "Email System Description cannot be left blank",
         "tsDetails"},
        {w->EdUserID, "", "helpdesk", "Email System User ID cannot be left blank", "tsDetails"},
        {w->DefOpenBy, "NOBODY", "O'NEIL", "Invalid Reference for Default Open By", "tsIncoming"},
        {w->DefAssign, "", "JSMITH", "Invalid Reference for Default Assigned To", "tsIncoming"},
        {w->DefSever, "", "LOW", "Invalid Reference for Default Severity", "tsIncoming"},
        {w->DefMajor, "NONE", "HARDWARE", "Invalid Reference for Default Major Type", "tsIncoming"},
        {w->DefMinor, "NONE", "PC", "Invalid Reference for Default Minor Type", "tsIncoming"},
        // A minor type of another major type: calls would get a pair that
        // does not exist.
        {w->DefMinor, "OFFICE", "PC", "Invalid Reference for Default Minor Type", "tsIncoming"},
        {w->EdAttachDir, "", "/var/mail/attach/", "Attachment directory cannot be left blank",
         "tsIncoming"},
    };
    // Each save starts from the third page, so the check must itself switch to the page of the bad
    // value; with each value put back afterwards, the next check is the only one failing.
    for (const auto& c : checks) {
        SCOPED_TRACE(c.message.toStdString());
        Type(c.control, c.bad);
        w->PageControl1->setCurrentIndex(2);
        answers.Clear();
        Click(w->swDBNavigator1, snbPost);
        EXPECT_EQ(answers.Texts(), QStringList{c.message});
        EXPECT_EQ(Page(w->PageControl1), c.page);
        // For a lookup the focus goes to its code box; qobject_cast gives null for plain boxes.
        auto* lookup = qobject_cast<THKWDBReference*>(c.control);
        EXPECT_EQ(QApplication::focusWidget(), lookup ? lookup->CodeBox() : c.control);
        // A failed check stores nothing.
        EXPECT_EQ(Count("select count(*) from qx_email"), 0);
        Type(c.control, c.good);
    }
    SaveScreenshot(w->parentWidget(), QStringLiteral("email_systems_%1").arg(NameOf(GetParam())));
    // Saving from the second page returns to the details page.
    w->PageControl1->setCurrentIndex(1);
    answers.Clear();
    Click(w->swDBNavigator1, snbPost);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
    EXPECT_EQ(Page(w->PageControl1), "tsDetails");
    // Stored as the e-mail agent reads it; the password as typed.
    EXPECT_EQ(One("select password from qx_email where code = 'MAIN'").toString().trimmed(),
              kPassword);
    // No where clause is needed: the system saved above is the only row.
    EXPECT_EQ(One("select doincoming from qx_email").toString(), "T");
    EXPECT_EQ(One("select dooutgoing from qx_email").toString(), "T");
    EXPECT_EQ(One("select def_openby from qx_email").toString().trimmed(), "O'NEIL");
    EXPECT_EQ(One("select def_minor from qx_email").toString().trimmed(), "PC");
    // The close option is stored as O and the action option as N.
    EXPECT_EQ(One("select cls_email from qx_email").toString(), "O");
    EXPECT_EQ(One("select act_email from qx_email").toString(), "N");

    // Edit: the details page, the description focused; the audit lines name
    // the key only.
    w->PageControl1->setCurrentIndex(1);
    Click(w->swDBNavigator1, snbEdit);
    EXPECT_EQ(Page(w->PageControl1), "tsDetails");
    EXPECT_EQ(QApplication::focusWidget(), w->EdSysDesc);
    Type(w->EdPassword, kPassword + "2");
    Click(w->swDBNavigator1, snbPost);
    // Two audit lines name the table and the key, and none carries the password typed on either
    // save.
    EXPECT_EQ(Count("select count(*) from qxsyslog where lgevent like '%QX_EMAIL%MAIN%'"), 2);
    EXPECT_EQ(Count("select count(*) from qxsyslog where lgevent like '%s3cr%'"), 0);

    // The search offers the stored columns but the password.
    int shown = 0;
    {
        // Handles the search dialog opened by the click: the password column is not among those
        // offered, and reject closes it without searching.
        auto watch = WhenModalShows<Tfrmsearch>(
            [](Tfrmsearch* d) {
                const QStringList offered = d->ColumnAliases();
                EXPECT_TRUE(offered.contains("Email System User ID"));
                EXPECT_TRUE(offered.contains("Email System Code"));
                EXPECT_FALSE(offered.contains("Email System Password"));
                d->reject();
            },
            &shown);
        Click(w->swDBNavigator1, snbSearch);
    }
    EXPECT_EQ(shown, 1);
}

TEST_P(EmailWindows, OutgoingOnlySystemAndPagesFollowTheRows) {
    ui::ScriptedAnswerer answers;
    // Seeded before logging in so the window opens on it: a system used for incoming mail only.
    SeedRow(Db(), "qx_email",
            {{"code", "AIN"},
             {"sysdesc", "Incoming only"},
             {"userid", "in"},
             {"doincoming", "T"},
             {"dooutgoing", "F"}});
    LogIn();
    auto* w = Open<TSEmail>("miDefineEmailSystems");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->PageShown("tsIncoming"));
    EXPECT_FALSE(w->PageShown("tsOutgoing"));

    Click(w->swDBNavigator1, snbInsert);
    // A new system has neither use ticked, so the incoming page is hidden too.
    EXPECT_FALSE(w->PageShown("tsIncoming"));  // a new system uses neither way yet
    Type(w->EdCode, "OUT");
    Type(w->EdSysDesc, "Outgoing only");
    Type(w->EdUserID, "out");
    SetTicked(w->DBCBUseForOut, true);
    EXPECT_TRUE(w->PageShown("tsOutgoing"));
    SetTicked(w->DBCBUseForIn, true);
    EXPECT_TRUE(w->PageShown("tsIncoming"));
    // Unticking hides the page again.
    SetTicked(w->DBCBUseForIn, false);
    EXPECT_FALSE(w->PageShown("tsIncoming"));
    Click(w->swDBNavigator1, snbPost);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
    EXPECT_EQ(One("select dooutgoing from qx_email where code = 'OUT'").toString(), "T");
    EXPECT_EQ(One("select doincoming from qx_email where code = 'OUT'").toString(), "F");
    // The incoming defaults were never shown, so the severity stays null.
    EXPECT_TRUE(One("select def_sever from qx_email where code = 'OUT'").isNull());

    // Scrolling: each row shows the pages of its own use.
    Click(w->swDBNavigator1, snbFirst);
    EXPECT_EQ(w->EdCode->text().trimmed(), "AIN");
    EXPECT_TRUE(w->PageShown("tsIncoming"));
    EXPECT_FALSE(w->PageShown("tsOutgoing"));
    Click(w->swDBNavigator1, snbNext);
    EXPECT_EQ(w->EdCode->text().trimmed(), "OUT");
    EXPECT_FALSE(w->PageShown("tsIncoming"));
    EXPECT_TRUE(w->PageShown("tsOutgoing"));
}

TEST_P(EmailWindows, MessageViewerByUser) {
    const QDateTime queued(QDate(2004, 3, 5), QTime(9, 30));
    const struct {
        int number;
        QString user;
        QString contact;
    } rows[] = {{1, "JSMITH", ""}, {2, "O'NEIL", ""}, {3, "O'NEIL", ""}, {4, "", "BOB"}};
    for (const auto& r : rows)
        SeedRow(Db(), "qxoutmes",
                {{"msgnum", r.number},
                 {"mesuser", r.user.isEmpty() ? QVariant() : QVariant(r.user)},
                 {"clicon", r.contact.isEmpty() ? QVariant() : QVariant(r.contact)},
                 {"esubject", QStringLiteral("Subject %1").arg(r.number)},
                 {"outmess", "Text"},
                 {"datequeued", queued},
                 {"method", "E"},
                 {"email_adr", "someone@example.com"}});
    LogIn();
    auto* w = Open<TfrmMessageView>("miViewMessageQueue");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Message Viewer");
    QStringList entries;
    for (int i = 0; i < w->cbUsers->count(); ++i) entries << w->cbUsers->itemText(i);
    // The list starts with the entry for all users, then every user in code order, ADMIN included
    // though it has no messages.
    EXPECT_EQ(entries, (QStringList{"*ALL USERS", "ADMIN", "JSMITH", "O'NEIL", "ZED"}));
    EXPECT_EQ(w->cbUsers->currentText(), "*ALL USERS");
    EXPECT_EQ(w->DBGrid1->RowCount(), 4);
    // Column 2 shows the contact; the contact's message shows only under all users, as no user
    // entry matches it.
    EXPECT_EQ(w->DBGrid1->CellText(3, 2), "BOB");  // the contact's message: only here
    SaveScreenshot(w->parentWidget(), QStringLiteral("message_viewer_%1").arg(NameOf(GetParam())));

    const struct {
        QString entry;
        int rows;
    } choices[] = {{"ADMIN", 0}, {"JSMITH", 1}, {"O'NEIL", 2}, {"ZED", 0}};
    // Each user entry shows only that user's messages, with the user in column 1.
    for (const auto& c : choices) {
        SCOPED_TRACE(c.entry.toStdString());
        Choose(w->cbUsers, c.entry);
        EXPECT_EQ(w->DBGrid1->RowCount(), c.rows);
        for (int i = 0; i < w->DBGrid1->RowCount(); ++i)
            EXPECT_EQ(w->DBGrid1->CellText(i, 1), c.entry);
    }
    // Choosing the entry again shows what was queued since.
    SeedRow(Db(), "qxoutmes", {{"msgnum", 5}, {"mesuser", "ZED"}, {"method", "P"}});
    Choose(w->cbUsers, "O'NEIL");
    Choose(w->cbUsers, "ZED");
    EXPECT_EQ(w->DBGrid1->RowCount(), 1);

    w->parentWidget()->resize(900, 400);
    QCoreApplication::processEvents();
    // After the resize the exit button sits kExitFromRight from the window's right edge.
    EXPECT_EQ(w->sbExit->mapTo(w, QPoint(0, 0)).x(), w->width() - TfrmMessageView::kExitFromRight);
    ClickOn(w->sbExit);
    // Deleting closed windows lets the search below confirm that exit closed the viewer.
    DeleteClosedWindows();
    EXPECT_EQ(main_->MdiArea()->findChild<TfrmMessageView*>(), nullptr);
}

// Each test runs once per backend, named after it.
INSTANTIATE_TEST_SUITE_P(Backends, EmailWindows,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
