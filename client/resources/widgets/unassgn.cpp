/*
 * Ends one assignment: the fields are filled from TUnassignStart, the return date defaults to
 * today, and Unassign writes the end of the assignment, records an RSASUN audit event and closes
 * the dialog as accepted. Cancel rejects it and writes nothing.
 */
#include "client/resources/widgets/unassgn.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>

#include "client/resources/assignments.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/login/logincontext.h"

TUnassignResource::TUnassignResource(TLoginContext& context, const TUnassignStart& start,
                                     QWidget* parent)
    : QDialog(parent), context_(context), start_(start) {
    setupUi(this);
    EdResCode->setText(start.ResourceCode);
    EdResName->setText(start.ResourceName);
    EdClient->setText(start.ClientName);
    EdContact->setText(start.ContactName);
    EdComments->setText(start.Comments);
    // The default return date is today at midnight.
    EdDateRet->SetValue(QDate::currentDate().startOfDay());
    ConnectReporting(btUnassign, &QPushButton::clicked, this, &TUnassignResource::btUnassignClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A cleared date is passed as a null QDate. If UnassignResource throws, neither the audit nor
// accept runs, and the dialog stays open.
void TUnassignResource::btUnassignClick() {
    UnassignResource(context_.Db(), start_.ResourceCode, start_.ClientCode, start_.ContactCode,
                     EdDateRet->IsNull() ? QDate() : EdDateRet->Value().date(), EdComments->text());
    context_.AuditEvent(QStringLiteral("RSASUN"), QStringLiteral("Resource code") +
                                                      start_.ResourceCode +
                                                      QStringLiteral(" unassigned from client "
                                                                     "contact code ") +
                                                      start_.ContactCode);
    accept();
}
