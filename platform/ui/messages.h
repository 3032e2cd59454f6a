// The one way the programs show an error, warning or information box and ask
// a question (OK/Cancel or Yes/No).
//
// By default each call opens a modal QMessageBox. A test installs a
// ScriptedAnswerer, which records every box instead and answers the questions
// from a script; an unattended program installs a sink, which receives every
// box and never opens one (its questions are answered "no").
//
//   if (ui::ConfirmOkCancel("Close this call now?", this)) CloseCall();
//
//   ui::ScriptedAnswerer answers;          // in a test
//   answers.Answer(false);                 // the next question gets Cancel/No
//   form.BtSaveClick();
//   EXPECT_EQ(answers.Texts(), QStringList{"Save changes before leaving?"});
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QWidget;

namespace ui {

enum class Kind {
    Error,        // stop icon, OK
    Warning,      // warning icon, OK
    Information,  // information icon, OK
    OkCancel,     // question icon (or warning), OK and Cancel
    YesNo,        // question icon (or warning), Yes and No
};

// The icon of a question; boxes that only inform have their kind's icon.
enum class QuestionIcon { Question, Warning };

struct Message {
    Kind kind;
    QString text;
    QString title;  // the title shown: the given one, or DefaultTitle(kind)
    QuestionIcon icon = QuestionIcon::Question;
};

// "Error", "Warning", "Information", or "Confirm" for both kinds of question.
QString DefaultTitle(Kind kind);

// An empty title means the kind's default title.
void ShowError(const QString& text, QWidget* parent = nullptr, const QString& title = QString());
void ShowWarning(const QString& text, QWidget* parent = nullptr, const QString& title = QString());
void ShowInformation(const QString& text, QWidget* parent = nullptr,
                     const QString& title = QString());
// True only when OK is chosen; closing the box counts as Cancel.
bool ConfirmOkCancel(const QString& text, QWidget* parent = nullptr,
                     const QString& title = QString(), QuestionIcon icon = QuestionIcon::Question);
// True only when Yes is chosen; closing the box counts as No.
bool AskYesNo(const QString& text, QWidget* parent = nullptr, const QString& title = QString(),
              QuestionIcon icon = QuestionIcon::Question);

// Unattended mode: while a sink is set, every box goes to it and none is
// shown; questions are answered "no" (Cancel/No). An empty function ends it.
// The sink wins over an installed ScriptedAnswerer, so a test of an
// unattended program can check that nothing reached the answerer.
using MessageSink = std::function<void(const Message&)>;
void SetUnattendedSink(MessageSink sink);
bool IsUnattended();

// Installed for its lifetime (the previous answerer, if any, returns after
// it). Records each box in order and answers each question with the next
// scripted answer, or with the default answer once the script is used up.
class ScriptedAnswerer {
public:
    explicit ScriptedAnswerer(bool defaultAnswer = true);
    ~ScriptedAnswerer();
    ScriptedAnswerer(const ScriptedAnswerer&) = delete;
    ScriptedAnswerer& operator=(const ScriptedAnswerer&) = delete;

    // Queues answers for the coming questions (true = OK/Yes).
    void Answer(bool answer);
    void Answer(std::initializer_list<bool> answers);
    void SetDefaultAnswer(bool answer) { defaultAnswer_ = answer; }
    int PendingAnswers() const { return int(script_.size()); }

    const QList<Message>& Records() const { return records_; }
    QStringList Texts() const;
    int Count() const { return int(records_.size()); }
    int Count(Kind kind) const;
    void Clear() { records_.clear(); }

    // Used by the service.
    bool Take(const Message& message);

private:
    bool defaultAnswer_;
    std::deque<bool> script_;
    QList<Message> records_;
    ScriptedAnswerer* previous_;
};

}  // namespace ui
