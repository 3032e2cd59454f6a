// TAvailableResources: assigns one resource to one client contact. In
// "RESOURCE" mode the contact is given and the user picks a free resource of
// a type; in "CLIENT" mode the resource is given and the user picks a contact
// of a client. "Assign" writes the assignment (a blank due date: permanent).
#pragma once

#include <QDialog>
#include <QStringList>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"
#include "ui_resasnls.h"

class TLoginContext;

struct TAssignStart {
    QString Mode;                                     // "RESOURCE" or "CLIENT"
    QString TypeCode;                                 // RESOURCE: the type the list starts on
    QString ClientCode, DepartmentCode, ContactCode;  // RESOURCE: the contact; CLIENT: the client
    QString ResourceCode;                             // CLIENT: the resource
};

class TAvailableResources : public QDialog, public Ui::TAvailableResources {
    Q_OBJECT
public:
    TAvailableResources(TLoginContext& context, const TAssignStart& start,
                        QWidget* parent = nullptr);
    ~TAvailableResources() override;

    TOEDataSet TChoices;
    TDataSource Choices;

    void btAssignClick();

private:
    void ListChange();

    TLoginContext& context_;
    TAssignStart start_;
    QStringList codes_;  // beside the list
};
