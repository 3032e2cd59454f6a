// TSSLAResources: the "SLA Resources" dialog that adds a covered resource to
// an SLA. It lists the resources of a type that the SLA does not cover yet,
// by default only those the SLA's client holds; "Add" saves the line for the
// chosen resource.
#pragma once

#include "client/sla/widgets/slalinedialog.h"
#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"
#include "ui_slares.h"

class TSSLAResources : public TSlaLineDialog, public Ui::TSSLAResources {
    Q_OBJECT
public:
    // line: the new line being inserted; clientCode: the SLA's client.
    TSSLAResources(TLoginContext& context, TDataSource* line, Tswdbnavigator* navigator,
                   const QString& clientCode, QWidget* parent = nullptr);
    ~TSSLAResources() override;

    TOEDataSet TResources;
    TDataSource Resources;

    void CBResFilterChange();
    void btAddClick();

private:
    QString client_;
};
