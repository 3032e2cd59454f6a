// TfrmChangeManagementItems: the "Change Management Items " window, the
// register of the things a change project can be about (qxcmitem), each
// with the user responsible for it.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_chmgitem.h"

class TfrmChangeManagementItems : public TModuleWindow, public Ui::TfrmChangeManagementItems {
    Q_OBJECT
public:
    TfrmChangeManagementItems(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TfrmChangeManagementItems() override;

    TOEDataSet OItems;
    TDataSource Items;

protected:
    void FirstShow() override;
};
