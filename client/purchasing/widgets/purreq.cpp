/*
 * Runs the purchase request window: two data sets, one for the request header and one for its
 * lines, feed bound widgets through two data sources. Every change, scroll or state change of the
 * header ends in HeaderChanged, which recomputes which buttons work, the number display, the total
 * and the caption. Approval goes through btApprovalClick, which starts an edit through the
 * navigator and stamps the approver, then SaveDetails, which may post with generateOrder_ set.
 * WriteRequest is the navigator's write rule: it locks the stored request, checks the approval
 * again, optionally builds an order, posts and stores the total in one transaction. When a write
 * is refused, ShowStoredStateLater drops the edits and reloads the request on a later turn of the
 * event loop.
 */
#include "client/purchasing/widgets/purreq.h"

#include <QTimer>
#include <stdexcept>

#include "client/calls/callwindowhost.h"
#include "client/purchasing/purchaserows.h"
#include "client/purchasing/requestrules.h"
#include "client/purchasing/widgets/purchaselinesview.h"
#include "client/resources/widgets/registerlookup.h"
#include "framework/app/clock.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/fullname.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"

// Builds the data sets first, because the data sources, the bound widgets and the navigators all
// point at them.
TSPurchaseRequest::TSPurchaseRequest(TLoginContext& context, TCallWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent),
      TPurReqHeader(&context.Db()),
      TPurReqLines(&context.Db()) {
    // The main menu's command asks for the requests awaiting the user.
    reviewOnShow_ = host && host->TakeRequestsReview();
    PrepareRequests(TPurReqHeader);
    PrepareRequestLines(TPurReqLines);
    // Gives the lines query a request number before any header row is current.
    TPurReqLines.ParamByName(QStringLiteral("prnumber")) = -1;
    PurReqHeader.setObjectName(QStringLiteral("PurReqHeader"));
    PurReqHeader.SetDataSet(&TPurReqHeader);
    PurReqLines.setObjectName(QStringLiteral("PurReqLines"));
    PurReqLines.SetDataSet(&TPurReqLines);
    // Must run before BindHeader and the navigator setup, which use the widgets it creates.
    setupUi(this);
    BindHeader();
    SetUpNavigator();
    // The lines view gets two callbacks: the total is shown again after each line change, and a
    // refused line write reloads the stored request.
    SetUpPurchaseLines(
        {TLines::Request, dxDBGrid1, swdbnavigator1, &PurReqLines, &PurReqHeader, this}, context,
        host, [this] { RecalcAfterChange(); }, [this] { ShowStoredStateLater(); });
    // Both buttons start hidden; HeaderChanged later shows btApproval only to a user with a
    // positive limit.
    btApproval->hide();
    btForget->hide();
    SetApprovalMode(false);

    // All three header signals lead to HeaderChanged, so the controls follow the current row and
    // its state.
    connect(&PurReqHeader, &TDataSource::dataChanged, this, &TSPurchaseRequest::HeaderChanged);
    connect(&PurReqHeader, &TDataSource::scrolled, this, &TSPurchaseRequest::HeaderChanged);
    connect(&PurReqHeader, &TDataSource::stateChanged, this,
            &TSPurchaseRequest::HeaderStateChanged);
    ConnectReporting(btApproval, &QPushButton::clicked, this, &TSPurchaseRequest::btApprovalClick);
    ConnectReporting(btForget, &QPushButton::clicked, this, &TSPurchaseRequest::btForgetClick);
    connect(btExit, &QPushButton::clicked, this, &QWidget::close);
}

TSPurchaseRequest::~TSPurchaseRequest() { DeleteControls(); }

void TSPurchaseRequest::BindHeader() {
    BindFields(&PurReqHeader, {{EdPrDate, "prdate"},
                               {EdDateReq, "datereq"},
                               {EdShipping, "shipping"},
                               {EdTerms, "terms"},
                               {EdShipCost, "shipcost"},
                               {EdTax, "tax"},
                               {EdComments, "comments"},
                               {EdAppBy, "appby"},
                               {EdAppDate, "appdate"},
                               {CbApproved, "approved"},
                               {EdAppComment, "appcomment"},
                               {EdPoNumber, "ponumber"}});
    // The approver is stamped by btApprovalClick and the order number is set by WriteRequest, so
    // neither is typed in.
    for (QWidget* shown : {static_cast<QWidget*>(EdAppBy), static_cast<QWidget*>(EdPoNumber)})
        TFieldBinding::Of(shown)->SetReadOnly(true);
    SetUpRegisterLookup(LkVendor, &PurReqHeader, {"vendcode", "qxvendor", "code", "name"}, 100,
                        220);
    // The full-name expression depends on the database dialect. It is converted to Latin-1 bytes
    // because the lookup spec takes C strings.
    const QByteArray fullName =
        FullNameExpression(Context().Dialect(), QString(), QStringLiteral("sname")).toLatin1();
    SetUpRegisterLookup(LkReq, &PurReqHeader, {"req", "qxusers", "code", fullName.constData()}, 100,
                        220);
    SetUpRegisterLookup(LkReqTo, &PurReqHeader, {"reqto", "qxusers", "code", fullName.constData()},
                        100, 220);
}

void TSPurchaseRequest::SetUpNavigator() {
    // New request numbers come from the l_prno counter of qxcontrl, as set below.
    TNavigatorSetup header = RecordNavigator(QStringLiteral("PRPR"), nullptr, LkVendor);
    // Requests are not deleted here: the check is off and the Delete button is hidden.
    header.RefCheckOnDelete = false;
    header.Owner = this;
    Configure(swDBNavigator, &PurReqHeader, header);
    Tswdbnavigator* n = swDBNavigator;
    n->VisibleButtons().Set(snbDelete, false);
    n->OverrideBtEditUpdate = true;
    n->SerialFieldName = QStringLiteral("prnumber");
    n->SerialControlTableName = QStringLiteral("qxcontrl");
    n->SerialControlFieldName = QStringLiteral("l_prno");
    n->FocusControlOnInsert = LkVendor;
    // However Edit is asked for (button or key), a decided request stays.
    n->OnClick = [this](Tswdbnavigator&, TswEventButton b, bool& go) {
        if (b == snbEdit && !Editable()) go = false;
    };
    // Every post of the header goes through WriteRequest, which wraps the navigator's own post.
    n->Rules().WriteRecord = [this](const std::function<void()>& post) { WriteRequest(post); };
    n->AfterPost = [this](Tswdbnavigator&) { RecalcAfterChange(); };
    n->Loaded();
}

void TSPurchaseRequest::FirstShow() {
    // The approval limit is read once, when the window is first shown.
    limit_ = ApprovalLimit(Context().Db(), Context().UserCode);
    if (!PurReqHeader.Active()) PurReqHeader.Open();
    // Called directly so the controls are set even if opening raises no state signal.
    HeaderStateChanged();
    swDBNavigator->setFocus();
    if (reviewOnShow_) {
        reviewOnShow_ = false;
        OfferSubmittedRequests();
    }
}

// When nothing is submitted to the user, the list stays as it is. Cancel moves to the first row.
// OK requeries the header for the submitted requests only and shows the last one. The data set
// keeps that query until GoToDocument prepares the full list again.
void TSPurchaseRequest::OfferSubmittedRequests() {
    if (!AnyRequestSubmittedTo(Context().Db(), Context().UserCode)) return;
    if (!ui::ConfirmOkCancel(
            QStringLiteral("You have purchase orders awaiting your approval - review them now?"),
            this)) {
        PurReqHeader.First();
        return;
    }
    PurReqHeader.Close();
    PrepareRequestsSubmittedTo(TPurReqHeader);
    TPurReqHeader.ParamByName(QStringLiteral("user")) = Context().UserCode;
    PurReqHeader.Open();
    PurReqHeader.Last();
}

bool TSPurchaseRequest::Browsing() const { return !PurReqHeader.Editing() && !approval_; }

// The number is cut to an integer, so 1234.0 finds request 1234. If it is not in the current list,
// the full list is prepared and searched once more. The result of the second search is not
// checked.
void TSPurchaseRequest::GoToDocument(double number) {
    if (!PurReqHeader.Active()) PurReqHeader.Open();
    const QVariant key = qint64(number);
    if (!TPurReqHeader.Locate(QStringLiteral("prnumber"), key)) {
        // The list may hold only the requests submitted to the user.
        PurReqHeader.Close();
        PrepareRequests(TPurReqHeader);
        PurReqHeader.Open();
        TPurReqHeader.Locate(QStringLiteral("prnumber"), key);
    }
    // Lets the bound widgets and listeners see the located row.
    PurReqHeader.Notify();
}

// Returns an empty string when no row is current, so callers that test appby read "no row" as
// "undecided".
QString TSPurchaseRequest::Text(const char* field) const {
    if (!PurReqHeader.Active() || TPurReqHeader.IsEmpty()) return QString();
    return const_cast<TOEDataSet&>(TPurReqHeader)
        .FieldByName(QString::fromLatin1(field))
        .AsString()
        .trimmed();
}

// Returns 0 when no row is current; callers use 0 to mean "no stored request".
qint64 TSPurchaseRequest::PrNumber() const {
    if (!PurReqHeader.Active() || TPurReqHeader.IsEmpty()) return 0;
    return const_cast<TOEDataSet&>(TPurReqHeader)
        .FieldByName(QStringLiteral("prnumber"))
        .AsInteger();
}

// A request can be edited only when it is stored, still has no approver and is not already being
// edited.
bool TSPurchaseRequest::Editable() const {
    return PurReqHeader.Active() && !TPurReqHeader.IsEmpty() && PrNumber() != 0 &&
           Text("appby").isEmpty() && !PurReqHeader.Editing();
}

TMoney TSPurchaseRequest::CurrentTotal() {
    // The lines part is read from the database for the stored lines; shipping cost and tax come
    // from the current header record.
    return RequestTotal(LinesTotal(Context().Db(), TLines::Request, PrNumber()),
                        TPurReqHeader.FieldByName(QStringLiteral("shipcost")).Value(),
                        TPurReqHeader.FieldByName(QStringLiteral("tax")).Value());
}

void TSPurchaseRequest::ShowTotal() {
    // Hidden while a request is being inserted and when there is no row, because there are no
    // stored lines to total yet.
    const bool shown = PurReqHeader.Active() && !TPurReqHeader.IsEmpty() &&
                       TPurReqHeader.GetState() != TOEDataSet::dsInsert && PrNumber() != 0;
    if (!shown) {
        EdTotalCost->clear();
        return;
    }
    // A failed total read is reported instead of being thrown out of the signal handler.
    ReportingErrors(this, [&] { EdTotalCost->setText(CurrentTotal().Text()); });
}

// The stored total is written with every write of the request or a line.
void TSPurchaseRequest::RecalcAfterChange() { ShowTotal(); }

// Used when a write is refused because the request was decided elsewhere.
void TSPurchaseRequest::ShowStoredStateLater() {
    // After the refusal's message: the edit is given up and the request
    // read again as stored.
    QTimer::singleShot(0, this, [this] {
        // Line edits are cancelled before the header edit, and approval mode is left so its
        // controls go back to normal.
        if (PurReqLines.Editing()) PurReqLines.Cancel();
        if (PurReqHeader.Editing()) swDBNavigator->ClickButton(snbCancel);
        if (approval_) SetApprovalMode(false);
        const qint64 number = PrNumber();
        ReportingErrors(this, [&] {
            if (!PurReqHeader.Active()) return;
            // The header is read again and the same request found by number; the lines are then
            // refreshed to match.
            TPurReqHeader.Refresh();
            TPurReqHeader.Locate(QStringLiteral("prnumber"), number);
            PurReqHeader.Notify();
            if (PurReqLines.Active()) PurReqLines.Refresh();
        });
        HeaderChanged();
    });
}

void TSPurchaseRequest::HeaderChanged() {
    const bool rows = PurReqHeader.Active() && !TPurReqHeader.IsEmpty();
    const bool editing = PurReqHeader.Editing();
    const bool open = Text("appby").isEmpty();
    // Lines can be changed only for a stored, undecided request that is not being edited.
    swdbnavigator1->setEnabled(rows && open && !editing && PrNumber() != 0);
    if (TswNavButton* edit = swDBNavigator->Button(snbEdit)) edit->setEnabled(Editable());
    // In approval mode the button stays visible as "Save Details", so it is changed only outside
    // that mode.
    if (!approval_) btApproval->setVisible(rows && open && !editing && limit_ > TMoney());
    const qint64 number = PrNumber();
    // Number 0 shows as a blank display.
    LedPrNumber->display(number ? QString::number(number) : QString());
    ShowTotal();
    UpdateCaption();
}

void TSPurchaseRequest::HeaderStateChanged() {
    const int state = PurReqHeader.Active() ? TPurReqHeader.GetState() : TOEDataSet::dsInactive;
    const bool editing = state == TOEDataSet::dsEdit || state == TOEDataSet::dsInsert;
    // lastState_ starts at -1, so focus moves only when editing begins, not on repeated signals in
    // the same state. Approval mode keeps focus on CbApproved.
    if (editing && state != lastState_ && !approval_) LkVendor->setFocus();
    lastState_ = state;
    HeaderChanged();
}

void TSPurchaseRequest::UpdateCaption() {
    const qint64 number = PrNumber();
    if (!number) {
        setWindowTitle(QStringLiteral("Purchase Requests"));
        return;
    }
    // For example, stored request 12 with no approver while browsing gives "Purchase Requests :
    // Request 12 Open and awaiting approval". Every other case, including editing, ends in "
    // Closed".
    const bool awaiting = Text("appby").isEmpty() && !PurReqHeader.Editing();
    setWindowTitle(
        QStringLiteral("Purchase Requests : Request ") + QString::number(number) +
        (awaiting ? QStringLiteral(" Open and awaiting approval") : QStringLiteral(" Closed")));
}

// Swaps which fields can be written: the request fields lock and the approval fields open. The
// record navigator gives way to btForget.
void TSPurchaseRequest::SetApprovalMode(bool on) {
    approval_ = on;
    LkVendor->setEnabled(!on);
    LkReq->setEnabled(!on);
    for (QWidget* e : {static_cast<QWidget*>(EdPrDate), static_cast<QWidget*>(EdDateReq),
                       static_cast<QWidget*>(EdComments)})
        TFieldBinding::Of(e)->SetReadOnly(on);
    for (QWidget* e : {static_cast<QWidget*>(EdAppDate), static_cast<QWidget*>(EdAppComment)})
        TFieldBinding::Of(e)->SetReadOnly(!on);
    CbApproved->setEnabled(on);
    swDBNavigator->setVisible(!on);
    btForget->setVisible(on);
    btApproval->setText(on ? QStringLiteral("Save Details") : QStringLiteral("Purchase Approval"));
    // On leaving approval mode the button hides; HeaderChanged shows it again when it applies.
    if (!on) btApproval->hide();
}

// The same button saves the details while approval mode is on.
void TSPurchaseRequest::btApprovalClick() {
    if (approval_) {
        SaveDetails();
        return;
    }
    if (!Editable()) return;
    // The approval is checked before any edit starts, so if the check throws, the request is left
    // untouched.
    CheckApproval(Context().Db(), PrNumber(),
                  TPurReqHeader.FieldByName(QStringLiteral("shipcost")).Value(),
                  TPurReqHeader.FieldByName(QStringLiteral("tax")).Value(), limit_);
    // Set before the edit so HeaderStateChanged does not move focus to the vendor lookup and
    // HeaderChanged leaves the button alone.
    approval_ = true;  // the edit below starts in approval mode
    swDBNavigator->ClickButton(snbEdit);
    // The edit may not start, for example when the OnClick guard refuses it; the flag is then
    // cleared.
    if (!PurReqHeader.Editing()) {
        approval_ = false;
        return;
    }
    SetApprovalMode(true);
    TPurReqHeader.FieldByName(QStringLiteral("appby")).SetValue(Context().UserCode);
    // The approval date is today at midnight.
    TPurReqHeader.FieldByName(QStringLiteral("appdate"))
        .SetAsDateTime(QDateTime(Context().Clock().Now().date(), QTime(0, 0)));
    PurReqHeader.Notify();
    HeaderChanged();
    CbApproved->setFocus();
}

// Runs while the header is still being edited in approval mode.
void TSPurchaseRequest::SaveDetails() {
    const QString approved = CbApproved->currentText().trimmed();
    if (approved.isEmpty()) {
        CbApproved->setFocus();
        // The throw reaches the reporting that ConnectReporting set up for the button, and focus
        // is left on the empty field.
        throw std::runtime_error("Approved Status cannot be left blank");
    }
    // Copies the widget values into the record before the approval is checked again.
    PurReqHeader.UpdateRecord();
    CheckApproval(Context().Db(), PrNumber(),
                  TPurReqHeader.FieldByName(QStringLiteral("shipcost")).Value(),
                  TPurReqHeader.FieldByName(QStringLiteral("tax")).Value(), limit_);
    SetApprovalMode(false);
    HeaderChanged();
    // The comparison ignores case. When the status is not "YES" or the user declines, the record
    // stays in edit and the navigator, visible again, posts or cancels it.
    if (approved.toUpper() == QLatin1String("YES") &&
        ui::ConfirmOkCancel(
            QStringLiteral("Do you wish to automatically generate a purchase order?"), this)) {
        // Posting with this flag set makes WriteRequest generate the order inside the same
        // transaction.
        generateOrder_ = true;
        swDBNavigator->ClickButton(snbPost);
        generateOrder_ = false;
        // The edit ending means the post succeeded, so the order exists.
        if (!PurReqHeader.Editing())
            ui::ShowInformation(QStringLiteral("Purchase Order automatically generated"), this);
    }
    if (swDBNavigator->isVisible()) swDBNavigator->setFocus();
}

void TSPurchaseRequest::btForgetClick() {
    // Cancelling throws away the approver and date stamped by btApprovalClick.
    swDBNavigator->ClickButton(snbCancel);
    SetApprovalMode(false);
    HeaderChanged();
    if (swDBNavigator->isVisible()) swDBNavigator->setFocus();
}

void TSPurchaseRequest::WriteRequest(const std::function<void()>& post) {
    // The stored request is still undecided, an approval holds against the
    // stored lines, and the order, its lines, the request and its total are
    // written together or not at all.
    THdbc& db = Context().Db();
    // Joins a transaction that is already open; only Commit at the end makes the work final.
    TTransaction transaction(db, TTransaction::kJoinOpen);
    auto value = [this](const char* f) {
        return TPurReqHeader.FieldByName(QString::fromLatin1(f)).Value();
    };
    // Only edits of a stored request are locked and rechecked; a new insert has nothing stored to
    // decide.
    if (TPurReqHeader.GetState() == TOEDataSet::dsEdit) {
        try {
            LockUndecidedRequest(db, PrNumber());
        } catch (const ERequestDecided&) {
            // The refusal still propagates so the post is abandoned; the reload runs afterwards.
            ShowStoredStateLater();
            throw;
        }
        // The approval is checked against the stored lines with the shipping cost and tax as now
        // entered.
        if (Text("approved").toUpper() == QLatin1String("YES"))
            CheckApproval(db, PrNumber(), value("shipcost"), value("tax"), limit_);
    }
    TField& ponumber = TPurReqHeader.FieldByName(QStringLiteral("ponumber"));
    // The old order number is kept so a failed post does not leave the record showing an order
    // that was never written.
    const QVariant before = ponumber.Value();
    if (generateOrder_) {
        TOrderRequest order;
        order.PrNumber = PrNumber();
        order.AppComment = value("appcomment");
        order.PrDate = value("prdate");
        order.DateReq = value("datereq");
        order.Req = value("req");
        order.VendCode = value("vendcode");
        order.ShipCost = value("shipcost");
        order.Tax = value("tax");
        order.Shipping = value("shipping");
        order.Terms = value("terms");
        ponumber.SetValue(GenerateOrder(db, Context().Dialect(), order));
    }
    try {
        post();
        StoreTotal(db, TLines::Request, PrNumber());
    } catch (...) {
        ponumber.SetValue(before);
        throw;
    }
    // Reached only when the post and the stored total both succeeded.
    transaction.Commit();
}
