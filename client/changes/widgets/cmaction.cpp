/*
 * Adds, edits or shows one action of the project shown in the projects window, through fields
 * bound to the actions source it is given. The constructor binds each control to its column, and
 * on the first show that is not spontaneous, showEvent runs FormShow once. FormShow limits the
 * comment length and sets the buttons for editing or viewing. OK hands the row to the navigator,
 * writes an audit line and refreshes the source. reject cancels any pending edit, through the
 * navigator when there is one.
 */
#include "client/changes/widgets/cmaction.h"

#include <QDoubleValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimeEdit>

#include "client/changes/projectlinks.h"
#include "client/resources/widgets/registerlookup.h"
#include "client/users/widgets/userwindowparts.h"
#include "framework/databinding/datasource.h"
#include "framework/databinding/widgets/datetimebinding.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/memolimit.h"
#include "framework/forms/windowhost.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/centre.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

TfrmCMAction::TfrmCMAction(TLoginContext& context, TDataSource* source, Tswdbnavigator* navigator,
                           QWidget* parent, TWindowHost* host)
    : QDialog(parent), context_(context), source_(source), navigator_(navigator), host_(host) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setupUi(this);
    // Both duration fields accept 0 to 99999.99, with at most two decimals.
    for (QLineEdit* e : {EdEstDurat, EdActDurat})
        e->setValidator(new QDoubleValidator(0, 99999.99, 2, e));
    SetUpUserLookup(CMActUser, context_, source_, QStringLiteral("usercode"),
                    QStringLiteral("Name"), true);
    SetUpRegisterLookup(CMActType, source_, {"acttype", "qxcmacty", "code", "actdesc"}, 90, 170);
    TFieldBinding::Bind(EdEstDurat, source_, QStringLiteral("estdurat"));
    TFieldBinding::Bind(EdActDurat, source_, QStringLiteral("actdurat"));
    // A date edit and a time edit share one field, so both halves make up the single startdate
    // value (and enddate below).
    BindDateAndTime(EdStartDate, EdStartTime, source_, QStringLiteral("startdate"));
    BindDateAndTime(EdEndDate, EdEndTime, source_, QStringLiteral("enddate"));
    TFieldBinding::Bind(MemComments, source_, QStringLiteral("comments"));
    connect(btOK, &QPushButton::clicked, this, &TfrmCMAction::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &TfrmCMAction::btCancelClick);
}

TfrmCMAction::~TfrmCMAction() = default;

// True only when a source is given and it reports an edit or insert in progress; otherwise the
// dialog only shows the action.
bool TfrmCMAction::Editing() const { return source_ && source_->Editing(); }

void TfrmCMAction::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as restoring from minimised, and every later show skip the setup, so
    // the design is loaded and the dialog centred only once.
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    FormShow();
    CentreOnScreen(this);
}

void TfrmCMAction::FormShow() {
    if (host_) host_->LoadFormDesign(this);
    const TField* comment =
        source_->Active() ? source_->DataSet()->FindField(QStringLiteral("comments")) : nullptr;
    // The field's own size caps the memo when it is known and positive; otherwise 0 is passed.
    LimitMemoLength(MemComments, comment && comment->Size() > 0 ? comment->Size() : 0);
    CMActType->LinkChanged();  // shows the type's description
    if (!Editing()) {
        // An action opened to look at: only OK, in the middle.
        btCancel->hide();
        btOK->move(155, btOK->y());
        btOK->setFocus();
    } else {
        CMActType->setFocus();
    }
}

void TfrmCMAction::btOKClick() {
    if (!Editing()) {
        accept();
        return;
    }
    TOEDataSet* actions = source_->DataSet();
    // Taken before the post, because it picks the audit key: CMPJACAD for a new action, CMPJACED
    // for an edited one.
    const bool inserting = actions->GetState() == TOEDataSet::dsInsert;
    // The navigator numbers, checks and writes the action; a refusal has been
    // shown and the dialog stays open.
    if (!navigator_ || !navigator_->PostAndAudit()) return;
    // Read after the post, so the audit text uses the values as written.
    const QString type = actions->FieldByName(QStringLiteral("acttype")).AsString();
    const double project = actions->FieldByName(QStringLiteral("cmnumber")).AsFloat();
    try {
        if (inserting)
            context_.AuditEvent(QStringLiteral("CMPJACAD"), ActionAddedText(type, project));
        else
            context_.AuditEvent(QStringLiteral("CMPJACED"), ActionEditedText(type, project));
        // Read again, on the action, for the names its codes stand for.
        source_->Refresh();
    } catch (const std::exception& e) {
        // The action is already written by now, so a failed audit or refresh is only shown and the
        // dialog still closes.
        ui::ShowError(ExceptionMessage(e), this);
    }
    accept();
}

void TfrmCMAction::btCancelClick() { reject(); }

// QDialog calls reject for Escape as well as for Cancel, so either way an unfinished insert or
// edit is undone. Going through the navigator's Cancel button lets its own handling run; without a
// navigator, the source is cancelled directly.
void TfrmCMAction::reject() {
    if (Editing()) {
        if (navigator_)
            navigator_->ClickButton(snbCancel);
        else
            source_->Cancel();
    }
    QDialog::reject();
}
