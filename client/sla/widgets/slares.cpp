/*
 * The dialog that adds a covered resource. It lists resources filtered by resource type and,
 * optionally, by the SLA's client, with the SLA number passed to the query. Add writes the chosen
 * resource's code into the line, which is already in insert state, posts it and records an SLRSAD
 * audit event. The list is rebuilt from scratch whenever either combo changes.
 */
#include "client/sla/widgets/slares.h"

#include "client/sla/slarows.h"
#include "client/sla/widgets/slalinefields.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codecombo.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/field.h"

TSSLAResources::TSSLAResources(TLoginContext& context, TDataSource* line, Tswdbnavigator* navigator,
                               const QString& clientCode, QWidget* parent)
    : TSlaLineDialog(context, line, navigator, parent),
      TResources(&context.Db()),
      client_(clientCode.trimmed()) {
    setupUi(this);
    BindSlaLineFields(this, line_);
    FillCodeCombo(cbTypes, context_.Db(), {"qxrestyp", "code", "rtypedesc"});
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
    // The filter index is set before the signals are connected, so it triggers no rebuild; the
    // explicit call at the end builds the first list.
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
    // Child widgets are deleted here, before the data source and dataset members are destroyed, so
    // the grid never outlives the source it shows.
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

void TSSLAResources::CBResFilterChange() {
    const bool clientOnly = CBResFilter->currentIndex() == 0;
    // The query is prepared again on every change because its text depends on the client-only
    // choice.
    TResources.Close();
    PrepareUncoveredResources(TResources, clientOnly);
    TResources.ParamByName(QStringLiteral("type")) = cbTypes->currentData().toString();
    TResources.ParamByName(QStringLiteral("sla")) =
        line_->DataSet()->FieldByName(QStringLiteral("slanumber")).AsFloat();
    if (clientOnly) TResources.ParamByName(QStringLiteral("client")) = client_;
    // An open error is reported and leaves the list inactive, which then disables Add.
    ReportingErrors(this, [this] { Resources.Open(); });
    btAdd->setEnabled(Resources.Active() && !TResources.IsEmpty());
}

void TSSLAResources::btAddClick() {
    if (!Resources.Active() || TResources.IsEmpty()) return;
    const QString code = TResources.FieldByName(QStringLiteral("code")).AsString().trimmed();
    TOEDataSet* d = line_->DataSet();
    // rescode is set and announced to the bound editors before the post. If the post fails, the
    // dialog stays open, and choosing another resource overwrites rescode.
    d->FieldByName(QStringLiteral("rescode")).SetValue(code);
    line_->Notify();
    if (!navigator_->PostAndAudit()) return;
    context_.AuditEvent(QStringLiteral("SLRSAD"), QStringLiteral("Resource code ") + code +
                                                      QStringLiteral(" added to SLA ") +
                                                      SlaNumberText());
    // The picker list is closed once the line is saved and audited.
    TResources.Close();
    accept();
}
