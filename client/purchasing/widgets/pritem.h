// TfrmPRItem: the "Purchase Request Item" dialog, and as TfrmPOItem the
// "Purchase Order Item" dialog with its "Date Delivered": one line of a
// request or an order, bound to the window's lines. "Total Cost" follows
// the unit cost and quantity as they are typed. Opened on a line that is
// not being edited (a double click) it only shows the line: "Cancel" is
// hidden and "OK" closes. "OK" on an edited line writes it with its audit
// line; a negative or empty quantity or a negative unit cost is refused
// with the field named; a refused write keeps the dialog open.
#pragma once

#include <QDialog>

#include "client/purchasing/requestrules.h"
#include "ui_pritem.h"

class TDataSource;
class TLoginContext;
class Tswdbnavigator;
class TWindowHost;

class TfrmPRItem : public QDialog, public Ui::TfrmPRItem {
    Q_OBJECT
public:
    // host (may be null) applies the saved layout.
    TfrmPRItem(TLoginContext& context, TWindowHost* host, TDataSource* line,
               Tswdbnavigator* navigator, QWidget* parent = nullptr)
        : TfrmPRItem(TLines::Request, context, host, line, navigator, parent) {}

    void btOKClick();
    void reject() override;

protected:
    TfrmPRItem(TLines kind, TLoginContext& context, TWindowHost* host, TDataSource* line,
               Tswdbnavigator* navigator, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    void ShowTotal();

    TLines kind_;
    TLoginContext& context_;
    TWindowHost* host_;
    TDataSource* line_;
    Tswdbnavigator* navigator_;
    bool editing_;
    bool layoutLoaded_ = false;
    bool posting_ = false;
};

class TfrmPOItem : public TfrmPRItem {
    Q_OBJECT
public:
    TfrmPOItem(TLoginContext& context, TWindowHost* host, TDataSource* line,
               Tswdbnavigator* navigator, QWidget* parent = nullptr)
        : TfrmPRItem(TLines::Order, context, host, line, navigator, parent) {}
};
