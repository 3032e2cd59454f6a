/*
 * Runs the assign dialog in one of two modes taken from the start values. In RESOURCE mode the
 * list holds resource types and the grid the unheld resources of the chosen type; otherwise the
 * list holds clients and the grid that client's contacts. The list's codes sit in codes_, index
 * for index with the combo items, and each list change reopens the grid with the matching code.
 * Assign builds one assignment from the start values and the grid row, hands it to AssignResource,
 * records an audit event and accepts; refusals and database errors are shown and keep the dialog
 * open.
 */
#include "client/resources/resasnls.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "client/resources/assignments.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/login/logincontext.h"
#include "framework/sql/fullname.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"
#include "ui_resasnls.h"

namespace {

// Mode is compared exactly, so any other value, CLIENT included, means client mode.
bool ResourceMode(const TAssignStart& s) { return s.Mode == QLatin1String("RESOURCE"); }

}  // namespace

TAvailableResources::TAvailableResources(TLoginContext& context, const TAssignStart& start,
                                         QWidget* parent)
    : QDialog(parent), TChoices(&context.Db()), context_(context), start_(start) {
    Ui::TAvailableResources form;
    form.setupUi(this);
    cbList = form.cbList;
    ChoiceGrid = form.ChoiceGrid;
    EdDateAssigned = form.EdDateAssigned;
    EdDueBack = form.EdDueBack;
    EdComments = form.EdComments;
    btAssign = form.btAssign;
    btCancel = form.btCancel;
    Choices.SetDataSet(&TChoices);
    const bool resources = ResourceMode(start_);
    form.lbList->setText(resources ? QStringLiteral("Resources") : QStringLiteral("Clients"));
    THstmt s(context_.Db());
    s.SetSQL(resources ? QStringLiteral("select code, rtypedesc from qxrestyp order by rtypedesc")
                       : QStringLiteral("select code, clname from qxclient order by clname"));
    s.Execute();
    while (s.Fetch()) {
        codes_ << s.Column(0).toString().trimmed();
        cbList->addItem(s.Column(1).toString().trimmed());
    }
    // indexOf gives -1 when the preselected code is missing, and qMax turns that into 0, the first
    // entry. This runs before the signal is connected, so ListChange is called once by hand at the
    // end.
    cbList->setCurrentIndex(
        qMax(0, int(codes_.indexOf(resources ? start_.TypeCode : start_.ClientCode))));
    if (resources) {
        // Only resources whose holder contact (curclper) is null or empty are offered.
        TChoices.SetSQL(
            QStringLiteral("select code, resdesc, serial from qxresour where restycode = :code and "
                           "coalesce(curclper, '') = '' order by code"));
        ChoiceGrid->SetColumns({{QStringLiteral("code"), QStringLiteral("Code"), 100},
                                {QStringLiteral("resdesc"), QStringLiteral("Description"), 220},
                                {QStringLiteral("serial"), QStringLiteral("Serial"), -1}});
    } else {
        TChoices.SetSQL(
            QStringLiteral("select clpercode, %1 fullname, cldp_code from qxclicon "
                           "where cl_code = :code order by surname")
                .arg(FullNameExpression(context_.Dialect(), QString(), QStringLiteral("surname"))));
        ChoiceGrid->SetColumns({{QStringLiteral("clpercode"), QStringLiteral("Code"), 100},
                                {QStringLiteral("fullname"), QStringLiteral("Name"), 220},
                                {QStringLiteral("cldp_code"), QStringLiteral("Department"), -1}});
    }
    ChoiceGrid->SetDataSource(&Choices);
    EdDateAssigned->SetValue(QDate::currentDate().startOfDay());
    EdDueBack->SetNull();
    connect(cbList, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TAvailableResources::ListChange);
    connect(btAssign, &QPushButton::clicked, this, &TAvailableResources::btAssignClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    ListChange();
}

TAvailableResources::~TAvailableResources() {
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

void TAvailableResources::ListChange() {
    TChoices.Close();
    // With an empty combo the index is -1, and codes_.value then gives an empty string.
    TChoices.ParamByName(QStringLiteral("code")) = codes_.value(cbList->currentIndex());
    try {
        Choices.Open();
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
    }
    // Assign is offered only when the grid has a row to assign.
    btAssign->setEnabled(Choices.Active() && !TChoices.IsEmpty());
}

void TAvailableResources::btAssignClick() {
    // Checks the row itself rather than relying on the button state.
    if (!Choices.Active() || TChoices.IsEmpty()) return;
    TAssignment a;
    // In RESOURCE mode the resource comes from the grid and the holder from the start values. In
    // client mode it is the other way round: the client comes from the list, and the department
    // and contact from the grid row.
    if (ResourceMode(start_)) {
        a.ResourceCode = TChoices.FieldByName(QStringLiteral("code")).AsString().trimmed();
        a.ClientCode = start_.ClientCode;
        a.DepartmentCode = start_.DepartmentCode;
        a.ContactCode = start_.ContactCode;
    } else {
        a.ResourceCode = start_.ResourceCode;
        a.ClientCode = codes_.value(cbList->currentIndex());
        a.DepartmentCode = TChoices.FieldByName(QStringLiteral("cldp_code")).AsString().trimmed();
        a.ContactCode = TChoices.FieldByName(QStringLiteral("clpercode")).AsString().trimmed();
    }
    // Empty date editors become invalid QDate values in the assignment.
    a.Assigned = EdDateAssigned->IsNull() ? QDate() : EdDateAssigned->Value().date();
    a.DueBack = EdDueBack->IsNull() ? QDate() : EdDueBack->Value().date();
    a.Comments = EdComments->text();
    try {
        AssignResource(context_.Db(), a);
    } catch (const EAssignmentRefused&) {
        ui::ShowError(
            QStringLiteral("Resource ") + a.ResourceCode + QStringLiteral(" is already assigned"),
            this);
        return;
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
        return;
    }
    context_.AuditEvent(QStringLiteral("RSASAS"), QStringLiteral("Resource code") + a.ResourceCode +
                                                      QStringLiteral(" assigned to client contact "
                                                                     "code ") +
                                                      a.ContactCode);
    accept();
}
