// TTResTypes: the "Resource Types" window, a plain register of the types
// resources are classified by (qxrestyp), listed by code. A type still used
// by a resource cannot be deleted.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_resourcetypes.h"

class TTResTypes : public TModuleWindow, public Ui::TTResTypes {
    Q_OBJECT
public:
    TTResTypes(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TTResTypes() override;

    TOEDataSet TResourceTypes;
    TDataSource ResourceTypes;

protected:
    void FirstShow() override;
};
