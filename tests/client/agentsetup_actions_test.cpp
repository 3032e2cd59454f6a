// The escalation actions window in the running client: its pages by action
// type, its save checks, the new-value box that fits the field to change,
// and the call-field placeholder put into a notification, on real data
// areas of each kind. What it stores is what the escalation agent reads.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>

#include "client/agentsetup/widgets/act.h"
#include "client/agentsetup/widgets/messflds.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"
#include "tests/client/agentsetup_input.h"
#include "tests/client/loggedin_client.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

namespace {

// Fixture for every test below: it seeds a user, logs in, opens the escalation actions window from
// the main menu and keeps a pointer to it in w_. The pointer comes from a search of the MDI area,
// so a test that closes the window must not use w_ afterwards.
class ActionsWindow : public LoggedInClient {
protected:
    void SetUp() override {
        LoggedInClient::SetUp();
        // The code carries an apostrophe, so the notify lookup and the stored param3 that use it
        // also go through quoting.
        SeedUser(Db(), "O'NEIL").Person("Pat", "O'Neil").Insert();
        // Created before LogIn so that every message box from logging in onward is answered by the
        // script and recorded instead of blocking the test.
        ui_ = std::make_unique<ui::ScriptedAnswerer>();
        LogIn();
        // The menu item must exist and be enabled for the logged-in user; events are processed
        // after triggering it so the window exists before it is searched for.
        QAction* a = FindMenuItem(main_.get(), "miEscalationActions");
        ASSERT_TRUE(a && a->isEnabled());
        a->trigger();
        QCoreApplication::processEvents();
        w_ = main_->MdiArea()->findChild<TSActs*>();
        ASSERT_NE(w_, nullptr);
        // A fixed size keeps the screenshots taken by the tests comparable between runs and
        // backends.
        w_->parentWidget()->resize(700, 560);
    }
    void TearDown() override {
        LoggedInClient::TearDown();
        // Reset after the base teardown so messages shown while the client shuts down are still
        // answered.
        ui_.reset();
    }
    // Fails the test on a hidden navigator button instead of clicking it; as an ASSERT in a void
    // helper it only leaves the helper, and the caller goes on.
    void Click(TswEventButton b) {
        ASSERT_TRUE(w_->swDBNavigator1->Button(b)->isVisible());
        ClickOn(w_->swDBNavigator1->Button(b));
    }
    // Save; the messages it showed.
    QStringList Save() {
        // Cleared first so the list returned holds only what this post showed; an empty list means
        // the row was saved with no message.
        ui_->Clear();
        Click(snbPost);
        return ui_->Texts();
    }
    // Starts a new row and fills it; the type is chosen last because choosing it switches the page
    // and starts that type's parameters afresh.
    void NewAction(const QString& code, const QString& description, const QString& type) {
        Click(snbInsert);
        Type(w_->EdCode, code);
        Type(w_->EdActDesc, description);
        Choose(w_->RXDBCEditType, type);
    }
    // Reads one column of the row with the given code, which must be given as stored, in upper
    // case; the value is trimmed, so trailing blanks are not seen.
    QString Stored(const QString& code, const QString& column) {
        return One(QStringLiteral("select %1 from qx_act where code = '%2'").arg(column, code))
            .toString()
            .trimmed();
    }

    std::unique_ptr<ui::ScriptedAnswerer> ui_;
    TSActs* w_ = nullptr;
};

TEST_P(ActionsWindow, SaveChecksByTypeThenStoredAsTheAgentReadsThem) {
    EXPECT_EQ(w_->windowTitle(), "Escalation Agent Actions");
    // While browsing, the refresh button is hidden and the type cannot be changed; Insert is what
    // enables the type box.
    EXPECT_FALSE(w_->swDBNavigator1->Button(snbRefresh)->isVisible());
    EXPECT_FALSE(w_->RXDBCEditType->isEnabled());

    Click(snbInsert);
    EXPECT_EQ(QApplication::focusWidget(), w_->EdCode);
    EXPECT_EQ(w_->CurrentPage(), "tsNotify");
    EXPECT_TRUE(w_->RXDBCEditType->isEnabled());
    EXPECT_EQ(w_->RXDBCEditType->currentText(), "Notify");  // the dictionary's default
    EXPECT_EQ(w_->RxNotifyVia->currentText(), "Email");

    // Each step spoils nothing it has not said: the checks come in order.
    const struct {
        std::function<void()> step;
        QString message;  // empty: saved
        QString page;
        QWidget* focus;
    } steps[] = {
        {[] {}, "Action Code cannot be left blank", "tsNotify", w_->EdCode},
        {[this] { Type(w_->EdCode, "tell"); }, "Action Description cannot be left blank",
         "tsNotify", w_->EdActDesc},
        {[this] { Type(w_->EdActDesc, "Tell people"); },
         "You must specify at least one person to notify", "tsNotify", w_->CbNotifyAssignee},
        // The contact counts by e-mail; switching to the pager unticks it.
        {[this] {
             // Ticking the contact alone would meet the rule by e-mail; choosing the pager
             // afterwards clears it, so the same message comes back.
             SetTicked(w_->CbNotifyContact, true);
             Choose(w_->RxNotifyVia, "Pager");
         },
         "You must specify at least one person to notify", "tsNotify", w_->CbNotifyAssignee},
        {[this] {
             // The opener now counts as a person, so the check moves on to the additional user,
             // given a code that has no user.
             SetTicked(w_->CbNotifyOpener, true);
             Type(w_->NotifyUser, "NOBODY");
         },
         "Invalid Reference for Notify Additional User", "tsNotify", w_->NotifyUser->CodeBox()},
        {[this] { Type(w_->NotifyUser, "O'NEIL"); }, "Message subject cannot be left blank",
         "tsNotify", w_->EdSubject},
        {[this] { Type(w_->EdSubject, "Call waiting"); }, "Message text cannot be left blank",
         "tsNotify", w_->MemMessage},
        {[this] { Type(w_->MemMessage, "Please look at it"); }, "", "tsNotify", nullptr},
    };
    // The steps add up: each keeps what the earlier ones typed, so every save fails only on the
    // next check in order, and the last one saves.
    for (const auto& s : steps) {
        // Labels any failure with the message expected at that step, or an empty label for the
        // final save.
        SCOPED_TRACE(s.message.toStdString());
        s.step();
        const QStringList shown = Save();
        // An empty expected message marks the save that must go through with no message at all.
        if (s.message.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
            continue;
        }
        EXPECT_EQ(shown, QStringList{s.message});
        EXPECT_EQ(w_->CurrentPage(), s.page);
        // For a lookup the focus lands in its code box, not on the lookup widget itself.
        EXPECT_EQ(QApplication::focusWidget(), s.focus);
    }
    // With the pager chosen and saved, the contact box is not shown at all.
    EXPECT_FALSE(w_->CbNotifyContact->isVisible());
    const struct {
        const char* column;
        const char* value;
    } notify[] = {{"acttype", "N"},
                  {"paraml1", "F"},
                  {"paraml2", "T"},
                  {"paraml3", "F"},
                  {"param5", "P"},
                  {"param3", "O'NEIL"},
                  {"param2", "Call waiting"},
                  {"param4", "Please look at it"}};
    // The row is found as TELL although "tell" was typed, so the code is stored in upper case;
    // param5 holds P for the pager, as the type-change test finds E for e-mail.
    for (const auto& c : notify) EXPECT_EQ(Stored("TELL", c.column), c.value) << c.column;

    // The other types: their page, their one check, then a save.
    NewAction("bump", "Raise priority", "Change Call Priority");
    // Each type has its own page, shown as soon as the type is chosen.
    EXPECT_EQ(w_->CurrentPage(), "tsPriority");
    Choose(w_->RxPriorityBy, "Increase");
    EXPECT_EQ(Save(), QStringList{"Number of places cannot be left blank"});
    EXPECT_EQ(QApplication::focusWidget(), w_->EdPlaces);
    // Zero counts as blank, so the same message comes back; only a nonzero number of places saves.
    Type(w_->EdPlaces, "0");
    EXPECT_EQ(Save(), QStringList{"Number of places cannot be left blank"});
    Type(w_->EdPlaces, "15");
    EXPECT_TRUE(Save().isEmpty());
    EXPECT_EQ(Stored("BUMP", "param1"), "I");
    EXPECT_EQ(One("select paramn1 from qx_act where code = 'BUMP'").toDouble(), 15);

    NewAction("shut", "Close it", "Close the Call");
    EXPECT_EQ(w_->CurrentPage(), "tsClose");
    EXPECT_EQ(Save(), QStringList{"Problem Resolution Text cannot be left blank"});
    EXPECT_EQ(QApplication::focusWidget(), w_->MemResolution);
    Type(w_->MemResolution, "Closed by escalation");
    EXPECT_TRUE(Save().isEmpty());
    EXPECT_EQ(Stored("SHUT", "param2"), "Closed by escalation");

    NewAction("sev", "Make it high", "Change Call Data");
    EXPECT_EQ(w_->CurrentPage(), "tsChangeData");
    EXPECT_EQ(Save(), QStringList{"Fieldname cannot be left blank"});
    EXPECT_EQ(QApplication::focusWidget(), w_->CallField->CodeBox());
    // A field with a list of codes, such as severity, gets a lookup for the new value in place of
    // the free-text box.
    Type(w_->CallField, "QXCALLSSEVERITY");
    EXPECT_TRUE(w_->NewValueRef->isVisible());
    EXPECT_FALSE(w_->EdNewValue->isVisible());
    Type(w_->NewValueRef, "MEDIUM");
    EXPECT_TRUE(Save().isEmpty());
    // The field code goes to param1 and the chosen value to param3.
    EXPECT_EQ(Stored("SEV", "param1"), "QXCALLSSEVERITY");
    EXPECT_EQ(Stored("SEV", "param3"), "MEDIUM");
    // Named by backend so the runs on both data areas keep separate pictures.
    SaveScreenshot(w_->parentWidget(),
                   QStringLiteral("escalation_actions_%1").arg(NameOf(GetParam())));

    // Scrolling shows each row's own page, the type list closed.
    const QMap<QString, QString> pages{
        {"BUMP", "tsPriority"}, {"SEV", "tsChangeData"}, {"SHUT", "tsClose"}, {"TELL", "tsNotify"}};
    // Codes are gathered and compared sorted at the end, so the test does not depend on the order
    // the navigator walks the rows.
    QStringList seen;
    Click(snbFirst);
    // Visits as many rows as the map holds, one per action saved above.
    for (int row = 0; row < pages.size(); ++row) {
        if (row > 0) Click(snbNext);
        const QString code = w_->EdCode->text().trimmed();
        seen << code;
        EXPECT_EQ(w_->CurrentPage(), pages.value(code)) << code.toStdString();
        // The type stays locked on every stored row.
        EXPECT_FALSE(w_->RXDBCEditType->isEnabled());
    }
    seen.sort();
    EXPECT_EQ(seen, QStringList(pages.keys()));
}

TEST_P(ActionsWindow, NewValueFitsTheFieldAndIsClearedWhenItChanges) {
    NewAction("chg", "Change a field", "Change Call Data");
    EXPECT_FALSE(w_->EdNewValue->isVisible());  // no field yet
    // Only stored call columns the agent may change are offered.
    const struct {
        const char* code;
        bool offered;
    } offers[] = {{"QXCALLSPRIORITY", true},    {"QXCALLSSTAT", false},
                  {"QXCALLSCALLNUMBER", false}, {"QXCALLSCLIENTNAME", false},
                  {"QXCALLSPROBDESC", false},   {"QXCLIENTCLNAME", false}};
    // Of these codes only the priority is a valid reference; status, call number, client name,
    // problem text and the client table's column are refused.
    for (const auto& o : offers) {
        SCOPED_TRACE(o.code);
        Type(w_->CallField, o.code);
        EXPECT_EQ(w_->CallField->ReferenceIsValid(), o.offered);
    }

    // This field takes free text, so the text box is shown.
    Type(w_->CallField, "QXCALLSRESLPOC");
    EXPECT_TRUE(w_->EdNewValue->isVisible());
    Type(w_->EdNewValue, "Y");
    // Switching to a numeric field hides the text box and shows an empty number box: the Y typed
    // before is not carried over.
    Type(w_->CallField, "QXCALLSPRIORITY");
    EXPECT_FALSE(w_->EdNewValue->isVisible());
    EXPECT_TRUE(w_->EdNewNumber->isVisible());
    EXPECT_TRUE(w_->EdNewNumber->text().isEmpty());
    Type(w_->EdNewNumber, "80");
    // A date field shows a date and a time box starting from today at midnight, and hides the
    // number box with the 80 in it.
    Type(w_->CallField, "QXCALLSDATECLOSE");
    EXPECT_TRUE(w_->EdNewDate->isVisible());
    EXPECT_TRUE(w_->EdNewTime->isVisible());
    EXPECT_FALSE(w_->EdNewNumber->isVisible());
    EXPECT_EQ(w_->EdNewTime->time(), QTime(0, 0));
    EXPECT_EQ(w_->EdNewDate->Value().date(), QDate::currentDate());
    EXPECT_TRUE(Save().isEmpty());
    // The earlier values did not stay behind.
    EXPECT_TRUE(One("select param3 from qx_act where code = 'CHG'").isNull() ||
                Stored("CHG", "param3").isEmpty());
    EXPECT_TRUE(One("select paramn1 from qx_act where code = 'CHG'").isNull());
    EXPECT_EQ(One("select paramd1 from qx_act where code = 'CHG'").toDateTime(),
              QDateTime(QDate::currentDate(), QTime(0, 0)));

    // Browsing another row and back sets the box up without clearing it.
    Click(snbEdit);
    Click(snbCancel);
    EXPECT_TRUE(w_->EdNewDate->isVisible());
    EXPECT_EQ(w_->EdNewDate->Value().date(), QDate::currentDate());
}

TEST_P(ActionsWindow, InsertFieldPutsThePlaceholderAtTheCaretAndOnTheClipboard) {
    NewAction("note", "Tell the owner", "Notify");
    // The insert-field button stays hidden until a box that takes placeholders has the focus.
    EXPECT_FALSE(w_->sbMessFields->isVisible());
    Type(w_->EdSubject, "Call  waiting");
    EXPECT_TRUE(w_->sbMessFields->isVisible());
    // Position 5 lies after the first blank of "Call  waiting"; inserting " &Priority %& " there
    // gives "Call " + " &Priority %& " + " waiting", the text checked below.
    w_->EdSubject->setCursorPosition(5);  // between the two blanks

    QString offered;
    int shown = 0;
    // Returns a watch that, while it lives, handles the next field dialog: it records the title,
    // selects the one entry whose text equals alias and presses SpeedButton2. Each dialog handled
    // adds one to shown, shared by all three watches.
    auto choose = [&](const char* alias) {
        return WhenModalShows<TfrmMesSelFields>(
            [&, alias](TfrmMesSelFields* d) {
                offered = d->windowTitle();
                const auto items =
                    d->lbFields->findItems(QString::fromLatin1(alias), Qt::MatchExactly);
                // As an ASSERT inside the lambda it only leaves the lambda, so the button is then
                // not pressed.
                ASSERT_EQ(items.size(), 1);
                d->lbFields->setCurrentItem(items.first());
                SaveScreenshot(d, "insert_field");
                ClickOn(d->SpeedButton2);
            },
            &shown);
    };
    {
        // The watch must exist before the click opens the modal dialog; it is dropped at the end
        // of the block.
        auto watch = choose("Priority %");
        ClickOn(w_->sbMessFields);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(offered, "Insert field");
    QApplication::setActiveWindow(main_.get());  // the window manager gives it back
    EXPECT_EQ(w_->EdSubject->text(), "Call  &Priority %&  waiting");
    // The clipboard holds exactly the inserted text, blanks included.
    EXPECT_EQ(QApplication::clipboard()->text(), " &Priority %& ");

    // The message box the same way; the button leaves with the focus.
    Type(w_->MemMessage, "Opened by ");
    EXPECT_TRUE(w_->sbMessFields->isVisible());
    {
        auto watch = choose("Opened By");
        ClickOn(w_->sbMessFields);
    }
    EXPECT_EQ(w_->MemMessage->toPlainText(), "Opened by  &Opened By& ");
    SaveScreenshot(w_->parentWidget(),
                   QStringLiteral("escalation_notify_%1").arg(NameOf(GetParam())));
    // Moving the focus to a box without placeholders hides the button.
    w_->EdActDesc->setFocus();
    EXPECT_FALSE(w_->sbMessFields->isVisible());
    // Ticking the assignee meets the person check, so the save goes through.
    SetTicked(w_->CbNotifyAssignee, true);
    EXPECT_TRUE(Save().isEmpty());
    // The subject keeps its inner blanks; the message's trailing blank is missing below only
    // because Stored trims.
    EXPECT_EQ(Stored("NOTE", "param2"), "Call  &Priority %&  waiting");
    EXPECT_EQ(Stored("NOTE", "param4"), "Opened by  &Opened By&");

    // Not offered while only looking at the row; offered on a close
    // action's resolution text as well.
    w_->EdSubject->setFocus();
    EXPECT_FALSE(w_->sbMessFields->isVisible());
    QApplication::setActiveWindow(main_.get());
    NewAction("done", "Close", "Close the Call");
    Type(w_->MemResolution, "Closed: ");
    EXPECT_TRUE(w_->sbMessFields->isVisible());
    {
        auto watch = choose("Opened By");
        ClickOn(w_->sbMessFields);
    }
    // Three dialogs in all, one per watch.
    EXPECT_EQ(shown, 3);
    QApplication::setActiveWindow(main_.get());
    EXPECT_EQ(w_->MemResolution->toPlainText(), "Closed:  &Opened By& ");
    SaveScreenshot(w_->parentWidget(),
                   QStringLiteral("escalation_close_%1").arg(NameOf(GetParam())));
    w_->EdActDesc->setFocus();
    EXPECT_FALSE(w_->sbMessFields->isVisible());
    // Cancel leaves the close action unsaved.
    Click(snbCancel);
}

TEST_P(ActionsWindow, APriorityActionNeedsItsDirection) {
    NewAction("bump", "Raise priority", "Change Call Priority");
    EXPECT_EQ(w_->RxPriorityBy->currentIndex(), -1);
    Type(w_->EdPlaces, "5");
    // With places given, the direction is the only failing check; its page and box get the focus
    // and nothing is stored.
    EXPECT_EQ(Save(), QStringList{"Call Priority by cannot be left blank"});
    EXPECT_EQ(w_->CurrentPage(), "tsPriority");
    EXPECT_EQ(QApplication::focusWidget(), w_->RxPriorityBy);
    EXPECT_EQ(Count("select count(*) from qx_act"), 0);
    Choose(w_->RxPriorityBy, "Descrease");
    EXPECT_TRUE(Save().isEmpty());
    EXPECT_EQ(Stored("BUMP", "param1"), "D");
}

// Each type reads the parameters for something else: a subject is no
// resolution, a field code no direction.
TEST_P(ActionsWindow, ChangingTheTypeStartsFromANewActionsParameters) {
    // Every notify parameter gets a non-default value so the checks below can tell a reset from a
    // kept value.
    NewAction("swap", "Changes its mind", "Notify");
    SetTicked(w_->CbNotifyOpener, true);
    Choose(w_->RxNotifyVia, "Pager");
    Type(w_->NotifyUser, "O'NEIL");
    Type(w_->EdSubject, "Subject A");
    Type(w_->MemMessage, "Text A");

    // Switching to close shows an empty resolution, not the subject or message typed under notify.
    Choose(w_->RXDBCEditType, "Close the Call");
    EXPECT_EQ(w_->MemResolution->toPlainText(), "");
    Type(w_->MemResolution, "Resolved");

    // Back on notify, each earlier notify value is gone.
    Choose(w_->RXDBCEditType, "Notify");
    EXPECT_EQ(w_->EdSubject->text(), "");
    EXPECT_EQ(w_->MemMessage->toPlainText(), "");
    EXPECT_FALSE(w_->CbNotifyOpener->isChecked());
    EXPECT_EQ(w_->RxNotifyVia->currentText(), "Email");  // a new action's default
    EXPECT_EQ(w_->NotifyUser->CodeBox()->text(), "");

    // The field starts empty; the value typed here is dropped again when the type changes once
    // more.
    Choose(w_->RXDBCEditType, "Change Call Data");
    EXPECT_EQ(w_->CallField->CodeBox()->text(), "");
    Type(w_->CallField, "QXCALLSRESLPOC");
    Type(w_->EdNewValue, "Y");

    Choose(w_->RXDBCEditType, "Change Call Priority");
    EXPECT_EQ(w_->RxPriorityBy->currentIndex(), -1);
    EXPECT_EQ(w_->EdPlaces->text(), "");
    Choose(w_->RxPriorityBy, "Increase");
    Type(w_->EdPlaces, "5");
    EXPECT_TRUE(Save().isEmpty());

    // True when the column is null or holds only blanks.
    const auto empty = [this](const char* column) {
        return One(QStringLiteral("select %1 from qx_act where code = 'SWAP'")
                       .arg(QLatin1String(column)))
            .toString()
            .trimmed()
            .isEmpty();
    };
    EXPECT_EQ(Stored("SWAP", "acttype"), "B");
    EXPECT_EQ(Stored("SWAP", "param1"), "I");
    EXPECT_EQ(One("select paramn1 from qx_act where code = 'SWAP'").toDouble(), 5);
    for (const char* column : {"param2", "param3", "param4", "paramd1"})
        EXPECT_TRUE(empty(column)) << column;
    EXPECT_EQ(Stored("SWAP", "paraml2"), "F");
    EXPECT_EQ(Stored("SWAP", "param5"), "E");

    // Looking at rows and editing one without touching its type keeps it.
    Click(snbEdit);
    Type(w_->EdActDesc, "Raise it");
    EXPECT_TRUE(Save().isEmpty());
    EXPECT_EQ(Stored("SWAP", "param1"), "I");
    EXPECT_EQ(One("select paramn1 from qx_act where code = 'SWAP'").toDouble(), 5);
}

TEST_P(ActionsWindow, YesToSavingOnLeavingRunsTheSaveChecks) {
    NewAction("half", "Half done", "Notify");  // nobody to notify yet
    ui_->Clear();
    // Answers yes to the save question; the failing check then shows its own message after it, and
    // the window stays.
    ui_->Answer(true);
    // SpeedButton1 leaves the window, asking first whether to save.
    ClickOn(w_->SpeedButton1);
    EXPECT_EQ(ui_->Texts(), (QStringList{"Save changes before leaving?",
                                         "You must specify at least one person to notify"}));
    // Processes closed windows so the search below sees whether the window went away.
    DeleteClosedWindows();
    ASSERT_EQ(main_->MdiArea()->findChild<TSActs*>(), w_);  // still open, still editing
    EXPECT_EQ(QApplication::focusWidget(), w_->CbNotifyAssignee);
    EXPECT_EQ(Count("select count(*) from qx_act"), 0);
    ui_->Clear();
    // Answering no leaves without saving, discarding the unsaved row.
    ui_->Answer(false);
    ClickOn(w_->SpeedButton1);
    DeleteClosedWindows();
    EXPECT_EQ(main_->MdiArea()->findChild<TSActs*>(), nullptr);
    EXPECT_EQ(Count("select count(*) from qx_act"), 0);
}

// Every test runs once per backend, named after it so results and screenshots can be told apart.
INSTANTIATE_TEST_SUITE_P(Backends, ActionsWindow,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
