// TSVendors: the "Vendors" window: vendors with their addresses and four
// contacts (chosen among the vendor's own), and on the second page the
// vendor's contacts, by surname. Each page shows to a user with its right;
// only the navigator of the page in front is shown, and while one page
// edits the other page's tab is hidden.
#pragma once

#include "client/reference/calltypepages.h"
#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_vendors.h"

class TSVendors : public TModuleWindow, public Ui::TSVendors {
    Q_OBJECT
public:
    TSVendors(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TSVendors() override;

    TOEDataSet TVendors;
    TOEDataSet TContacts;
    TDataSource Vendors;
    TDataSource Contacts;

    void pcVendorsChange();

protected:
    void FirstShow() override;

private:
    void SetUpVendorLookups();
    void UpdatePages();

    TCallTypePages pages_{false, false};
};
