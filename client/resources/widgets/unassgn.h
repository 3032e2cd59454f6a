// TUnassignResource: the "Unassign Resource" dialog. It shows the resource
// and the contact holding it; "Unassign" ends that assignment on the date
// given with the comments typed.
#pragma once

#include <QDialog>

#include "ui_unassgn.h"

class TLoginContext;

struct TUnassignStart {
    QString ResourceCode, ResourceName, ClientCode, ClientName, ContactCode, ContactName, Comments;
};

class TUnassignResource : public QDialog, public Ui::TUnassignResource {
    Q_OBJECT
public:
    TUnassignResource(TLoginContext& context, const TUnassignStart& start,
                      QWidget* parent = nullptr);

    void btUnassignClick();

private:
    TLoginContext& context_;
    TUnassignStart start_;
};
