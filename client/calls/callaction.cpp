/*
 * Builds the "Call Action" dialog in code and binds each control to a field of the action row in
 * source_. On its first show the dialog limits the comment to its column size and reads whether
 * the call's contact takes email. It then shows the email controls to match and centres itself. OK
 * on a row being inserted posts it through the navigator, writes an audit event and may queue an
 * email; OK on any other row only closes the dialog. Every reject cancels the pending edit. The
 * call is the navigator's master row, or else the host's active call.
 */
#include "client/calls/callaction.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextCursor>
#include <QTimeEdit>

#include "client/calls/callwindowhost.h"
#include "framework/calls/widgets/callroutines.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/databinding/datasource.h"
#include "framework/databinding/widgets/datetimebinding.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/memolimit.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/fullname.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"

namespace {

QLabel* Caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// Builds a code lookup over the given table's code column. The description expression is shown in
// its panel, and typing a code is allowed.
THKWDBReference* Lookup(THdbc& db, const QString& name, const QString& table,
                        const QString& description, const QString& title, QWidget* parent) {
    auto* c = new THKWDBReference(parent);
    c->setObjectName(name);
    c->SetHdbc(&db);
    c->SetTable(table);
    c->SetLookupField(QStringLiteral("code"));
    c->SetLookupDisplay(description);
    c->SetColumns(
        {{QStringLiteral("code"), title, 0}, {description, QStringLiteral("Description"), 0}});
    c->SetComboWidth(90);
    c->SetPanelWidth(200);
    c->SetAllowTyping(true);
    c->SetBrowsingUpdatePanel(true);
    c->SetPanelDisplayFromSource(true);
    c->setFocusPolicy(Qt::StrongFocus);  // one field of the tab order
    return c;
}

}  // namespace

TfrmCallAction::TfrmCallAction(TLoginContext& context, TDataSource* source,
                               Tswdbnavigator* navigator, QWidget* parent, TCallWindowHost* host)
    : QDialog(parent), source_(source), navigator_(navigator), context_(context), host_(host) {
    setObjectName(QStringLiteral("frmCallAction"));
    setWindowTitle(QStringLiteral("Call Action"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    const TSqlDialect& dialect = context_.Dialect();
    // The same full-name expression is aliased once as fullname and once as assignedname, giving
    // the two user lookups distinct display columns.
    const QString userName = FullNameExpression(dialect, QString(), QStringLiteral("sname"));

    EdDate = new TNullableDateEdit(this);
    EdDate->setObjectName(QStringLiteral("EdDate"));
    EdTime = new QTimeEdit(this);
    EdTime->setObjectName(QStringLiteral("EdTime"));
    EdDuration = new QLineEdit(this);
    EdDuration->setObjectName(QStringLiteral("EdDuration"));
    // Duration accepts 0 through 999999.99 with at most two decimals.
    EdDuration->setValidator(new QDoubleValidator(0, 999999.99, 2, EdDuration));
    EdDuration->setMaximumWidth(90);
    ActionBy = Lookup(context_.Db(), QStringLiteral("ActionBy"), QStringLiteral("qxusers"),
                      userName + QStringLiteral(" fullname"), QStringLiteral("User"), this);
    ActionAssigned =
        Lookup(context_.Db(), QStringLiteral("ActionAssigned"), QStringLiteral("qxusers"),
               userName + QStringLiteral(" assignedname"), QStringLiteral("User"), this);
    ActionType = Lookup(context_.Db(), QStringLiteral("ActionType"), QStringLiteral("qxacttyp"),
                        QStringLiteral("actdesc"), QStringLiteral("Action Type"), this);
    MemComments = new QPlainTextEdit(this);
    MemComments->setObjectName(QStringLiteral("MemComments"));
    MemComments->setTabChangesFocus(true);
    MemComments->setFixedHeight(56);
    EdCost = new QLineEdit(this);
    EdCost->setObjectName(QStringLiteral("EdCost"));
    EdCost->setValidator(new QDoubleValidator(-9999999999.99, 9999999999.99, 2, EdCost));
    EdCost->setMaximumWidth(110);
    EdCompleted = new TNullableDateEdit(this);
    EdCompleted->setObjectName(QStringLiteral("EdCompleted"));
    CBEmail = new QCheckBox(QStringLiteral("Inform Client of action via email"), this);
    CBEmail->setObjectName(QStringLiteral("CBEmail"));
    // The checkbox stays hidden unless FormShow finds the email option "O".
    CBEmail->hide();
    lbEmailMessage = Caption(QStringLiteral("Email Message"), this);
    lbEmailMessage->setObjectName(QStringLiteral("lbEmailMessage"));
    memEmailMess = new QPlainTextEdit(this);
    memEmailMess->setObjectName(QStringLiteral("memEmailMess"));
    memEmailMess->setTabChangesFocus(true);
    memEmailMess->setFixedHeight(80);
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    // Captions go in column 0 and controls in column 1, which takes all extra width; the button
    // row spans both columns.
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    int row = 0;
    auto* when = new QHBoxLayout;
    when->addWidget(EdDate);
    when->addWidget(Caption(QStringLiteral("Time"), this));
    when->addWidget(EdTime);
    when->addSpacing(16);
    when->addWidget(Caption(QStringLiteral("Duration"), this));
    when->addWidget(EdDuration);
    when->addStretch(1);
    grid->addWidget(Caption(QStringLiteral("Date"), this), row, 0);
    grid->addLayout(when, row++, 1);
    grid->addWidget(Caption(QStringLiteral("By"), this), row, 0);
    grid->addWidget(ActionBy, row++, 1);
    grid->addWidget(Caption(QStringLiteral("Assigned To"), this), row, 0);
    grid->addWidget(ActionAssigned, row++, 1);
    grid->addWidget(Caption(QStringLiteral("Action Type"), this), row, 0);
    grid->addWidget(ActionType, row++, 1);
    grid->addWidget(Caption(QStringLiteral("Comments"), this), row, 0, Qt::AlignTop);
    grid->addWidget(MemComments, row++, 1);
    auto* costs = new QHBoxLayout;
    costs->addWidget(EdCost);
    costs->addSpacing(16);
    costs->addWidget(Caption(QStringLiteral("Completed"), this));
    costs->addWidget(EdCompleted);
    costs->addStretch(1);
    grid->addWidget(Caption(QStringLiteral("Cost"), this), row, 0);
    grid->addLayout(costs, row++, 1);
    grid->addWidget(CBEmail, row++, 1);
    grid->addWidget(lbEmailMessage, row, 0, Qt::AlignTop);
    grid->addWidget(memEmailMess, row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    grid->addLayout(buttons, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    TOEDataSet* actions = source_->DataSet();
    // The date and time edits together write the single field act_date.
    BindDateAndTime(EdDate, EdTime, source_, QStringLiteral("act_date"));
    TFieldBinding::Bind(EdDuration, source_, QStringLiteral("act_durat"));
    const struct {
        THKWDBReference* lookup;
        const char* field;
    } lookups[] = {{ActionBy, "person_co"}, {ActionAssigned, "assigned"}, {ActionType, "act_co"}};
    for (const auto& l : lookups) {
        THKWDBReference* c = l.lookup;
        c->SetDataSet(actions);
        c->SetDataField(QString::fromLatin1(l.field));
        // Data set and field are set before Loaded. The binding then gets LinkChanged as its
        // refresh callback and ReferenceIsValid as its check.
        c->Loaded();
        TFieldBinding::BindControl(
            c, source_, QString::fromLatin1(l.field), [c] { c->LinkChanged(); },
            [c] { return c->ReferenceIsValid(); });
    }
    TFieldBinding::Bind(MemComments, source_, QStringLiteral("act_coment"));
    TFieldBinding::Bind(EdCost, source_, QStringLiteral("act_cost"));
    TFieldBinding::Bind(EdCompleted, source_, QStringLiteral("completed"));
    // The tab order runs down the layout and ends at OK and then Cancel.
    QWidget::setTabOrder(EdDate, EdTime);
    QWidget::setTabOrder(EdTime, EdDuration);
    QWidget::setTabOrder(EdDuration, ActionBy);
    QWidget::setTabOrder(ActionBy, ActionAssigned);
    QWidget::setTabOrder(ActionAssigned, ActionType);
    QWidget::setTabOrder(ActionType, MemComments);
    QWidget::setTabOrder(MemComments, EdCost);
    QWidget::setTabOrder(EdCost, EdCompleted);
    QWidget::setTabOrder(EdCompleted, CBEmail);
    QWidget::setTabOrder(CBEmail, memEmailMess);
    QWidget::setTabOrder(memEmailMess, btOK);
    QWidget::setTabOrder(btOK, btCancel);

    connect(btOK, &QPushButton::clicked, this, &TfrmCallAction::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &TfrmCallAction::btCancelClick);
}

TfrmCallAction::~TfrmCallAction() = default;

bool TfrmCallAction::Inserting() const {
    // An existing row that is being edited does not count as inserting, and neither does a missing
    // or inactive source.
    return source_ && source_->Active() && source_->DataSet()->GetState() == TOEDataSet::dsInsert;
}

TOEDataSet* TfrmCallAction::Call() const {
    // The navigator's master data set is used first. Without it, the host's active call is used,
    // and without a host the result is null.
    if (navigator_ && navigator_->MasterDataSource())
        return navigator_->MasterDataSource()->DataSet();
    return host_ ? host_->ActiveCallData() : nullptr;
}

void TfrmCallAction::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow runs only on the first non-spontaneous show; later shows keep the size and
    // position.
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    FormShow();
    // The dialog is centred on the available area of its own screen, or of the primary screen when
    // it has none.
    if (const QScreen* screen =
            this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void TfrmCallAction::FormShow() {
    // Comments no longer than their column.
    const TField* comment =
        source_->Active() ? source_->DataSet()->FindField(QStringLiteral("act_coment")) : nullptr;
    // A column size of 255 gives a limit of 255. A size of 0, or of 1000000 and more, gives 0, as
    // does a closed source or a missing field.
    const int limit =
        comment && comment->Size() > 0 && comment->Size() < 1000000 ? comment->Size() : 0;
    LimitMemoLength(MemComments, limit);
    if (!Inserting()) {
        // An action already written is only shown.
        btCancel->hide();
        btOK->setFocus();
    } else {
        ActionType->setFocus();
    }
    ReadEmailSettings();
    // "O" shows the checkbox and the message. "A" shows the message without the checkbox, because
    // the email is always sent. "N" hides both.
    CBEmail->setVisible(emailOption_ == QLatin1String("O"));
    lbEmailMessage->setVisible(emailOption_ != QLatin1String("N"));
    memEmailMess->setVisible(emailOption_ != QLatin1String("N"));
    if (host_) host_->LoadFormDesign(this);
    // The size is adjusted last, after the visibility changes and the host's form design, so the
    // dialog fits only the visible controls.
    adjustSize();
}

void TfrmCallAction::ReadEmailSettings() {
    // Every early return keeps "N": no call, an inactive or empty call, or a call without a
    // contact.
    emailOption_ = QStringLiteral("N");
    TOEDataSet* call = Call();
    if (!call || !call->Active() || call->IsEmpty()) return;
    // The trimmed codes are kept in members because btOKClick uses them when queueing the email.
    contactCode_ = call->FieldByName(QStringLiteral("clper_co")).AsString().trimmed();
    clientCode_ = call->FieldByName(QStringLiteral("client_co")).AsString().trimmed();
    if (contactCode_.isEmpty()) return;
    try {
        // The call's contact at the call's client, with an address.
        THstmt s(context_.Db());
        // Both sides of every code comparison are trimmed, so padded codes still match. Only a
        // contact with a non-blank address, whose email system's act_email is not 'N', yields a
        // row.
        s.SetSQL(QStringLiteral(
            "select qx_email.act_email, qx_email.act_text from qxclicon "
            "inner join qx_email on rtrim(ltrim(qx_email.code)) = rtrim(ltrim(qxclicon.email_sys)) "
            "where rtrim(ltrim(qxclicon.clpercode)) = :contact "
            "and rtrim(ltrim(qxclicon.cl_code)) = :client "
            "and qxclicon.email is not null and rtrim(ltrim(qxclicon.email)) <> '' "
            "and qx_email.act_email <> 'N'"));
        s.ParamByName(QStringLiteral("contact")) = contactCode_;
        s.ParamByName(QStringLiteral("client")) = clientCode_;
        s.Execute();
        // Only the first matching row is used; no row leaves "N".
        if (!s.Fetch()) return;
        const QString option = s.Column(0).toString().trimmed().toUpper();
        // The option is compared after trimming and upper-casing, so " a " counts as "A"; any
        // value other than A or O leaves "N".
        if (option != QLatin1String("A") && option != QLatin1String("O")) return;
        emailOption_ = option;
        memEmailMess->setPlainText(s.Column(1).toString());
    } catch (const EOdbcError& e) {
        // A database error is shown, and the dialog still opens.
        ui::ShowError(e.Message(), this);
    }
}

void TfrmCallAction::btOKClick() {
    if (!Inserting()) {
        // A row that is not being inserted is never written here; OK only closes the dialog.
        accept();
        return;
    }
    // The navigator numbers, checks and writes the action; a refusal has been
    // shown and the dialog stays open.
    if (!navigator_ || !navigator_->PostAndAudit()) return;
    TOEDataSet* actions = source_->DataSet();
    // The type and call number are read from the current row after the post has written it.
    const QString type = actions->FieldByName(QStringLiteral("act_co")).AsString().trimmed();
    const QString call =
        QString::number(qlonglong(actions->FieldByName(QStringLiteral("callnumber")).AsFloat()));
    try {
        context_.AuditEvent(
            QStringLiteral("CAACAD"),
            QStringLiteral("Call Action ") + type + QStringLiteral(" added for Call ") + call);
        // The email is sent when the option is "A", or when it is "O" and the box is ticked.
        const bool send = emailOption_ == QLatin1String("A") ||
                          (emailOption_ == QLatin1String("O") && CBEmail->isChecked());
        if (send)
            QueueOutgoingMessage(
                QString(), contactCode_, QStringLiteral("Call Action Notification"),
                memEmailMess->toPlainText(), QStringLiteral("E"), context_.Db(), clientCode_);
    } catch (const EOdbcError& e) {
        // The action is already written at this point, so an ODBC error in the audit or the
        // queueing is shown and the dialog is still accepted.
        ui::ShowError(e.Message(), this);
    }
    accept();
}

void TfrmCallAction::btCancelClick() { reject(); }

void TfrmCallAction::reject() {
    // Every reject passes through here, including Escape, so a row still being inserted or edited
    // is cancelled.
    if (source_ && source_->Editing()) source_->Cancel();
    QDialog::reject();
}
