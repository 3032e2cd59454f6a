// TCallAvailableResources: the "Available Resources" dialog of the call
// window's resources page. It lists the resources not yet linked to the
// call, by default those its contact holds, of every type or one; "Associate"
// links the chosen one to the call with the comments typed.
#pragma once

#include <QDialog>
#include <QStringList>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"
#include "ui_callresources.h"

class TLoginContext;

class TCallAvailableResources : public QDialog, public Ui::TCallAvailableResources {
    Q_OBJECT
public:
    // The call: its number, client, department and contact.
    TCallAvailableResources(TLoginContext& context, TOEDataSet& call, QWidget* parent = nullptr);
    ~TCallAvailableResources() override;

    TOEDataSet TResources;
    TDataSource Resources;

    void FormShow();
    void btAssociateClick();

private:
    void ChoiceChange();

    TLoginContext& context_;
    qint64 call_ = 0;
    QString client_, department_, contact_;
    QStringList typeCodes_;  // beside the type list; "" for "All"
    QString lastSql_;
    QVariantList lastParams_;
};
