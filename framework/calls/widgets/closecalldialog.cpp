/*
 * Implements the Close Call dialog on a layout from a .ui form. The constructor binds the form's
 * widgets to the public pointers. SetOptions reads the call's closure facts and shows only the
 * e-mail and knowledge-base parts the options ask for. The first programmatic show caps text
 * lengths by the database columns. Pressing Close Call turns the boxes into a TCloseCallRequest
 * and passes it to CloseCall. When the request is refused, the focus moves to the box at fault,
 * the error is shown, and the dialog stays open.
 */
#include "framework/calls/widgets/closecalldialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCursor>
#include <QTimeEdit>

#include "framework/calls/closurefacts.h"
#include "framework/databinding/displayformats.h"
#include "framework/databinding/widgets/memolimit.h"
#include "framework/sql/hkw_lib.h"
#include "framework/widgets/centre.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"
#include "ui_closecalldialog.h"

namespace {

// The date edit shows this date, the zero date, as its blank mask.
const QDate kBlankDate(1899, 12, 30);

// The longest text a column takes, from the description of a query on it; 0
// when it has no limit (memo columns) or cannot be told.
int TextColumnSize(THdbc& db, const QString& table, const QString& column) {
    // Runs a query that matches no row only to read the result's column description. Any failure,
    // a non-string column, or a size of zero or a million or more gives 0, which the callers treat
    // as no limit.
    try {
        THstmt s(db);
        s.SetSQL(QStringLiteral("select %1 from %2 where 1 = 0").arg(column, table));
        s.Execute();
        if (s.ColumnCount() < 1) return 0;
        const TColumnInfo& info = s.ColumnInfo(0);
        if (info.kind != odbcvalue::Kind::String) return 0;
        return info.size > 0 && info.size < 1000000 ? int(info.size) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

TCloseCall::TCloseCall(THdbc& db, QWidget* parent)
    : QDialog(parent), db_(db), form_(std::make_unique<Ui::TCloseCall>()) {
    form_->setupUi(this);
    // Only the title hint is added to the customised flags, so the title bar has no close or other
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    lbResolution = form_->lbResolution;
    EditResolution = form_->EditResolution;
    lbDateClose = form_->lbDateClose;
    EditDateClose = form_->EditDateClose;
    lbTimeClose = form_->lbTimeClose;
    EditTimeClose = form_->EditTimeClose;
    CBEmail = form_->CBEmail;
    lbEmailMessage = form_->lbEmailMessage;
    memEmailMess = form_->memEmailMess;
    cbKBAddProb = form_->cbKBAddProb;
    GroupBox1 = form_->GroupBox1;
    Edit1 = form_->Edit1;
    MemoProblemDescription = form_->MemoProblemDescription;
    cbKBAddResl = form_->cbKBAddResl;
    GroupBox2 = form_->GroupBox2;
    Edit2 = form_->Edit2;
    Memo2 = form_->Memo2;
    btCloseCall = form_->btCloseCall;
    btCancel = form_->btCancel;
    knowledgeBase_ = form_->pnKnowledgeBase;

    EditDateClose->setDisplayFormat(DisplayFormats().ShortDateFormat);
    // The edit cannot go below the blank date, so DateIsBlank's <= test is true only at that date.
    EditDateClose->setMinimumDate(kBlankDate);
    EditDateClose->setDate(kBlankDate);
    EditTimeClose->setDisplayFormat(DisplayFormats().ShortTimeFormat);
    CBEmail->hide();

    // Every change of the resolution, including one made by SetResolution, overwrites Memo2, so
    // anything typed in Memo2 is replaced when the resolution changes afterwards.
    connect(EditResolution, &QPlainTextEdit::textChanged, this,
            [this] { Memo2->setPlainText(EditResolution->toPlainText()); });
    connect(btCloseCall, &QPushButton::clicked, this, &TCloseCall::CloseCallPressed);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TCloseCall::~TCloseCall() = default;

void TCloseCall::SetCloseDateTime(const QDateTime& value) {
    // Both an invalid and a zero date-time show the blank date with 00:00. Otherwise seconds are
    // dropped; for example, 14:37:52 shows as 14:37.
    if (!value.isValid() || IsZeroDateTime(value)) {
        EditDateClose->setDate(kBlankDate);
        EditTimeClose->setTime(QTime(0, 0));
        return;
    }
    EditDateClose->setDate(value.date());
    EditTimeClose->setTime(QTime(value.time().hour(), value.time().minute()));
}

void TCloseCall::SetResolution(const QString& text) { EditResolution->setPlainText(text); }

void TCloseCall::SetOptions() {
    // CallNumber must be set first, as the facts are read for it.
    const TCallClosureFacts facts = ReadCallClosureFacts(db_, CallNumber);
    MemoProblemDescription->setPlainText(facts.ProblemDescription);
    emailOption_ = facts.EmailOption;
    // Under "N" the closure text is not loaded and the message box stays hidden.
    if (emailOption_ != QLatin1String("N")) memEmailMess->setPlainText(facts.ClosureText);
    CBEmail->setVisible(emailOption_ == QLatin1String("O"));
    lbEmailMessage->setVisible(emailOption_ != QLatin1String("N"));
    memEmailMess->setVisible(emailOption_ != QLatin1String("N"));

    // Only a "P" option shows its check box and group. The whole panel hides when neither option
    // is "P", and adjustSize then shrinks the dialog.
    const bool promptProblem = KnowledgeBaseOption(ProblemOption) == QLatin1String("P");
    const bool promptResolution = KnowledgeBaseOption(ResolutionOption) == QLatin1String("P");
    cbKBAddProb->setVisible(promptProblem);
    GroupBox1->setVisible(promptProblem);
    cbKBAddResl->setVisible(promptResolution);
    GroupBox2->setVisible(promptResolution);
    knowledgeBase_->setVisible(promptProblem || promptResolution);
    adjustSize();
}

void TCloseCall::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows raised by the program run FormShow; a spontaneous show from the window system
    // does not.
    if (!event->spontaneous()) FormShow();
}

void TCloseCall::FormShow() {
    // The column sizes are read once per dialog, on its first show. Later shows only move the
    // focus.
    if (!lengthsSet_) {
        lengthsSet_ = true;
        LimitMemoLength(EditResolution,
                        TextColumnSize(db_, QStringLiteral("qxcalls"), QStringLiteral("probresl")));
        LimitMemoLength(memEmailMess,
                        TextColumnSize(db_, QStringLiteral("qxoutmes"), QStringLiteral("outmess")));
        LimitMemoLength(MemoProblemDescription, TextColumnSize(db_, QStringLiteral("qxstdprb"),
                                                               QStringLiteral("probdesc")));
        LimitMemoLength(
            Memo2, TextColumnSize(db_, QStringLiteral("qxrslhed"), QStringLiteral("resldesc")));
        // A size of 0 leaves the line edit's own maximum length in place.
        if (int n = TextColumnSize(db_, QStringLiteral("qxstdprb"), QStringLiteral("code")))
            Edit1->setMaxLength(n);
        if (int n = TextColumnSize(db_, QStringLiteral("qxrslhed"), QStringLiteral("code")))
            Edit2->setMaxLength(n);
        CentreOnScreen(this);
    }
    EditResolution->setFocus();
}

void TCloseCall::CloseCallPressed() {
    try {
        btCloseCallClick();
    } catch (const ECloseCall& e) {
        ui::ShowError(e.Message(), this);
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
    }
}

bool TCloseCall::DateIsBlank() const { return EditDateClose->date() <= kBlankDate; }

TCloseCallRequest TCloseCall::Request() const {
    TCloseCallRequest r;
    r.CallNumber = CallNumber;
    r.UserCode = UserCode;
    r.Resolution = EditResolution->toPlainText();
    // A blank date leaves DateClose unset; otherwise the seconds of the time are dropped.
    if (!DateIsBlank())
        r.DateClose = QDateTime(EditDateClose->date(), QTime(EditTimeClose->time().hour(),
                                                             EditTimeClose->time().minute()));
    // Mail is queued always under "A", under "O" only with the check box ticked, and never under
    // "N".
    r.QueueClosureMail = emailOption_ == QLatin1String("A") ||
                         (emailOption_ == QLatin1String("O") && CBEmail->isChecked());
    r.ClosureMailText = memEmailMess->toPlainText();
    const auto entry = [](const QString& option, const QCheckBox* box, const QLineEdit* code,
                          const QPlainTextEdit* description) {
        TKnowledgeBaseEntry e;
        const QString o = KnowledgeBaseOption(option);
        // Under "P" the entry is added only when its box is ticked, with the code the user typed.
        // Under "A" it is always added and DrawCode is set. The trimmed code and the description
        // are passed whatever the option.
        e.Add = o == QLatin1String("A") || (o == QLatin1String("P") && box->isChecked());
        e.DrawCode = o == QLatin1String("A");
        e.Code = code->text().trimmed();
        e.Description = description->toPlainText();
        return e;
    };
    r.Problem = entry(ProblemOption, cbKBAddProb, Edit1, MemoProblemDescription);
    r.KnownResolution = entry(ResolutionOption, cbKBAddResl, Edit2, Memo2);
    return r;
}

void TCloseCall::FocusPart(ECloseCall::TPart part) {
    switch (part) {
        case ECloseCall::TPart::DateClose:
            EditDateClose->setFocus();
            break;
        case ECloseCall::TPart::Resolution:
            EditResolution->setFocus();
            break;
        case ECloseCall::TPart::ProblemCode:
            Edit1->setFocus();
            break;
        case ECloseCall::TPart::ResolutionCode:
            Edit2->setFocus();
            break;
        // A refusal about the call itself has no box to focus.
        case ECloseCall::TPart::Call:
            break;
    }
}

void TCloseCall::btCloseCallClick() {
    try {
        // On ECloseCall the focus moves to the part named and the exception is rethrown, so
        // accept() is reached only when the close succeeded.
        CloseCall(db_, Request());
    } catch (const ECloseCall& e) {
        FocusPart(e.Part());
        throw;
    }
    accept();
}
