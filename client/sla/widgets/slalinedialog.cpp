/*
 * Cancel on a line dialog first drops any insert or edit pending on its line; the SLA number is
 * shown as a whole number, 42.0 as "42".
 */
#include "client/sla/widgets/slalinedialog.h"

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"

void TSlaLineDialog::reject() {
    if (line_->Editing()) line_->Cancel();
    QDialog::reject();
}

QString TSlaLineDialog::SlaNumberText() const {
    return QString::number(
        qlonglong(line_->DataSet()->FieldByName(QStringLiteral("slanumber")).AsFloat()));
}
