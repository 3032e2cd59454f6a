// TSSLAResources: the "SLA Resources" dialog that adds a covered resource to
// an SLA. It lists the resources of a type that the SLA does not cover yet,
// by default only those the SLA's client holds; "Add" saves the line for the
// chosen resource.
#pragma once

#include <QDialog>
#include <QStringList>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QComboBox;
class QPushButton;
class TDataGrid;
class TLoginContext;
class Tswdbnavigator;

class TSSLAResources : public QDialog {
    Q_OBJECT
public:
    // line: the new line being inserted; typeCode: the type the list starts on.
    TSSLAResources(TLoginContext& context, TDataSource* line, Tswdbnavigator* navigator,
                   const QString& clientCode, QWidget* parent = nullptr);
    ~TSSLAResources() override;

    TOEDataSet TResources;
    TDataSource Resources;
    QComboBox* cbTypes;
    QComboBox* CBResFilter;
    TDataGrid* ResourcesGrid;
    QPushButton* btAdd;
    QPushButton* btCancel;

    void CBResFilterChange();
    void btAddClick();
    void reject() override;

private:
    TLoginContext& context_;
    TDataSource* line_;
    Tswdbnavigator* navigator_;
    QString client_;
    QStringList typeCodes_;
};
