/*
 * The dialog runs in one of two modes set by TAssignStart.Mode. "RESOURCE" lists the free
 * resources of a chosen type for the contact given at start. Any other value lists the contacts of
 * a chosen client for the resource given at start. The combo holds types or clients, with codes_
 * kept parallel to it. Each change reopens the list with the chosen code. Assign builds a
 * TAssignment from the start values, the chosen row, the dates and the comments, then writes it,
 * audits it and accepts.
 */
#include "client/resources/widgets/resasnls.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

#include "client/resources/assignments.h"
#include "client/resources/resourcelists.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/login/logincontext.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

namespace {

// The comparison is exact and case-sensitive; any other Mode, including an empty one, means client
// mode.
bool ResourceMode(const TAssignStart& s) { return s.Mode == QLatin1String("RESOURCE"); }

}  // namespace

TAvailableResources::TAvailableResources(TLoginContext& context, const TAssignStart& start,
                                         QWidget* parent)
    : QDialog(parent), TChoices(&context.Db()), context_(context), start_(start) {
    setupUi(this);
    Choices.SetDataSet(&TChoices);
    const bool resources = ResourceMode(start_);
    lbList->setText(resources ? QStringLiteral("Resources") : QStringLiteral("Clients"));
    for (const TCodeChoice& c :
         resources ? ResourceTypeChoices(context_.Db()) : ClientChoices(context_.Db())) {
        codes_ << c.code;
        cbList->addItem(c.text);
    }
    // indexOf gives -1 when the start code is not in the list, and qMax turns that into 0, so the
    // first entry is preselected; a TypeCode absent from codes_ selects index 0.
    cbList->setCurrentIndex(
        qMax(0, int(codes_.indexOf(resources ? start_.TypeCode : start_.ClientCode))));
    if (resources) {
        TChoices.SetSQL(FreeResourcesOfTypeStatement());
        ChoiceGrid->SetColumns({{QStringLiteral("code"), QStringLiteral("Code"), 100},
                                {QStringLiteral("resdesc"), QStringLiteral("Description"), 220},
                                {QStringLiteral("serial"), QStringLiteral("Serial"), -1}});
    } else {
        TChoices.SetSQL(ClientContactsStatement(context_.Dialect()));
        ChoiceGrid->SetColumns({{QStringLiteral("clpercode"), QStringLiteral("Code"), 100},
                                {QStringLiteral("fullname"), QStringLiteral("Name"), 220},
                                {QStringLiteral("cldp_code"), QStringLiteral("Department"), -1}});
    }
    ChoiceGrid->SetDataSource(&Choices);
    // Assigned defaults to the start of today and Due Back starts empty.
    EdDateAssigned->SetValue(QDate::currentDate().startOfDay());
    EdDueBack->SetNull();
    // The combo is connected only after it has been filled and preselected, so those steps do not
    // call ListChange; the explicit call below does the first read.
    ConnectReporting(cbList, qOverload<int>(&QComboBox::currentIndexChanged), this,
                     &TAvailableResources::ListChange);
    ConnectReporting(btAssign, &QPushButton::clicked, this, &TAvailableResources::btAssignClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    ListChange();
}

TAvailableResources::~TAvailableResources() {
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TAvailableResources::ListChange() {
    TChoices.Close();
    // Both modes keep one statement and change only its :code parameter, set while the data set is
    // closed; codes_.value gives an empty string for index -1.
    TChoices.ParamByName(QStringLiteral("code")) = codes_.value(cbList->currentIndex());
    // The button follows the list, also when it could not be read.
    ReportingErrors(this, [this] { Choices.Open(); });
    btAssign->setEnabled(Choices.Active() && !TChoices.IsEmpty());
}

void TAvailableResources::btAssignClick() {
    if (!Choices.Active() || TChoices.IsEmpty()) return;
    TAssignment a;
    if (ResourceMode(start_)) {
        // In resource mode the chosen row supplies the resource, and the client, department and
        // contact come from the start values.
        a.ResourceCode = TChoices.FieldByName(QStringLiteral("code")).AsString().trimmed();
        a.ClientCode = start_.ClientCode;
        a.DepartmentCode = start_.DepartmentCode;
        a.ContactCode = start_.ContactCode;
    } else {
        // In client mode the resource comes from the start values, the client from the combo, and
        // the department and contact from the chosen row.
        a.ResourceCode = start_.ResourceCode;
        a.ClientCode = codes_.value(cbList->currentIndex());
        a.DepartmentCode = TChoices.FieldByName(QStringLiteral("cldp_code")).AsString().trimmed();
        a.ContactCode = TChoices.FieldByName(QStringLiteral("clpercode")).AsString().trimmed();
    }
    // Cleared date editors are passed as null QDates.
    a.Assigned = EdDateAssigned->IsNull() ? QDate() : EdDateAssigned->Value().date();
    a.DueBack = EdDueBack->IsNull() ? QDate() : EdDueBack->Value().date();
    a.Comments = EdComments->text();
    try {
        AssignResource(context_.Db(), a);
    } catch (const EAssignmentRefused&) {
        // Said in the user's words rather than the rule's.
        ui::ShowError(
            QStringLiteral("Resource ") + a.ResourceCode + QStringLiteral(" is already assigned"),
            this);
        return;
    }
    // The "RSASAS" event is recorded only after AssignResource succeeded.
    context_.AuditEvent(QStringLiteral("RSASAS"), QStringLiteral("Resource code") + a.ResourceCode +
                                                      QStringLiteral(" assigned to client contact "
                                                                     "code ") +
                                                      a.ContactCode);
    accept();
}
