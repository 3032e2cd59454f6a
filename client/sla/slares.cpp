/*
 * Dialog that chooses the resource for a resource line the caller has already inserted. The
 * constructor binds the line's own fields, fills the type combo from qxrestyp and lists the
 * candidate resources. A change of type or filter runs the query again. Add writes the chosen code
 * into the line and posts it through the navigator, while Cancel or closing cancels the pending
 * insert.
 */
#include "client/sla/slares.h"

#include <QComboBox>
#include <QPushButton>

#include "client/sla/slalinefields.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"
#include "ui_slares.h"

TSSLAResources::TSSLAResources(TLoginContext& context, TDataSource* line, Tswdbnavigator* navigator,
                               const QString& clientCode, QWidget* parent)
    : QDialog(parent),
      TResources(&context.Db()),
      context_(context),
      line_(line),
      navigator_(navigator),
      client_(clientCode.trimmed()) {
    Ui::TSSLAResources form;
    form.setupUi(this);
    cbTypes = form.cbTypes;
    CBResFilter = form.CBResFilter;
    ResourcesGrid = form.ResourcesGrid;
    btAdd = form.btAdd;
    btCancel = form.btCancel;
    // The line's own fields are bound here, so values typed in the dialog go into the inserted
    // line.
    BindSlaLineFields(this, line_);
    THstmt s(context_.Db());
    s.SetSQL(QStringLiteral("select code, rtypedesc from qxrestyp order by rtypedesc"));
    s.Execute();
    // Codes and captions are appended together, so combo index i matches typeCodes_[i].
    while (s.Fetch()) {
        typeCodes_ << s.Column(0).toString().trimmed();
        cbTypes->addItem(s.Column(1).toString().trimmed());
    }
    Resources.SetDataSet(&TResources);
    ResourcesGrid->SetColumns({{"code", "Code", 90},
                               {"resdesc", "Description", 180},
                               {"manufact", "Manfacturer", 90},
                               {"serial", "Serial Number", 110},
                               {"purchased", "Purchased", 90, TGridColumn::Date},
                               {"purcode", "Purchase Code", 0, TGridColumn::Number},
                               {"asset", "Asset Number", 90},
                               {"costcentr", "Cost Centre", -1}});
    ResourcesGrid->SetDataSource(&Resources);
    // Starts on filter index 0, the client-only list. The first query runs at the end of the
    // constructor.
    CBResFilter->setCurrentIndex(0);
    connect(cbTypes, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TSSLAResources::CBResFilterChange);
    connect(CBResFilter, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TSSLAResources::CBResFilterChange);
    connect(btAdd, &QPushButton::clicked, this, &TSSLAResources::btAddClick);
    connect(btCancel, &QPushButton::clicked, this, &TSSLAResources::reject);
    CBResFilterChange();
}

TSSLAResources::~TSSLAResources() {
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

void TSSLAResources::CBResFilterChange() {
    // The query is rebuilt each time because the :client condition exists only for index 0.
    // Resources already on this SLA are left out, so none can be added twice. The null check stops
    // NOT IN from matching nothing when a line has no resource code.
    const bool clientOnly = CBResFilter->currentIndex() == 0;
    TResources.Close();
    TResources.SetSQL(
        QStringLiteral("select code, resdesc, manufact, serial, purchased, purcode, asset, "
                       "costcentr from qxresour where restycode = :type and code not in "
                       "(select rescode from qxsladrs where slanumber = :sla "
                       "and rescode is not null)%1 order by code")
            .arg(clientOnly ? QStringLiteral(" and curcl = :client") : QString()));
    // value() gives an empty code when no type is selected, for example at index -1 or when there
    // are no types.
    TResources.ParamByName(QStringLiteral("type")) = typeCodes_.value(cbTypes->currentIndex());
    TResources.ParamByName(QStringLiteral("sla")) =
        line_->DataSet()->FieldByName(QStringLiteral("slanumber")).AsFloat();
    if (clientOnly) TResources.ParamByName(QStringLiteral("client")) = client_;
    // An open failure is reported. Add is enabled only when the list opened with rows.
    try {
        Resources.Open();
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
    }
    btAdd->setEnabled(Resources.Active() && !TResources.IsEmpty());
}

void TSSLAResources::btAddClick() {
    if (!Resources.Active() || TResources.IsEmpty()) return;
    const QString code = TResources.FieldByName(QStringLiteral("code")).AsString().trimmed();
    TOEDataSet* d = line_->DataSet();
    d->FieldByName(QStringLiteral("rescode")).SetValue(code);
    line_->Notify();
    // If posting fails, the dialog stays open with the line still pending. On success the addition
    // is audited as SLRSAD, with the SLA number written as an integer, so 12.0 appears as 12.
    if (!navigator_->PostAndAudit()) return;
    context_.AuditEvent(
        QStringLiteral("SLRSAD"),
        QStringLiteral("Resource code ") + code + QStringLiteral(" added to SLA ") +
            QString::number(qlonglong(d->FieldByName(QStringLiteral("slanumber")).AsFloat())));
    TResources.Close();
    accept();
}

// Cancels the pending line so an abandoned insert leaves nothing behind. Closing the dialog also
// comes through here.
void TSSLAResources::reject() {
    if (line_->Editing()) line_->Cancel();
    QDialog::reject();
}
