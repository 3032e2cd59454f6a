// Help in the running client, on data areas of each kind: F1 in a module
// window opens its page, F1 over the background the contents page, Help >
// Contents the finder, a topic without a page the contents with a message;
// the index and the search lead to their pages.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>

#include "framework/help/widgets/helpwindow.h"
#include "platform/ui/messages.h"
#include "tests/client/loggedin_client.h"
#include "tests/support/screenshot.h"
#include "tests/support/userinput.h"

namespace {

class HelpTest : public LoggedInClient {
protected:
    THelpWindow* Help() { return main_->findChild<THelpWindow*>(); }
};

TEST_P(HelpTest, F1OpensThePageOfTheWindowItIsPressedIn) {
    ui::ScriptedAnswerer answers;
    LogIn();
    struct Case {
        const char* item;
        int context;
        const char* title;
    } cases[] = {
        {"miSupportPersonnel", 10719, "Users (Support Personnel)"},
        {"miSupportGroups", 10619, "Support Groups"},
        {"miOptions", 12819, "Quenrix System Options"},
        {"miChangePassword", 13719, "Change Password"},
        {"miSystemShutdown", 13619, "System Shutdown"},
        {"miAuditingOptions", 13119, "Auditing Options"},
        {"miViewAuditLog", 13019, "Audit Viewer"},
        {"miQueryBuilder", 2000, "Query Builder"},
        {"miNewCall", 1000, "Call Entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const int before = int(main_->MdiArea()->subWindowList().size());
        ChooseMenuItem(main_.get(), c.item);
        const auto frames = main_->MdiArea()->subWindowList();
        ASSERT_EQ(int(frames.size()), before + 1) << answers.Texts().join('|').toStdString();
        QWidget* window = frames.last()->widget();
        // On a control of the window, or on the window itself.
        QWidget* control = window->findChild<QLineEdit*>();
        PressKey(control ? control : window, Qt::Key_F1);
        THelpWindow* help = Help();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->CurrentContext(), c.context);
        EXPECT_EQ(help->windowTitle(), QStringLiteral("Quenrix! Help - %1").arg(c.title));
        EXPECT_TRUE(help->tbPage->toPlainText().startsWith(c.title));
        EXPECT_FALSE(help->lbMessage->isVisible());
        help->close();
        main_->MdiArea()->closeAllSubWindows();
        DeleteClosedWindows();
    }
    // Over the background: the contents page, in the one help window.
    PressKey(main_->MdiArea(), Qt::Key_F1);
    EXPECT_EQ(Help()->CurrentContext(), 999);
    EXPECT_EQ(main_->findChildren<THelpWindow*>().size(), 1);
    // Closing the new call asked about the call not yet saved; nothing else
    // was asked or refused.
    EXPECT_EQ(answers.Texts(), QStringList{"Save changes before leaving?"});
}

TEST_P(HelpTest, ContentsIndexSearchAndAMissingPage) {
    LogIn();
    ChooseMenuItem(main_.get(), "miHelpContents");
    THelpWindow* help = Help();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->pcFinder->currentWidget(), help->tsContents);
    EXPECT_EQ(help->CurrentContext(), 999);
    EXPECT_GE(help->tvContents->topLevelItemCount(), 4);

    // A topic of the contents tree.
    const auto found = help->tvContents->findItems("Call Entry", Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    help->tvContents->setCurrentItem(found.first());
    PressKey(help->tvContents, Qt::Key_Return);
    EXPECT_EQ(help->CurrentContext(), 1000);

    // The index: the first letters select a keyword, Enter shows its page.
    help->pcFinder->setCurrentWidget(help->tsIndex);
    TypeText(help->edIndexWord, "support gr");
    ASSERT_NE(help->lbIndex->currentItem(), nullptr);
    EXPECT_EQ(help->lbIndex->currentItem()->text(), "support groups");
    PressKey(help->edIndexWord, Qt::Key_Return);
    EXPECT_EQ(help->CurrentContext(), 10619);

    // The search: every word must be on the page.
    help->pcFinder->setCurrentWidget(help->tsSearch);
    TypeText(help->edSearch, "shutdown minutes");
    ClickOn(help->btSearch);
    ASSERT_EQ(help->lbSearchResults->count(), 1);
    EXPECT_EQ(help->lbSearchResults->item(0)->text(), "System Shutdown");
    EXPECT_EQ(help->lbSearchCount->text(), "1 topic found");
    PressKey(help->lbSearchResults, Qt::Key_Return);
    EXPECT_EQ(help->CurrentContext(), 13619);

    // A link on the page leads to its page.
    help->ShowContext(13719);
    help->tbPage->setSource(QUrl::fromLocalFile(help->Book().Page(10719)->file));
    EXPECT_EQ(help->CurrentContext(), 10719);

    // A topic without a page: the contents, with a message.
    main_->ShowHelpContext(4242);
    EXPECT_EQ(help->CurrentContext(), 999);
    EXPECT_EQ(help->pcFinder->currentWidget(), help->tsContents);
    EXPECT_TRUE(help->lbMessage->isVisible());
    EXPECT_EQ(help->lbMessage->text(),
              "There is no help page for this topic (help context 4242). Choose a topic "
              "from the contents.");
    help->resize(900, 620);
    SaveScreenshot(help, "help_missing_page");
    help->ShowContext(10719);
    EXPECT_FALSE(help->lbMessage->isVisible());
    SaveScreenshot(help, "help_users_page");
}

INSTANTIATE_TEST_SUITE_P(Backends, HelpTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
