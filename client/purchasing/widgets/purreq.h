// TSPurchaseRequest: the "Purchase Requests" window. A request lists the
// items to buy from one vendor and names the user who decides it. A user
// whose approval limit covers the request's total decides it in approval
// mode ("Purchase Approval", then "Save Details" or "Forget Changes"); an
// approved request can become a purchase order at once. A decided request
// is closed: neither it nor its lines can be changed, also from a window
// that showed it before the decision (the write is refused and the window
// shows the request as stored). Opened from the main
// menu's command, the window offers the requests submitted to the user.
#pragma once

#include "client/purchasing/money.h"
#include "framework/databinding/datasource.h"
#include "framework/forms/documentview.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_purreq.h"

class TCallWindowHost;

class TSPurchaseRequest : public TModuleWindow, public TDocumentView, public Ui::TSPurchaseRequest {
    Q_OBJECT
public:
    TSPurchaseRequest(TLoginContext& context, TCallWindowHost* host, QWidget* parent = nullptr);
    ~TSPurchaseRequest() override;

    TOEDataSet TPurReqHeader;
    TOEDataSet TPurReqLines;
    TDataSource PurReqHeader;
    TDataSource PurReqLines;

    bool Browsing() const override;
    void GoToDocument(double number) override;

    bool ApprovalMode() const { return approval_; }
    TMoney ApprovalLimitOfUser() const { return limit_; }

    void btApprovalClick();
    void btForgetClick();

protected:
    void FirstShow() override;

private:
    void BindHeader();
    void SetUpNavigator();
    void HeaderChanged();
    void HeaderStateChanged();
    void UpdateCaption();
    void SetApprovalMode(bool on);
    void SaveDetails();
    void ShowTotal();
    void RecalcAfterChange();
    void ShowStoredStateLater();
    TMoney CurrentTotal();
    QString Text(const char* field) const;
    qint64 PrNumber() const;
    bool Editable() const;
    void WriteRequest(const std::function<void()>& post);
    void OfferSubmittedRequests();

    bool reviewOnShow_ = false;
    bool approval_ = false;
    bool generateOrder_ = false;
    TMoney limit_;
    int lastState_ = -1;
};
