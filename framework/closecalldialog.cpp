/*
 * Builds the Close Call dialog in code and carries out the close itself. SetOptions reads the
 * call's problem, types, contact and client. It then reads the contact's e-mail system to decide
 * whether the closure mail is offered, and shows the knowledge-base boxes only for "P" options.
 * btCloseCallClick checks the date, the resolution and the knowledge-base codes. WriteClose then
 * updates the call, records the action, charges the SLA balance, queues the mail and inserts the
 * knowledge-base rows inside one transaction. SetOptions must run before the close, as it loads
 * the type codes, contact and client that WriteClose writes.
 */
#include "framework/closecalldialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QShowEvent>
#include <QTextCursor>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "framework/callroutines.h"
#include "framework/databinding/memolimit.h"
#include "framework/displayformats.h"
#include "framework/hkw_lib.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"

namespace {

// The date edit shows this date, the zero date, as its blank mask.
const QDate kBlankDate(1899, 12, 30);
// Fixed width of the left column holding the resolution, dates, mail and buttons.
constexpr int kNarrowWidth = 234;

// Trims and upper-cases the option, so " p" counts as "P". Any other value, empty included,
// becomes "N".
QString Option(const QString& value) {
    const QString v = value.trimmed().toUpper();
    if (v == QLatin1String("A") || v == QLatin1String("P")) return v;
    return QStringLiteral("N");
}

// The longest text a column takes, from the description of a query on it; 0
// when it has no limit (memo columns) or cannot be told.
int TextColumnSize(THdbc& db, const QString& table, const QString& column) {
    // Runs a query that matches no row only to read the column's description. Errors, non-string
    // columns, and sizes of 0 or at least a million all give 0, meaning no limit.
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

// Tab moves the focus instead of inserting a tab character, and lines wrap at the widget width
// with no horizontal scroll bar.
QPlainTextEdit* Memo(const QString& name, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setTabChangesFocus(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return memo;
}

}  // namespace

// Keeps the message as a QString beside the std::string text held by std::runtime_error.
ECloseCall::ECloseCall(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

TCloseCall::TCloseCall(THdbc& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("CloseCall"));
    setWindowTitle(QStringLiteral("Close Call"));
    // Customised flags with only the title hint leave the title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* left = new QWidget(this);
    left->setFixedWidth(kNarrowWidth);
    lbResolution = new QLabel(QStringLiteral("Call Resolution"), left);
    EditResolution = Memo(QStringLiteral("EditResolution"), left);
    lbResolution->setBuddy(EditResolution);

    lbDateClose = new QLabel(QStringLiteral("Resolution Date"), left);
    EditDateClose = new QDateEdit(left);
    EditDateClose->setObjectName(QStringLiteral("EditDateClose"));
    EditDateClose->setDisplayFormat(DisplayFormats().ShortDateFormat);
    EditDateClose->setMinimumDate(kBlankDate);
    // When the date is at its minimum, the blank date, the edit shows this text instead of a date.
    EditDateClose->setSpecialValueText(QStringLiteral("  /  /  "));
    EditDateClose->setCalendarPopup(true);
    EditDateClose->setDate(kBlankDate);
    lbDateClose->setBuddy(EditDateClose);

    lbTimeClose = new QLabel(QStringLiteral("Resolution Time"), left);
    EditTimeClose = new QTimeEdit(left);
    EditTimeClose->setObjectName(QStringLiteral("EditTimeClose"));
    EditTimeClose->setDisplayFormat(DisplayFormats().ShortTimeFormat);
    lbTimeClose->setBuddy(EditTimeClose);

    CBEmail = new QCheckBox(QStringLiteral("Inform Client of call closure via email"), left);
    CBEmail->setObjectName(QStringLiteral("CBEmail"));
    CBEmail->hide();
    lbEmailMessage = new QLabel(QStringLiteral("Email Message"), left);
    lbEmailMessage->setObjectName(QStringLiteral("lbEmailMessage"));
    memEmailMess = Memo(QStringLiteral("memEmailMess"), left);
    lbEmailMessage->setBuddy(memEmailMess);

    btCloseCall = new QPushButton(QStringLiteral("Close Call"), left);
    btCloseCall->setObjectName(QStringLiteral("btCloseCall"));
    btCancel = new QPushButton(QStringLiteral("Don't Close Call"), left);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    auto* dates = new QFormLayout;
    dates->addRow(lbDateClose, EditDateClose);
    dates->addRow(lbTimeClose, EditTimeClose);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btCloseCall);
    buttons->addWidget(btCancel);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(lbResolution);
    leftLayout->addWidget(EditResolution, 2);
    leftLayout->addLayout(dates);
    leftLayout->addWidget(CBEmail);
    leftLayout->addWidget(lbEmailMessage);
    leftLayout->addWidget(memEmailMess, 1);
    leftLayout->addLayout(buttons);

    knowledgeBase_ = new QWidget(this);
    cbKBAddProb = new QCheckBox(QStringLiteral("Add Problem to KnowledgeBase"), knowledgeBase_);
    cbKBAddProb->setObjectName(QStringLiteral("cbKBAddProb"));
    // Both knowledge-base boxes start ticked, so under "P" the entries are added unless the user
    // clears them.
    cbKBAddProb->setChecked(true);
    GroupBox1 = new QGroupBox(knowledgeBase_);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    MemoProblemDescription = Memo(QStringLiteral("MemoProblemDescription"), GroupBox1);
    auto* problem = new QFormLayout(GroupBox1);
    problem->addRow(QStringLiteral("Code"), Edit1);
    problem->addRow(QStringLiteral("Description"), MemoProblemDescription);

    cbKBAddResl = new QCheckBox(QStringLiteral("Add Resolution to KnowledgeBase"), knowledgeBase_);
    cbKBAddResl->setObjectName(QStringLiteral("cbKBAddResl"));
    cbKBAddResl->setChecked(true);
    GroupBox2 = new QGroupBox(knowledgeBase_);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Edit2 = new QLineEdit(GroupBox2);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Memo2 = Memo(QStringLiteral("Memo2"), GroupBox2);
    auto* resolution = new QFormLayout(GroupBox2);
    resolution->addRow(QStringLiteral("Code"), Edit2);
    resolution->addRow(QStringLiteral("Description"), Memo2);

    auto* kbLayout = new QVBoxLayout(knowledgeBase_);
    kbLayout->setContentsMargins(0, 0, 0, 0);
    kbLayout->addWidget(cbKBAddProb);
    kbLayout->addWidget(GroupBox1, 1);
    kbLayout->addWidget(cbKBAddResl);
    kbLayout->addWidget(GroupBox2, 1);
    kbLayout->addStretch(0);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(left);
    layout->addWidget(knowledgeBase_, 1);
    // The dialog's size follows its layout's size hint, so hiding the knowledge-base panel in
    // SetOptions shrinks it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    knowledgeBase_->setMinimumWidth(300);

    // Each change of the resolution, including SetResolution, replaces Memo2's text, so the
    // resolution's knowledge-base description starts as the call's resolution.
    connect(EditResolution, &QPlainTextEdit::textChanged, this,
            [this] { Memo2->setPlainText(EditResolution->toPlainText()); });
    connect(btCloseCall, &QPushButton::clicked, this, &TCloseCall::CloseCallPressed);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TCloseCall::~TCloseCall() = default;

void TCloseCall::SetCloseDateTime(const QDateTime& value) {
    // An invalid or zero date-time shows the blank date with 00:00; otherwise the seconds are
    // dropped.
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
    // The double call number is truncated toward zero for the queries; for example, 1042.0 gives
    // 1042.
    const qint64 call = static_cast<qint64>(CallNumber);
    QString client;
    {
        THstmt s(db_);
        s.SetSQL(
            QStringLiteral("select probdesc, typemajr, typeminr, clper_co, client_co from qxcalls "
                           "where callnumber = :call"));
        s.ParamByName(QStringLiteral("call")) = call;
        s.Execute();
        // If the call is not found, the fields keep their values, which are empty on a new dialog.
        if (s.Fetch()) {
            MemoProblemDescription->setPlainText(s.Column(0).toString());
            typeMajor_ = s.Column(1).toString().trimmed();
            typeMinor_ = s.Column(2).toString().trimmed();
            contactCode_ = s.Column(3).toString().trimmed();
            client = s.Column(4).toString().trimmed();
            clientCode_ = client;
        }
    }

    // The contact is the call's contact at the call's client; its e-mail
    // system says whether the client hears of the closure.
    emailOption_ = QStringLiteral("N");
    // Without a contact no query runs and the option stays "N".
    if (!contactCode_.isEmpty()) {
        THstmt s(db_);
        // The join and both conditions compare codes trimmed on both sides. Only a contact with a
        // non-blank e-mail address is found, and the first row fetched is used.
        s.SetSQL(QStringLiteral(
            "select qxclicon.clpercode, qx_email.cls_email, qx_email.cls_text from qxclicon "
            "inner join qx_email on rtrim(ltrim(qx_email.code)) = rtrim(ltrim(qxclicon.email_sys)) "
            "where rtrim(ltrim(qxclicon.clpercode)) = :contact and rtrim(ltrim(qxclicon.cl_code)) "
            "= :client "
            "and qxclicon.email is not null and rtrim(ltrim(qxclicon.email)) <> ''"));
        s.ParamByName(QStringLiteral("contact")) = contactCode_;
        s.ParamByName(QStringLiteral("client")) = client;
        s.Execute();
        if (s.Fetch()) {
            const QString option = s.Column(1).toString().trimmed().toUpper();
            // Any other e-mail option, blank included, leaves the mail off and keeps the contact
            // code as it was read from the call.
            if (option == QLatin1String("A") || option == QLatin1String("O")) {
                emailOption_ = option;
                contactCode_ = s.Column(0).toString();  // as stored, for the queue's own look-up
                memEmailMess->setPlainText(s.Column(2).toString());
            }
        }
    }
    // The check box appears only under "O". The message label and box appear under "A" and "O".
    CBEmail->setVisible(emailOption_ == QLatin1String("O"));
    lbEmailMessage->setVisible(emailOption_ != QLatin1String("N"));
    memEmailMess->setVisible(emailOption_ != QLatin1String("N"));

    // Only "P" shows a knowledge-base part. "A" adds without asking, and "N" never adds.
    const bool promptProblem = Option(ProblemOption) == QLatin1String("P");
    const bool promptResolution = Option(ResolutionOption) == QLatin1String("P");
    cbKBAddProb->setVisible(promptProblem);
    GroupBox1->setVisible(promptProblem);
    cbKBAddResl->setVisible(promptResolution);
    GroupBox2->setVisible(promptResolution);
    knowledgeBase_->setVisible(promptProblem || promptResolution);
    adjustSize();
}

void TCloseCall::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TCloseCall::FormShow() {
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
        if (int n = TextColumnSize(db_, QStringLiteral("qxstdprb"), QStringLiteral("code")))
            Edit1->setMaxLength(n);
        if (int n = TextColumnSize(db_, QStringLiteral("qxrslhed"), QStringLiteral("code")))
            Edit2->setMaxLength(n);
        // Centres the dialog on the screen's available area. For example, a 400x300 dialog on a
        // 1920x1040 area at the origin moves to (959−199, 519−149) = (760, 370).
        if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    }
    // The focus goes to the resolution on every programmatic show, not only the first.
    EditResolution->setFocus();
}

void TCloseCall::CloseCallPressed() {
    try {
        btCloseCallClick();
    } catch (const ECloseCall& e) {
        ui::ShowError(e.Message(), this);
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
    } catch (const std::exception& e) {
        ui::ShowError(QString::fromUtf8(e.what()), this);
    }
}

// The edit cannot go below the blank date, so the test is true only at exactly that date.
bool TCloseCall::DateIsBlank() const { return EditDateClose->date() <= kBlankDate; }

// The query already matches on trimmed codes, and the loop compares again. It returns false at the
// first equal code and true when no row is fetched.
bool TCloseCall::CodeUnique(const QString& table, const QString& code) {
    THstmt s(db_);
    s.SetSQL(QStringLiteral("select code from %1 where rtrim(ltrim(code)) = :code").arg(table));
    s.ParamByName(QStringLiteral("code")) = code.trimmed();
    s.Execute();
    while (s.Fetch()) {
        if (s.Column(0).toString().trimmed() == code.trimmed()) return false;
    }
    return true;
}

bool TCloseCall::StdProbCodeUnique(const QString& code) {
    return CodeUnique(QStringLiteral("qxstdprb"), code);
}

bool TCloseCall::StdReslCodeUnique(const QString& code) {
    return CodeUnique(QStringLiteral("qxrslhed"), code);
}

// A random whole number from 0 to 99999998 as decimal text without leading zeros, such as "4821".
QString TCloseCall::GenerateRandomKey() {
    return QString::number(QRandomGenerator::global()->bounded(99999999));
}

// For "P" with the box ticked, the typed code must be non-blank and not already in the table;
// otherwise the focus moves to it and ECloseCall is thrown. For "A", random codes are drawn into
// the line edit until one is free, replacing anything typed. "N", or "P" unticked, checks nothing.
void TCloseCall::CheckKey(const QString& option, QCheckBox* box, QLineEdit* edit,
                          const QString& table, const QString& what) {
    const QString o = Option(option);
    if (o == QLatin1String("P") && box->isChecked()) {
        const QString code = edit->text().trimmed();
        if (code.isEmpty()) {
            edit->setFocus();
            throw ECloseCall(QStringLiteral("Standard %1 Code cannot be left blank").arg(what));
        }
        if (!CodeUnique(table, code)) {
            edit->setFocus();
            throw ECloseCall(
                QStringLiteral("Standard %1 Code already exists - please enter a unique code")
                    .arg(what));
        }
    } else if (o == QLatin1String("A")) {
        // Each draw costs a query, and the loop ends only when a free code is found.
        do {
            edit->setText(GenerateRandomKey());
        } while (!CodeUnique(table, edit->text()));
    }
}

void TCloseCall::CheckStdProbKey() {
    CheckKey(ProblemOption, cbKBAddProb, Edit1, QStringLiteral("qxstdprb"),
             QStringLiteral("Problem"));
}

void TCloseCall::CheckStdReslKey() {
    CheckKey(ResolutionOption, cbKBAddResl, Edit2, QStringLiteral("qxrslhed"),
             QStringLiteral("Resolution"));
}

void TCloseCall::btCloseCallClick() {
    // The checks run in this order and the first failure throws. So the date is reported before
    // the resolution, and the problem code before the resolution code, and nothing is written
    // until all pass.
    if (DateIsBlank()) {
        EditDateClose->setFocus();
        throw ECloseCall(QStringLiteral("Call Resolution Date cannot be left blank"));
    }
    if (EditResolution->toPlainText().trimmed().isEmpty()) {
        EditResolution->setFocus();
        throw ECloseCall(QStringLiteral("Call Resolution cannot be left blank"));
    }
    CheckStdProbKey();
    CheckStdReslKey();
    // accept() runs only when WriteClose returns, so any thrown error leaves the dialog open.
    WriteClose();
    accept();
}

void TCloseCall::WriteClose() {
    const qint64 call = static_cast<qint64>(CallNumber);
    // Date and time are combined with the seconds dropped. The blank date is refused earlier, so
    // it never gets here.
    const QDateTime closed(EditDateClose->date(),
                           QTime(EditTimeClose->time().hour(), EditTimeClose->time().minute()));
    const QString user = UserCode.trimmed();
    const QString problemOption = Option(ProblemOption);
    const QString resolutionOption = Option(ResolutionOption);
    // An entry is added always under "A", under "P" only with its box ticked, and never under "N".
    const bool addProblem = problemOption == QLatin1String("A") ||
                            (problemOption == QLatin1String("P") && cbKBAddProb->isChecked());
    const bool addResolution = resolutionOption == QLatin1String("A") ||
                               (resolutionOption == QLatin1String("P") && cbKBAddResl->isChecked());
    const bool sendMail = emailOption_ == QLatin1String("A") ||
                          (emailOption_ == QLatin1String("O") && CBEmail->isChecked());

    // All or nothing; inside the caller's transaction when one is open.
    TTransaction transaction(db_, TTransaction::kJoinOpen);

    {
        // Only an open call is closed, so a second close never charges twice.
        THstmt s(db_);
        // The status is right-trimmed, so a padded 'O ' still counts as open.
        s.SetSQL(QStringLiteral(
            "update qxcalls set stat = 'C', probresl = :resolution, dateclose = :closed "
            "where callnumber = :call and rtrim(stat) = 'O'"));
        s.ParamByName(QStringLiteral("resolution")) = EditResolution->toPlainText();
        s.ParamByName(QStringLiteral("closed")) = closed;
        s.ParamByName(QStringLiteral("call")) = call;
        s.Execute();
        // A row count other than 1 means nothing was closed. A count query then tells a call that
        // exists but is not open from one that does not exist, and the throw skips Commit.
        if (s.RowCount() != 1) {
            THstmt exists(db_);
            exists.SetSQL(QStringLiteral("select count(*) from qxcalls where callnumber = :call"));
            exists.ParamByName(QStringLiteral("call")) = call;
            exists.Execute();
            const bool found = exists.Fetch() && exists.Column(0).toLongLong() > 0;
            throw ECloseCall(
                found ? QStringLiteral("Call %1 is not open - it may already have been closed")
                            .arg(call)
                      : QStringLiteral("Call %1 does not exist").arg(call));
        }
    }
    // The history action, the SLA charge and the mail are given the same connection after the
    // status change.
    AddCallAction(QStringLiteral("CLOSE"), user, user, CallNumber, QStringLiteral("Call Closed"),
                  db_);
    UpdateSlaBalance(QStringLiteral("ADD"), db_, CallNumber, 0);
    if (sendMail) {
        // The mail goes to the contact code found by SetOptions, for the call's client; the first
        // argument is passed empty.
        QueueOutgoingMessage(QString(), contactCode_, QStringLiteral("Call Closure Notification"),
                             memEmailMess->toPlainText(), QStringLiteral("E"), db_, clientCode_);
    }
    // The problem row takes the call's major and minor type codes read by SetOptions.
    if (addProblem) {
        THstmt s(db_);
        s.SetSQL(
            QStringLiteral("insert into qxstdprb (code, probdesc, majcode, mincode) "
                           "values (:code, :description, :major, :minor)"));
        s.ParamByName(QStringLiteral("code")) = Edit1->text().trimmed();
        s.ParamByName(QStringLiteral("description")) = MemoProblemDescription->toPlainText();
        s.ParamByName(QStringLiteral("major")) = typeMajor_;
        s.ParamByName(QStringLiteral("minor")) = typeMinor_;
        s.Execute();
    }
    if (addResolution) {
        THstmt s(db_);
        s.SetSQL(
            QStringLiteral("insert into qxrslhed (code, resldesc) values (:code, :description)"));
        s.ParamByName(QStringLiteral("code")) = Edit2->text().trimmed();
        s.ParamByName(QStringLiteral("description")) = Memo2->toPlainText();
        s.Execute();
    }
    // The link is inserted only when both entries are added and both boxes are ticked. This
    // applies even under "A", where the boxes are hidden. Its confidence is fixed at 100.
    if (addProblem && addResolution && cbKBAddProb->isChecked() && cbKBAddResl->isChecked()) {
        THstmt s(db_);
        s.SetSQL(QStringLiteral(
            "insert into qxprlink (pcode, rcode, confidence) values (:problem, :resolution, 100)"));
        s.ParamByName(QStringLiteral("problem")) = Edit1->text().trimmed();
        s.ParamByName(QStringLiteral("resolution")) = Edit2->text().trimmed();
        s.Execute();
    }
    // Commit is reached only when every statement above has succeeded.
    transaction.Commit();
}
