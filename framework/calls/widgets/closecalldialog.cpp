#include "framework/calls/widgets/closecalldialog.h"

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
#include <QScreen>
#include <QShowEvent>
#include <QTextCursor>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "framework/calls/closurefacts.h"
#include "framework/databinding/widgets/memolimit.h"
#include "framework/databinding/displayformats.h"
#include "framework/sql/hkw_lib.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"

namespace {

// The date edit shows this date, the zero date, as its blank mask.
const QDate kBlankDate(1899, 12, 30);
constexpr int kNarrowWidth = 234;

// The longest text a column takes, from the description of a query on it; 0
// when it has no limit (memo columns) or cannot be told.
int TextColumnSize(THdbc& db, const QString& table, const QString& column) {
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

QPlainTextEdit* Memo(const QString& name, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setTabChangesFocus(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return memo;
}

}  // namespace

TCloseCall::TCloseCall(THdbc& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("CloseCall"));
    setWindowTitle(QStringLiteral("Close Call"));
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
    layout->setSizeConstraint(QLayout::SetFixedSize);
    knowledgeBase_->setMinimumWidth(300);

    connect(EditResolution, &QPlainTextEdit::textChanged, this,
            [this] { Memo2->setPlainText(EditResolution->toPlainText()); });
    connect(btCloseCall, &QPushButton::clicked, this, &TCloseCall::CloseCallPressed);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TCloseCall::~TCloseCall() = default;

void TCloseCall::SetCloseDateTime(const QDateTime& value) {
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
    const TCallClosureFacts facts = ReadCallClosureFacts(db_, CallNumber);
    MemoProblemDescription->setPlainText(facts.ProblemDescription);
    emailOption_ = facts.EmailOption;
    if (emailOption_ != QLatin1String("N")) memEmailMess->setPlainText(facts.ClosureText);
    CBEmail->setVisible(emailOption_ == QLatin1String("O"));
    lbEmailMessage->setVisible(emailOption_ != QLatin1String("N"));
    memEmailMess->setVisible(emailOption_ != QLatin1String("N"));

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
        if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    }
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

bool TCloseCall::DateIsBlank() const { return EditDateClose->date() <= kBlankDate; }

TCloseCallRequest TCloseCall::Request() const {
    TCloseCallRequest r;
    r.CallNumber = CallNumber;
    r.UserCode = UserCode;
    r.Resolution = EditResolution->toPlainText();
    if (!DateIsBlank())
        r.DateClose = QDateTime(EditDateClose->date(), QTime(EditTimeClose->time().hour(),
                                                             EditTimeClose->time().minute()));
    r.QueueClosureMail = emailOption_ == QLatin1String("A") ||
                         (emailOption_ == QLatin1String("O") && CBEmail->isChecked());
    r.ClosureMailText = memEmailMess->toPlainText();
    const auto entry = [](const QString& option, const QCheckBox* box, const QLineEdit* code,
                          const QPlainTextEdit* description) {
        TKnowledgeBaseEntry e;
        const QString o = KnowledgeBaseOption(option);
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
        case ECloseCall::TPart::Call:
            break;
    }
}

void TCloseCall::btCloseCallClick() {
    try {
        CloseCall(db_, Request());
    } catch (const ECloseCall& e) {
        FocusPart(e.Part());
        throw;
    }
    accept();
}
