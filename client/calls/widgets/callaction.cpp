/*
 * A dialog bound to one row of a call's actions through a TDataSource, with code lookups for who
 * acted, who is assigned and the action type. On first show it loads any saved layout, limits the
 * comment length and reads the call contact's e-mail option, which decides whether a notification
 * is offered, always sent or hidden. When inserting, OK hands the write to the actions navigator
 * and then re-reads the row, audits the addition and may queue an e-mail. For an existing row, OK
 * only closes. Any way of rejecting cancels a pending edit of the row.
 */
#include "client/calls/widgets/callaction.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCursor>
#include <QTimeEdit>

#include "framework/calls/callroutines.h"
#include "framework/calls/contactmail.h"
#include "framework/databinding/datasource.h"
#include "framework/databinding/widgets/datetimebinding.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/memolimit.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/forms/windowhost.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/fullname.h"
#include "framework/sql/sqldialect.h"
#include "framework/widgets/centre.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

namespace {

// Applies the settings shared by the dialog's three lookups: a code column taken from "code" plus
// a description expression. Typing a code is allowed, and the description panel follows browsing.
void SetUpLookup(THKWDBReference* c, THdbc& db, const QString& table, const QString& description,
                 const QString& title) {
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
}

}  // namespace

TfrmCallAction::TfrmCallAction(TLoginContext& context, TDataSource* source,
                               Tswdbnavigator* navigator, QWidget* parent, TWindowHost* host)
    : QDialog(parent), source_(source), navigator_(navigator), context_(context), host_(host) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    const TSqlDialect& dialect = context_.Dialect();
    // The dialog's full-name expression over "sname"; each user lookup appends its own alias
    // ("fullname", "assignedname") so the description matches the column the action row reads
    // under that name.
    const QString userName = FullNameExpression(dialect, QString(), QStringLiteral("sname"));

    setupUi(this);

    // Duration runs from 0 to 999999.99, while cost may be negative; both take two decimals.
    EdDuration->setValidator(new QDoubleValidator(0, 999999.99, 2, EdDuration));
    EdCost->setValidator(new QDoubleValidator(-9999999999.99, 9999999999.99, 2, EdCost));
    SetUpLookup(ActionBy, context_.Db(), QStringLiteral("qxusers"),
                userName + QStringLiteral(" fullname"), QStringLiteral("User"));
    SetUpLookup(ActionAssigned, context_.Db(), QStringLiteral("qxusers"),
                userName + QStringLiteral(" assignedname"), QStringLiteral("User"));
    SetUpLookup(ActionType, context_.Db(), QStringLiteral("qxacttyp"), QStringLiteral("actdesc"),
                QStringLiteral("Action Type"));
    // System action types are written by the programs only.
    ActionType->SetRowCondition(QStringLiteral("coalesce(sysact, 'F') <> 'T'"));
    // Stays hidden unless FormShow finds the contact's option is "O".
    CBEmail->hide();

    TOEDataSet* actions = source_->DataSet();
    BindDateAndTime(EdDate, EdTime, source_, QStringLiteral("act_date"));
    TFieldBinding::Bind(EdDuration, source_, QStringLiteral("act_durat"));
    // Pairs each lookup with its action column so the loop below binds all three the same way.
    const struct {
        THKWDBReference* lookup;
        const char* field;
    } lookups[] = {{ActionBy, "person_co"}, {ActionAssigned, "assigned"}, {ActionType, "act_co"}};
    for (const auto& l : lookups) {
        THKWDBReference* c = l.lookup;
        c->SetDataSet(actions);
        c->SetDataField(QString::fromLatin1(l.field));
        // Called once the data set and field are set on the lookup.
        c->Loaded();
        // A change to the field refreshes the lookup through LinkChanged, and the binding asks
        // ReferenceIsValid whether the typed code is acceptable.
        TFieldBinding::BindControl(
            c, source_, QString::fromLatin1(l.field), [c] { c->LinkChanged(); },
            [c] { return c->ReferenceIsValid(); });
    }
    TFieldBinding::Bind(MemComments, source_, QStringLiteral("act_coment"));
    TFieldBinding::Bind(EdCost, source_, QStringLiteral("act_cost"));
    TFieldBinding::Bind(EdCompleted, source_, QStringLiteral("completed"));

    connect(btOK, &QPushButton::clicked, this, &TfrmCallAction::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &TfrmCallAction::btCancelClick);
}

TfrmCallAction::~TfrmCallAction() = default;

// False for a null or inactive source; true only while the actions data set is in insert state.
bool TfrmCallAction::Inserting() const {
    return source_ && source_->Active() && source_->DataSet()->GetState() == TOEDataSet::dsInsert;
}

// The call row is the navigator's master data set when there is one, else the host's active call;
// null when neither exists, which ReadEmailSettings treats as "no e-mail".
TOEDataSet* TfrmCallAction::Call() const {
    if (navigator_ && navigator_->MasterDataSource())
        return navigator_->MasterDataSource()->DataSet();
    return host_ ? host_->ActiveCallData() : nullptr;
}

void TfrmCallAction::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // shown_ makes FormShow run once, so re-showing the dialog does not reload the layout or move
    // the focus again.
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    FormShow();
    CentreOnScreen(this);
}

void TfrmCallAction::FormShow() {
    // The saved layout first: what the state hides below wins over it.
    if (host_) host_->LoadFormDesign(this);
    // Comments no longer than their column.
    const TField* comment =
        source_->Active() ? source_->DataSet()->FindField(QStringLiteral("act_coment")) : nullptr;
    // A column of size 255 gives a limit of 255; a size of 0 or 1000000 or more, or no field at
    // all, passes 0.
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
    // "O" shows the checkbox and the message, "A" shows the message only, and "N" hides all three.
    CBEmail->setVisible(emailOption_ == QLatin1String("O"));
    lbEmailMessage->setVisible(emailOption_ != QLatin1String("N"));
    memEmailMess->setVisible(emailOption_ != QLatin1String("N"));
    // A designed size stays; otherwise the dialog fits what it shows.
    if (!property("designApplied").toBool()) adjustSize();
}

void TfrmCallAction::ReadEmailSettings() {
    // Reset first, so every early return below leaves e-mail off.
    emailOption_ = QStringLiteral("N");
    TOEDataSet* call = Call();
    if (!call || !call->Active() || call->IsEmpty()) return;
    contactCode_ = call->FieldByName(QStringLiteral("clper_co")).AsString().trimmed();
    clientCode_ = call->FieldByName(QStringLiteral("client_co")).AsString().trimmed();
    if (contactCode_.isEmpty()) return;
    // A database error is shown and leaves the option at "N", so no mail is offered or sent.
    try {
        const TContactMail mail = ReadContactMail(context_.Db(), contactCode_, clientCode_,
                                                  TContactMail::TNotice::Action);
        emailOption_ = mail.Option;
        // The message box is filled only when mail may go out.
        if (emailOption_ != QLatin1String("N")) memEmailMess->setPlainText(mail.Text);
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
    }
}

void TfrmCallAction::btOKClick() {
    // An existing action is only viewed, so OK just closes.
    if (!Inserting()) {
        accept();
        return;
    }
    // The navigator numbers, checks and writes the action; a refusal has been
    // shown and the dialog stays open.
    if (!navigator_ || !navigator_->PostAndAudit()) return;
    TOEDataSet* actions = source_->DataSet();
    // Type and call number are read from the row just posted, before the refresh re-reads it.
    const QString type = actions->FieldByName(QStringLiteral("act_co")).AsString().trimmed();
    // As in the title of the bookmark dialog, the cast keeps a large call number out of exponent
    // notation.
    const QString call =
        QString::number(qlonglong(actions->FieldByName(QStringLiteral("callnumber")).AsFloat()));
    try {
        // Read again, on the new action, for the names its codes stand for.
        source_->Refresh();
    } catch (const EOdbcError& e) {
        // The action is already written, so a failed refresh is shown and the audit and mail still
        // go ahead.
        ui::ShowError(e.Message(), this);
    }
    try {
        context_.AuditEvent(
            QStringLiteral("CAACAD"),
            QStringLiteral("Call Action ") + type + QStringLiteral(" added for Call ") + call);
        // "A" always sends; "O" sends only when the operator ticked the box; "N" never sends.
        const bool send = emailOption_ == QLatin1String("A") ||
                          (emailOption_ == QLatin1String("O") && CBEmail->isChecked());
        if (send)
            QueueOutgoingMessage(
                QString(), contactCode_, QStringLiteral("Call Action Notification"),
                memEmailMess->toPlainText(), QStringLiteral("E"), context_.Db(), clientCode_);
    } catch (const EOdbcError& e) {
        // The action has been written, so after an audit or mail failure is shown the dialog still
        // accepts.
        ui::ShowError(e.Message(), this);
    }
    accept();
}

void TfrmCallAction::btCancelClick() { reject(); }

void TfrmCallAction::reject() {
    // Because this overrides the reject slot, Esc and the window's close go through it too; an
    // unsaved new or edited action is cancelled rather than left in the data set.
    if (source_ && source_->Editing()) source_->Cancel();
    QDialog::reject();
}
