/*
 * The SLA detail line dialog. In edit mode, OK posts the line through its navigator and records an
 * audit event naming the SLA and the item, and Cancel cancels the line. In show mode, OK only
 * closes the dialog and the line is left as it is. The item text is the resource description, or
 * the major and minor type descriptions joined by "/".
 */
#include "client/sla/widgets/slalnedt.h"

#include "client/sla/widgets/slalinefields.h"
#include "framework/databinding/datasource.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"

TSSLALineEdit::TSSLALineEdit(TLoginContext& context, TDataSource* line, Tswdbnavigator* navigator,
                             bool editing, bool resourceLine, QWidget* parent)
    : TSlaLineDialog(context, line, navigator, parent),
      editing_(editing),
      resourceLine_(resourceLine) {
    setupUi(this);
    BindSlaLineFields(this, line_);
    TOEDataSet* d = line_->DataSet();
    auto text = [d](const char* f) {
        return d->FieldByName(QString::fromLatin1(f)).AsString().trimmed();
    };
    EdItem->setText(resourceLine_ ? text("resdesc")
                                  : text("descmajr") + QStringLiteral("/") + text("descminr"));
    connect(btAdd, &QPushButton::clicked, this, &TSSLALineEdit::btAddClick);
    connect(btCancel, &QPushButton::clicked, this, &TSSLALineEdit::reject);
    if (editing_) {
        EdComments->setFocus();
    } else {
        // In show mode there is nothing to cancel, so only OK is offered.
        btCancel->hide();
        btAdd->move(144, btAdd->y());
        btAdd->setFocus();
    }
}

void TSSLALineEdit::btAddClick() {
    if (!editing_) {
        accept();
        return;
    }
    // A failed post keeps the dialog open. The audit event, SLRSED for a resource or SLCTED for a
    // call type, is recorded only after the post succeeds.
    if (!navigator_->PostAndAudit()) return;
    context_.AuditEvent(resourceLine_ ? QStringLiteral("SLRSED") : QStringLiteral("SLCTED"),
                        QStringLiteral("SLA Number ") + SlaNumberText() + QStringLiteral(" Item ") +
                            EdItem->text() + QStringLiteral(" edited"));
    accept();
}

void TSSLALineEdit::reject() {
    // Shown only, the line is not the dialog's to cancel.
    if (editing_)
        TSlaLineDialog::reject();
    else
        QDialog::reject();
}
