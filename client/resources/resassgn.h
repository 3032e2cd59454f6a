// Tsresasgn: the "Assign Resources" browser. Page "Resources by Clients"
// lists clients, their departments and contacts and the chosen contact's
// assignments; "Clients by Resources" lists resource types, their resources
// and the chosen resource's assignments. "Show" picks current, historic or
// all assignments; "Assign" and "Unassign" appear by the user's rights and
// what the lists are on.
#pragma once

#include <QWidget>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QComboBox;
class QPushButton;
class QTabWidget;
class TCallWindowHost;
class TDataGrid;
class TLoginContext;

class Tsresasgn : public QWidget {
    Q_OBJECT
public:
    Tsresasgn(TLoginContext& context, TCallWindowHost* host, QWidget* parent = nullptr);
    ~Tsresasgn() override;

    TOEDataSet TClients, TDepartments, TContacts, TTypes, TResources, TByContact, TByResource;
    TDataSource Clients, Departments, Contacts, Types, Resources, ByContact, ByResource;

    QTabWidget* PageControl1;
    TDataGrid* ClientsGrid;
    TDataGrid* DepartmentsGrid;
    TDataGrid* ContactsGrid;
    TDataGrid* ContactAssignmentsGrid;
    TDataGrid* TypesGrid;
    TDataGrid* ResourcesGrid;
    TDataGrid* ResourceAssignmentsGrid;
    QComboBox* CBType;
    QPushButton* SBAssign;
    QPushButton* SBUnassign;

    bool CanAssign = false;    // RSASAS
    bool CanUnassign = false;  // RSASUN

    void FormShow();
    void CBTypeChange();
    void UpDateButtons();
    void SBAssignClick();
    void SBUnassignClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Requery(TDataSource& child, const QVariantMap& params);

    TLoginContext& context_;
    TCallWindowHost* host_;
    bool shown_ = false;
};
