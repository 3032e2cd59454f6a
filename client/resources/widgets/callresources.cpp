/*
 * Reads the call's number, client, department and contact once from the call record passed in. It
 * then lists resources from a statement chosen by two combo boxes: cbShow and cbTypes. FormShow
 * fills the type list and triggers the first read. ChoiceChange rebuilds and reopens the query
 * only when the statement or its parameters differ from the last read. btAssociateClick links the
 * current row's resource to the call and accepts. The Associate button is enabled only while the
 * list is open and not empty, and this is checked again on every scroll and every read.
 */
#include "client/resources/widgets/callresources.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "client/resources/availableresources.h"
#include "client/resources/callresourcelinks.h"
#include "client/resources/resourcelists.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/login/logincontext.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/field.h"

TCallAvailableResources::TCallAvailableResources(TLoginContext& context, TOEDataSet& call,
                                                 QWidget* parent)
    : QDialog(parent), TResources(&context.Db()), context_(context) {
    setupUi(this);
    call_ = call.FieldByName(QStringLiteral("callnumber")).AsInteger();
    // Client, department and contact codes are trimmed of surrounding spaces before they are used
    // as query parameters.
    client_ = call.FieldByName(QStringLiteral("client_co")).AsString().trimmed();
    department_ = call.FieldByName(QStringLiteral("cldep_co")).AsString().trimmed();
    contact_ = call.FieldByName(QStringLiteral("clper_co")).AsString().trimmed();
    Resources.SetDataSet(&TResources);
    using C = TGridColumn;
    ResourcesGrid->SetColumns(
        {{QStringLiteral("code"), QStringLiteral("Resource Code"), 0},
         {QStringLiteral("resdesc"), QStringLiteral("Resource Description"), 170},
         {QStringLiteral("manufact"), QStringLiteral("Manufacturer"), 90},
         {QStringLiteral("serial"), QStringLiteral("Serial"), 90},
         {QStringLiteral("purchased"), QStringLiteral("Purchased"), 85, C::Date},
         {QStringLiteral("purcode"), QStringLiteral("PO Number"), 80, C::Number},
         {QStringLiteral("asset"), QStringLiteral("Asset Code"), 80},
         {QStringLiteral("costcentr"), QStringLiteral("Cost Centre"), 80},
         {QStringLiteral("comments"), QStringLiteral("Comments"), 120},
         {QStringLiteral("slacode"), QStringLiteral("SLA"), 50, C::Number},
         {QStringLiteral("rtypedesc"), QStringLiteral("Resource Type Description"), 0},
         {QStringLiteral("clname"), QStringLiteral("Assigned to Client"), 130},
         {QStringLiteral("contactname"), QStringLiteral("Assigned to Client Contact"), 0}});
    ResourcesGrid->SetDataSource(&Resources);
    // Associate goes through ConnectReporting because its handler writes to the database; Cancel
    // only rejects.
    ConnectReporting(btAssociate, &QPushButton::clicked, this,
                     &TCallAvailableResources::btAssociateClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbShow, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TCallAvailableResources::ChoiceChange);
    connect(cbTypes, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TCallAvailableResources::ChoiceChange);
    connect(&Resources, &TDataSource::scrolled, this,
            [this] { btAssociate->setEnabled(Resources.Active() && !TResources.IsEmpty()); });
    // The constructor runs FormShow itself, so the list is already read before the dialog first
    // appears.
    FormShow();
}

TCallAvailableResources::~TCallAvailableResources() {
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

void TCallAvailableResources::FormShow() {
    // Both combos are silenced while they are refilled and set, so clear() and setCurrentIndex()
    // do not each fire ChoiceChange; the one explicit call at the end reads the list once.
    const QSignalBlocker blockShow(cbShow);
    const QSignalBlocker blockTypes(cbTypes);
    cbTypes->clear();
    cbTypes->addItem(QStringLiteral("All"));
    // typeCodes_ runs parallel to cbTypes: index 0 ("All") maps to an empty code, and index i maps
    // to the code of the i-th choice.
    typeCodes_ = {QString()};
    for (const TCodeChoice& t : ResourceTypeChoices(context_.Db())) {
        typeCodes_ << t.code;
        cbTypes->addItem(t.text);
    }
    // The show list starts at its fourth entry and the type list at "All".
    cbShow->setCurrentIndex(3);
    cbTypes->setCurrentIndex(0);
    ChoiceChange();
}

void TCallAvailableResources::ChoiceChange() {
    // QStringList::value returns an empty string for an index out of range (for example -1), which
    // is then handled like "All".
    const QString type = typeCodes_.value(cbTypes->currentIndex());
    const QString sql =
        AvailableResourcesStatement(context_.Dialect(), cbShow->currentIndex(), !type.isEmpty());
    const QVariantList params{cbShow->currentIndex(), type};
    // The same statement and parameters on an open data set skip the read. Because the data set
    // must also be active, the same choices are read again after a failed read.
    if (sql == lastSql_ && params == lastParams_ && TResources.Active()) return;
    lastSql_ = sql;
    lastParams_ = params;
    // The button follows the list, also when it could not be read.
    ReportingErrors(this, [&] {
        TResources.Close();
        TResources.SetSQL(sql);
        TResources.ParamByName(QStringLiteral("call")) = call_;
        // The statement text varies with the show choice, so each optional parameter is bound only
        // when its name appears in it; :call is always bound.
        if (sql.contains(QLatin1String(":client")))
            TResources.ParamByName(QStringLiteral("client")) = client_;
        if (sql.contains(QLatin1String(":dept")))
            TResources.ParamByName(QStringLiteral("dept")) = department_;
        if (sql.contains(QLatin1String(":contact")))
            TResources.ParamByName(QStringLiteral("contact")) = contact_;
        // :type is bound only when a type is chosen, which matches the flag passed to
        // AvailableResourcesStatement.
        if (!type.isEmpty()) TResources.ParamByName(QStringLiteral("type")) = type;
        Resources.Open();
    });
    btAssociate->setEnabled(Resources.Active() && !TResources.IsEmpty());
}

void TCallAvailableResources::btAssociateClick() {
    // The guard repeats the button's condition, since this public method can be called without the
    // button being enabled.
    if (!Resources.Active() || TResources.IsEmpty()) return;
    // The link uses the code from the grid's current row, together with the comments typed.
    LinkResourceToCall(context_.Db(), call_,
                       TResources.FieldByName(QStringLiteral("code")).AsString(),
                       EdComments->text());
    accept();
}
