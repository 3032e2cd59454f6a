// TfrmDataDict: the "Data Dictionary" window of quenadmin. Page "Tables"
// edits the table rows of qxddtabl, page "Fields" the column entries of the
// current table (qxddflds); one navigator works on the page shown. While a
// row is edited the other page's tab is hidden; while a table row is
// inserted its entries are closed, and they open (empty) once it is posted.
//
//   auto* w = new TfrmDataDict(context, nullptr, mainWindow);
//   w->show();
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_ddmaint.h"

class THKWDBReference;

class TfrmDataDict : public TModuleWindow, public Ui::TfrmDataDict {
    Q_OBJECT
public:
    TfrmDataDict(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TfrmDataDict() override;

    TOEDataSet TDDTables;
    TOEDataSet TDDFields;
    TDataSource DDTables;
    TDataSource DDFields;

    void PageControl1Change();
    void DDTablesStateChange();
    void DDFieldsStateChange();
    void TDDTablesAfterScroll();
    void TDDFieldsAfterScroll();

protected:
    void FirstShow() override;

private:
    void SetUpEditors();
    void SetUpLookups();
    // The entries of the current table, unless its row is being inserted.
    void OpenFields();

    bool tablesInserting_ = false;
};
