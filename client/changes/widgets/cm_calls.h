// TCMLinkCalls: "Link Change Management Project to Call": every call that no
// project holds, open or closed; "Link Call" (or a double click) links the
// chosen call to the project after asking.
#pragma once

#include <QDialog>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"
#include "ui_cm_calls.h"

class TLoginContext;

class TCMLinkCalls : public QDialog, public Ui::TCMLinkCalls {
    Q_OBJECT
public:
    TCMLinkCalls(TLoginContext& context, double projectNumber, QWidget* parent = nullptr);
    ~TCMLinkCalls() override;

    TOEDataSet OCalls;
    TDataSource Calls;

    void btLinkCallClick();

private:
    TLoginContext& context_;
    double project_;
};
