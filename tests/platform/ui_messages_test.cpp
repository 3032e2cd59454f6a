/*
 * Tests the message-box layer in three ways. While a ScriptedAnswerer is alive, it records every
 * box shown (kind, text, title and icon) and answers questions in place of the user. An unattended
 * sink, while set, takes every box ahead of any answerer. With neither present, real QMessageBox
 * dialogs open and are clicked from the event loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/messages.h"
#include "tests/support/testapp.h"

namespace {

using ui::Kind;

// Boxes need an application object; the test runs it offscreen.
const auto* const kApplication =
    ::testing::AddGlobalTestEnvironment(new TestApplicationEnvironment);

TEST(UiMessages, AnswererRecordsEveryBoxWithItsTitle) {
    ui::ScriptedAnswerer answers;
    ui::ShowError("Invalid user");
    ui::ShowWarning("Table has no index");
    // An explicit title replaces the kind's default; the other boxes get the defaults checked
    // below, and both questions are titled Confirm.
    ui::ShowInformation("Saved", nullptr, "Save Setting");
    ui::ConfirmOkCancel("Close this call now?");
    ui::AskYesNo("Continue the importation ?", nullptr, QString(), ui::QuestionIcon::Warning);

    ASSERT_EQ(answers.Count(), 5);
    EXPECT_EQ(answers.Texts(), (QStringList{"Invalid user", "Table has no index", "Saved",
                                            "Close this call now?", "Continue the importation ?"}));
    const struct {
        Kind kind;
        QString title;
    } expected[] = {{Kind::Error, "Error"},
                    {Kind::Warning, "Warning"},
                    {Kind::Information, "Save Setting"},
                    {Kind::OkCancel, "Confirm"},
                    {Kind::YesNo, "Confirm"}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(answers.Records()[i].kind, expected[i].kind);
        EXPECT_EQ(answers.Records()[i].title, expected[i].title);
    }
    // The icon passed as AskYesNo's fourth argument is recorded with that box.
    EXPECT_EQ(answers.Records()[4].icon, ui::QuestionIcon::Warning);
    EXPECT_EQ(answers.Count(Kind::Error), 1);
}

TEST(UiMessages, QuestionsTakeScriptedAnswersThenTheDefault) {
    ui::ScriptedAnswerer answers(false);
    // Scripted answers queue in order: the list adds two, the single call adds a third, and each
    // question takes the next one.
    answers.Answer({true, false});
    answers.Answer(true);
    // Only questions draw from the queue; this box is still recorded, which is why the count at
    // the end is six.
    ui::ShowError("not a question: uses no answer");
    EXPECT_TRUE(ui::ConfirmOkCancel("q1"));
    EXPECT_FALSE(ui::AskYesNo("q2"));
    EXPECT_TRUE(ui::AskYesNo("q3"));
    EXPECT_EQ(answers.PendingAnswers(), 0);
    // With the queue empty, the constructor's default (false) answers; SetDefaultAnswer changes it
    // for later questions.
    EXPECT_FALSE(ui::ConfirmOkCancel("q4"));
    answers.SetDefaultAnswer(true);
    EXPECT_TRUE(ui::AskYesNo("q5"));
    EXPECT_EQ(answers.Count(), 6);
}

TEST(UiMessages, AnswerersNestAndRestoreThePreviousOne) {
    ui::ScriptedAnswerer outer(true);
    {
        // The inner answerer takes over while in scope, and after its destruction the outer one
        // answers again; each records only its own boxes.
        ui::ScriptedAnswerer inner(false);
        EXPECT_FALSE(ui::ConfirmOkCancel("inner"));
        EXPECT_EQ(inner.Texts(), QStringList{"inner"});
    }
    EXPECT_TRUE(ui::ConfirmOkCancel("outer"));
    EXPECT_EQ(outer.Texts(), QStringList{"outer"});
}

TEST(UiMessages, UnattendedSinkTakesEveryBoxAndAnswersNo) {
    ui::ScriptedAnswerer answers(true);
    QList<ui::Message> sunk;
    // While a sink is set it receives every box, and each question answers false even though the
    // answerer's default is true; the answerer records none of them.
    ui::SetUnattendedSink([&](const ui::Message& m) { sunk << m; });
    EXPECT_TRUE(ui::IsUnattended());
    ui::ShowError("Email agent error - no server");
    EXPECT_FALSE(ui::ConfirmOkCancel("sure?"));
    EXPECT_FALSE(ui::AskYesNo("really?"));
    ui::SetUnattendedSink(nullptr);
    EXPECT_FALSE(ui::IsUnattended());

    ASSERT_EQ(sunk.size(), 3);
    EXPECT_EQ(sunk[0].kind, Kind::Error);
    EXPECT_EQ(sunk[0].text, "Email agent error - no server");
    EXPECT_EQ(sunk[2].kind, Kind::YesNo);
    EXPECT_EQ(answers.Count(), 0);
}

// Without an answerer a real box opens; each case presses one of its buttons
// from the event loop, as soon as the box runs.
TEST(UiMessages, RealBoxShowsItsButtonsAndMapsThemToTheAnswer) {
    const struct {
        Kind kind;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton press;
        bool expected;
    } cases[] = {
        {Kind::Error, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok, true},
        {Kind::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question,
         QMessageBox::Ok, true},
        {Kind::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question,
         QMessageBox::Cancel, false},
        {Kind::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, QMessageBox::Yes,
         true},
        {Kind::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, QMessageBox::No,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.press));
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // A zero timer fires once the box's own modal loop processes events, so the lambda finds
        // the open box as the active modal widget and reads it before clicking.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            icon = box->icon();
            // Clicking the button closes the box, which lets the call below return its mapped
            // answer.
            box->button(c.press)->click();
        });
        // Starts true so the Error case, which returns nothing, still matches its expected true.
        bool answer = true;
        if (c.kind == Kind::Error)
            ui::ShowError("message");
        else if (c.kind == Kind::OkCancel)
            answer = ui::ConfirmOkCancel("message");
        else
            answer = ui::AskYesNo("message");
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(title, ui::DefaultTitle(c.kind));
        EXPECT_EQ(text, "message");
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(icon, c.icon);
    }
}

}  // namespace
