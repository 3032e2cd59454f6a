/*
 * Implements the line dialog shared by request and order lines. Its editors and its manufacturer,
 * budget and cost centre lookups are bound straight to the caller's line data source, so edits go
 * into the record the navigator opened. The kind passed by the subclass sets the title and whether
 * the delivered date shows. Whether the dialog edits is fixed at construction from the line's
 * state. On an edited line, OK checks the typed cost and quantity, posts through the navigator and
 * then audits; Cancel cancels the edit.
 */
#include "client/purchasing/widgets/pritem.h"

#include <QLineEdit>

#include "client/purchasing/money.h"
#include "client/purchasing/purchaselines.h"
#include "client/resources/widgets/registerlookup.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/datasource.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/forms/windowhost.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"

TfrmPRItem::TfrmPRItem(TLines kind, TLoginContext& context, TWindowHost* host, TDataSource* line,
                       Tswdbnavigator* navigator, QWidget* parent)
    : QDialog(parent),
      kind_(kind),
      context_(context),
      host_(host),
      line_(line),
      navigator_(navigator),
      editing_(line->Editing()) {
    setupUi(this);
    const bool order = kind_ == TLines::Order;
    if (order) {
        setObjectName(QStringLiteral("frmPOItem"));
        setWindowTitle(QStringLiteral("Purchase Order Item"));
    }
    lbDelivered->setVisible(order);
    EdDelivered->setVisible(order);
    BindFields(line_, {{EdItemCode, "itemcode"},
                       {EdItemDesc, "itemdesc"},
                       {EdUnitCost, "unitcost"},
                       {EdQty, "qty"},
                       {EdCallNumber, "callnumber"},
                       {EdCmNumber, "cmnumber"},
                       {EdComments, "comments"}});
    if (order) BindFields(line_, {{EdDelivered, "delivered"}});
    SetUpRegisterLookup(LkManufact, line_, {"manufact", "qxmanfct", "code", "name"}, 100, 220);
    SetUpRegisterLookup(LkBudget, line_, {"budgetcode", "qxbudget", "code", "budgetdesc"}, 100,
                        220);
    SetUpRegisterLookup(LkCostCentre, line_, {"costcentre", "qxccent", "code", "ccdesc"}, 100, 220);
    connect(line_, &TDataSource::dataChanged, this, &TfrmPRItem::ShowTotal);
    // An edit cancelled by the window (the request was decided meanwhile)
    // closes the dialog.
    connect(line_, &TDataSource::stateChanged, this, [this] {
        // Closes only when an edit that was open at construction has ended without this dialog
        // posting it; QDialog::reject is called directly because there is no edit left to cancel.
        if (editing_ && !posting_ && !line_->Editing() && isVisible()) QDialog::reject();
    });
    for (QLineEdit* e : {EdUnitCost, EdQty})
        connect(e, &QLineEdit::textEdited, this, &TfrmPRItem::ShowTotal);
    // Fills the total once for the record as it stands when the dialog opens.
    ShowTotal();
    ConnectReporting(btOK, &QPushButton::clicked, this, &TfrmPRItem::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &TfrmPRItem::reject);
    // A dialog that only shows the line keeps one button, moved to x 170.
    if (!editing_) {
        btCancel->hide();
        btOK->move(170, btOK->y());
    }
}

void TfrmPRItem::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The saved layout and the first focus are applied on the first show only.
    if (layoutLoaded_) return;
    layoutLoaded_ = true;
    if (host_) host_->LoadFormDesign(this);
    if (editing_)
        EdItemCode->setFocus();
    else
        btOK->setFocus();
}

void TfrmPRItem::ShowTotal() {
    TOEDataSet* d = line_->DataSet();
    // Clears the total when there is nothing to total: an inactive source, or an empty set that is
    // not being inserted into.
    if (!line_->Active() || (d->IsEmpty() && !line_->Editing())) {
        EdTotalCost->clear();
        return;
    }
    // What is typed counts before it reaches the line.
    const TMoney total = TMoney::Of(EdUnitCost->text()).Times(EdQty->text());
    EdTotalCost->setText(total.Text());
}

void TfrmPRItem::btOKClick() {
    // A view-only dialog, or one whose edit has already ended, just closes.
    if (!editing_ || !line_->Editing()) {
        accept();
        return;
    }
    try {
        CheckLineValues(EdUnitCost->text(), EdQty->text());
    } catch (const ELineRefused& e) {
        (e.Field == TMoneyField::Quantity ? EdQty : EdUnitCost)->setFocus();
        // Focus is already on the refused field; rethrowing leaves the dialog open.
        throw;
    }
    TOEDataSet* d = line_->DataSet();
    // Read before the post so that the audit can tell a new line from an edited one.
    const bool inserted = d->GetState() == TOEDataSet::dsInsert;
    // posting_ covers the post so that the stateChanged handler does not close the dialog while
    // its own post runs.
    posting_ = true;
    const bool written = navigator_->PostAndAudit();
    posting_ = false;
    // A refused write returns without accept, keeping the dialog open for correction.
    if (!written) return;
    const TLineAudit audit =
        LineAudit(kind_, inserted, d->FieldByName(QStringLiteral("itemcode")).AsString().trimmed());
    context_.AuditEvent(audit.EventId, audit.Text);
    accept();
}

void TfrmPRItem::reject() {
    // Cancels only an edit this dialog started on; a view-only dialog leaves the line's state
    // alone.
    if (editing_ && line_->Editing()) line_->Cancel();
    QDialog::reject();
}
