// TSResources: the "Resources" register, one resource type at a time (the
// "Resource Types" list above the record navigator). Page "Resource
// Information" edits the resource; "SLA Cover", "Resource Ownership" and
// "Previous Calls" show what covers it, who held it and which calls it was
// linked to, read again after every move, save and cancel, their captions
// blue while they list something. While a resource is edited the type list
// and the three information pages are closed to the user.
#pragma once

#include <QWidget>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TCallWindowHost;
class TDataGrid;
class THKWDBReference;
class TLoginContext;
class TNullableDateEdit;
class Tswdbnavigator;

class TSResources : public QWidget {
    Q_OBJECT
public:
    TSResources(TLoginContext& context, TCallWindowHost* host, QWidget* parent = nullptr);
    ~TSResources() override;

    TOEDataSet TResourceTypes;
    TOEDataSet TResources;
    TOEDataSet TSLA;
    TOEDataSet TOwnership;
    TOEDataSet TCalls;
    TDataSource ResourceTypes;
    TDataSource Resources;
    TDataSource SLA;
    TDataSource Ownership;
    TDataSource PrevCalls;

    QComboBox* cbResourceTypes;
    Tswdbnavigator* swDBNavigator;
    QTabWidget* PageControl1;
    QLineEdit* EdCode;
    QLineEdit* EdResDesc;
    THKWDBReference* Manufact;
    QLineEdit* EdSerial;
    TNullableDateEdit* EdPurchased;
    THKWDBReference* Vendor;
    QLineEdit* EdAsset;
    THKWDBReference* CostCentr;
    THKWDBReference* PurCode;
    QLineEdit* EdListAmt;
    QLineEdit* EdCost;
    QLineEdit* EdSaleAmt;
    TNullableDateEdit* EdLeaseFrom;
    TNullableDateEdit* EdLeaseTo;
    THKWDBReference* Lessor;
    QLineEdit* EdLeaseNo;
    QPlainTextEdit* MemComments;
    TDataGrid* SLAGrid;
    TDataGrid* OwnershipGrid;
    TDataGrid* CallsGrid;

    void FormShow();
    // Reads the three information pages again for the current resource.
    void UpdateInfo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLookups();
    void BuildGrids();
    void FillTypeList();
    void ResourceTypesStateChange();
    void ResourcesStateChange();
    void TypeChosen(int index);
    void OpenInfo(TDataSource& source, const QVariant& code, const QVariant& client);

    TLoginContext& context_;
    TCallWindowHost* host_;
    bool shown_ = false;
    bool wasEditing_ = false;
};
