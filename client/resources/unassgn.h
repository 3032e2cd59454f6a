// TUnassignResource: the "Unassign Resource" dialog. It shows the resource
// and the contact holding it; "Unassign" ends that assignment on the date
// given with the comments typed.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TLoginContext;
class TNullableDateEdit;

struct TUnassignStart {
    QString ResourceCode, ResourceName, ClientCode, ClientName, ContactCode, ContactName, Comments;
};

class TUnassignResource : public QDialog {
    Q_OBJECT
public:
    TUnassignResource(TLoginContext& context, const TUnassignStart& start,
                      QWidget* parent = nullptr);

    TNullableDateEdit* EdDateRet;
    QLineEdit* EdComments;
    QPushButton* btUnassign;
    QPushButton* btCancel;

    void btUnassignClick();

private:
    TLoginContext& context_;
    TUnassignStart start_;
};
