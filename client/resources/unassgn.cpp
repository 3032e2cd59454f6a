/*
 * Fills the dialog's display fields from the TUnassignStart it is given and proposes today as the
 * return date. "Unassign" ends the assignment in the database, records an audit event and accepts
 * the dialog. Cancel rejects it.
 */
#include "client/resources/unassgn.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>

#include "client/resources/assignments.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/login/logincontext.h"
#include "platform/odbc/errors.h"
#include "platform/ui/messages.h"
#include "ui_unassgn.h"

TUnassignResource::TUnassignResource(TLoginContext& context, const TUnassignStart& start,
                                     QWidget* parent)
    : QDialog(parent), context_(context), start_(start) {
    Ui::TUnassignResource form;
    form.setupUi(this);
    EdDateRet = form.EdDateRet;
    EdComments = form.EdComments;
    btUnassign = form.btUnassign;
    btCancel = form.btCancel;
    form.EdResCode->setText(start.ResourceCode);
    form.EdResName->setText(start.ResourceName);
    form.EdClient->setText(start.ClientName);
    form.EdContact->setText(start.ContactName);
    EdComments->setText(start.Comments);
    // The default return date is the start of today; the user may clear it.
    EdDateRet->SetValue(QDate::currentDate().startOfDay());
    connect(btUnassign, &QPushButton::clicked, this, &TUnassignResource::btUnassignClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TUnassignResource::btUnassignClick() {
    try {
        // A cleared date is passed as a null QDate. On an ODBC error the message is shown and the
        // dialog stays open, with no audit and no accept, so the user can change the input and try
        // again.
        UnassignResource(context_.Db(), start_.ResourceCode, start_.ClientCode, start_.ContactCode,
                         EdDateRet->IsNull() ? QDate() : EdDateRet->Value().date(),
                         EdComments->text());
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
        return;
    }
    // The "RSASUN" event is recorded only after UnassignResource returned without throwing.
    context_.AuditEvent(QStringLiteral("RSASUN"), QStringLiteral("Resource code") +
                                                      start_.ResourceCode +
                                                      QStringLiteral(" unassigned from client "
                                                                     "contact code ") +
                                                      start_.ContactCode);
    accept();
}
