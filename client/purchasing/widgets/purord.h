// TSPurchaseOrders: the "Purchase Orders" window: orders (entered here or
// made from approved requests) with their lines. Only an open order ('O')
// can be edited or have its lines changed; its status is chosen while it is
// edited. The total shown is that of the lines alone.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_purord.h"

class TSPurchaseOrders : public TModuleWindow, public Ui::TSPurchaseOrders {
    Q_OBJECT
public:
    TSPurchaseOrders(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TSPurchaseOrders() override;

    TOEDataSet TPurOrdHeader;
    TOEDataSet TPurOrdLines;
    TDataSource PurOrdHeader;
    TDataSource PurOrdLines;

protected:
    void FirstShow() override;

private:
    void HeaderChanged();
    void HeaderStateChanged();
    void ShowTotal();
    qint64 PoNumber() const;
    bool OpenOrder() const;

    int lastState_ = -1;
};
