/*
 * Builds the purchase orders window from an order header data set and a lines data set, each
 * behind its own data source. The header is bound to editors and a vendor lookup, and the lines
 * use the shared lines view. The header navigator takes new order numbers from a control table,
 * hides Delete, and refuses Edit on orders that are not open. Header scrolls, data changes and
 * state changes all lead to HeaderChanged. It enables Edit and the lines navigator only for an
 * open order that is not being edited, shows the number and refreshes the total.
 */
#include "client/purchasing/widgets/purord.h"

#include "client/purchasing/purchaserows.h"
#include "client/purchasing/requestrules.h"
#include "client/purchasing/widgets/purchaselinesview.h"
#include "client/resources/widgets/registerlookup.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/field.h"

TSPurchaseOrders::TSPurchaseOrders(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent),
      TPurOrdHeader(&context.Db()),
      TPurOrdLines(&context.Db()) {
    PrepareOrders(TPurOrdHeader);
    PrepareOrderLines(TPurOrdLines);
    // The lines query's order-number parameter gets a starting value before the data sources are
    // attached.
    TPurOrdLines.ParamByName(QStringLiteral("ponumber")) = -1;
    PurOrdHeader.setObjectName(QStringLiteral("PurOrdHeader"));
    PurOrdHeader.SetDataSet(&TPurOrdHeader);
    PurOrdLines.setObjectName(QStringLiteral("PurOrdLines"));
    PurOrdLines.SetDataSet(&TPurOrdLines);
    setupUi(this);
    // Combo positions 0, 1 and 2 carry the stored status codes O, C and N; only O counts as open
    // in OpenOrder.
    CbStatus->setItemData(0, QStringLiteral("O"));
    CbStatus->setItemData(1, QStringLiteral("C"));
    CbStatus->setItemData(2, QStringLiteral("N"));
    BindFields(&PurOrdHeader, {{EdPoDate, "podate"},
                               {EdDateReq, "datereq"},
                               {EdVendRef, "vendref"},
                               {MemComments, "comments"},
                               {EdDatePromis, "datepromis"},
                               {EdDateDeliv, "datedeliv"},
                               {CbStatus, "status"},
                               {EdTerms, "terms"},
                               {EdShipping, "shipping"},
                               {EdShipCost, "shipcost"},
                               {EdTax, "tax"}});
    SetUpRegisterLookup(LkVendor, &PurOrdHeader, {"vendcode", "qxvendor", "code", "name"}, 100,
                        220);

    TNavigatorSetup header = RecordNavigator(QStringLiteral("PRPO"), nullptr, LkVendor);
    // Delete is also hidden below, so orders are not deleted through this navigator.
    header.RefCheckOnDelete = false;
    header.Owner = this;
    Configure(swDBNavigator, &PurOrdHeader, header);
    Tswdbnavigator* n = swDBNavigator;
    n->VisibleButtons().Set(snbDelete, false);
    // The enabled state of Edit is set by HeaderChanged.
    n->OverrideBtEditUpdate = true;
    // New orders take their number from the l_pono field of the qxcontrl table.
    n->SerialFieldName = QStringLiteral("ponumber");
    n->SerialControlTableName = QStringLiteral("qxcontrl");
    n->SerialControlFieldName = QStringLiteral("l_pono");
    n->FocusControlOnInsert = LkVendor;
    // Closed and cancelled orders stay as they are.
    n->OnClick = [this](Tswdbnavigator&, TswEventButton b, bool& go) {
        if (b == snbEdit && !OpenOrder()) go = false;
    };
    n->Loaded();
    // Line changes refresh the order total; no refused callback is passed, because only requests
    // are locked as undecided.
    SetUpPurchaseLines(
        {TLines::Order, dxDBGrid1, swdbnavigator1, &PurOrdLines, &PurOrdHeader, this}, context,
        host, [this] { ShowTotal(); });

    connect(&PurOrdHeader, &TDataSource::dataChanged, this, &TSPurchaseOrders::HeaderChanged);
    connect(&PurOrdHeader, &TDataSource::scrolled, this, &TSPurchaseOrders::HeaderChanged);
    connect(&PurOrdHeader, &TDataSource::stateChanged, this, &TSPurchaseOrders::HeaderStateChanged);
    connect(btExit, &QPushButton::clicked, this, &QWidget::close);
}

TSPurchaseOrders::~TSPurchaseOrders() { DeleteControls(); }

void TSPurchaseOrders::FirstShow() {
    // The source may already be open, so it is opened only when inactive; HeaderStateChanged then
    // sets the controls for the first record.
    if (!PurOrdHeader.Active()) PurOrdHeader.Open();
    HeaderStateChanged();
    swDBNavigator->setFocus();
}

qint64 TSPurchaseOrders::PoNumber() const {
    // 0 stands for no current order and blanks the number display and the total.
    if (!PurOrdHeader.Active() || TPurOrdHeader.IsEmpty()) return 0;
    // const_cast lets this const method reach FieldByName.
    return const_cast<TOEDataSet&>(TPurOrdHeader)
        .FieldByName(QStringLiteral("ponumber"))
        .AsInteger();
}

bool TSPurchaseOrders::OpenOrder() const {
    // An order being edited does not count as open, so Edit and the lines navigator stay disabled
    // during a header edit.
    if (!PurOrdHeader.Active() || TPurOrdHeader.IsEmpty() || PurOrdHeader.Editing()) return false;
    return const_cast<TOEDataSet&>(TPurOrdHeader)
               .FieldByName(QStringLiteral("status"))
               .AsString()
               .trimmed() == QLatin1String("O");
}

void TSPurchaseOrders::HeaderChanged() {
    const bool open = OpenOrder();
    if (TswNavButton* edit = swDBNavigator->Button(snbEdit)) edit->setEnabled(open);
    swdbnavigator1->setEnabled(open);
    // The status combo is usable only while the header is being edited.
    CbStatus->setEnabled(PurOrdHeader.Editing());
    const qint64 number = PoNumber();
    LedPoNumber->display(number ? QString::number(number) : QString());
    ShowTotal();
}

void TSPurchaseOrders::HeaderStateChanged() {
    const int state = PurOrdHeader.Active() ? TPurOrdHeader.GetState() : TOEDataSet::dsInactive;
    // Focus moves to the vendor only on entering the edit state: dsEdit after dsBrowse focuses,
    // dsEdit after dsEdit does not.
    if (state == TOEDataSet::dsEdit && state != lastState_) LkVendor->setFocus();
    lastState_ = state;
    HeaderChanged();
}

void TSPurchaseOrders::ShowTotal() {
    const qint64 number = PoNumber();
    // An order being inserted shows a blank total rather than querying its lines.
    if (!number || TPurOrdHeader.GetState() == TOEDataSet::dsInsert) {
        EdTotalCost->clear();
        return;
    }
    // A failing total query is reported here instead of escaping from the signal handler.
    ReportingErrors(this, [&] {
        EdTotalCost->setText(LinesTotal(Context().Db(), TLines::Order, number).Text());
    });
}
