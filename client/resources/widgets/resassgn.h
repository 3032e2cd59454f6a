// Tsresasgn: the "Assign Resources" browser. Page "Resources by Clients"
// lists clients, their departments and contacts and the chosen contact's
// assignments; "Clients by Resources" lists resource types, their resources
// and the chosen resource's assignments. "Show" picks current, historic or
// all assignments; "Assign" and "Unassign" appear by the user's rights and
// what the lists are on.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_resassgn.h"

class Tsresasgn : public TModuleWindow, public Ui::Tsresasgn {
    Q_OBJECT
public:
    Tsresasgn(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~Tsresasgn() override;

    TOEDataSet TClients, TDepartments, TContacts, TTypes, TResources, TByContact, TByResource;
    TDataSource Clients, Departments, Contacts, Types, Resources, ByContact, ByResource;

    bool CanAssign = false;    // RSASAS
    bool CanUnassign = false;  // RSASUN

    void CBTypeChange();
    void UpDateButtons();
    void SBAssignClick();
    void SBUnassignClick();

protected:
    void FirstShow() override;

private:
    void BuildLists();
    void FollowLists();
    void Requery(TDataSource& child, const QVariantMap& params);
};
