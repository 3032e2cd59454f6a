// TSResources: the "Resources" register, one resource type at a time (the
// "Resource Types" list above the record navigator). Page "Resource
// Information" edits the resource; "SLA Cover", "Resource Ownership" and
// "Previous Calls" show what covers it, who held it and which calls it was
// linked to, read again after every move, save and cancel, their captions
// blue while they list something. While a resource is edited the type list
// and the three information pages are closed to the user.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_resources.h"

class TSResources : public TModuleWindow, public Ui::TSResources {
    Q_OBJECT
public:
    TSResources(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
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

    // Reads the three information pages again for the current resource.
    void UpdateInfo();

protected:
    void FirstShow() override;

private:
    void SetUpNavigator();
    void BuildLookups();
    void BuildGrids();
    void FillTypeList();
    void ResourceTypesStateChange();
    void ResourcesStateChange();
    void TypeChosen(int index);
    void OpenInfo(TDataSource& source, const QVariant& code, const QVariant& client);

    bool wasEditing_ = false;
};
