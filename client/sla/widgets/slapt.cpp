/*
 * The dialog that adds a covered call type. The line is already in insert state, started by the
 * navigator that created this dialog as its insertion form. The two lookups write majcode and
 * mincode into the line, and the shared editors fill in the rest. Add posts the line and, only if
 * the post succeeds, records an SLCTAD audit event with both codes and the SLA number.
 */
#include "client/sla/widgets/slapt.h"

#include "client/resources/widgets/registerlookup.h"
#include "client/sla/widgets/slalinefields.h"
#include "framework/databinding/datasource.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"

TSSLAIssueType::TSSLAIssueType(TLoginContext& context, TDataSource* line, Tswdbnavigator* navigator,
                               QWidget* parent)
    : TSlaLineDialog(context, line, navigator, parent) {
    setupUi(this);
    // Minor types of the chosen major type only.
    MinCode->SetFltSelectionSource(line_->DataSet());
    // The filter matches the line's majcode against maj_code in qxptminr.
    MinCode->SetFltSelectionSourceField(QStringLiteral("majcode"));
    MinCode->SetFltSelectionField(QStringLiteral("maj_code"));
    SetUpRegisterLookup(MajCode, line_, {"majcode", "qxptmajr", "code", "descmajr"}, 100, 200);
    SetUpRegisterLookup(MinCode, line_, {"mincode", "qxptminr", "code", "descminr"}, 100, 200);
    BindSlaLineFields(this, line_);
    connect(btAdd, &QPushButton::clicked, this, &TSSLAIssueType::btAddClick);
    connect(btCancel, &QPushButton::clicked, this, &TSSLAIssueType::reject);
}

void TSSLAIssueType::btAddClick() {
    // A failed post leaves the dialog open with the entered values, so the user can correct them
    // and press Add again.
    if (!navigator_->PostAndAudit()) return;
    TOEDataSet* d = line_->DataSet();
    auto text = [d](const char* f) {
        return d->FieldByName(QString::fromLatin1(f)).AsString().trimmed();
    };
    context_.AuditEvent(QStringLiteral("SLCTAD"),
                        QStringLiteral("Call type major/minor code") + text("majcode") +
                            QStringLiteral("/") + text("mincode") +
                            QStringLiteral(" added to SLA ") + SlaNumberText());
    accept();
}
