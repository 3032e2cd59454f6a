// TClientGrpPopup: picks the department a contact moves to, from the other
// departments of his company. "Save and Exit" keeps the chosen code in
// PickedCode and ends with OK; "Exit without saving" ends with Cancel.
#pragma once

#include <QDialog>
#include <QList>

#include "client/reference/clientregister.h"

class QPushButton;
class QTableWidget;

class TClientGrpPopup : public QDialog {
    Q_OBJECT
public:
    TClientGrpPopup(const QList<TDepartmentEntry>& departments, QWidget* parent = nullptr);

    void SpeedButton1Click();
    void SpeedButton4Click();

    QString PickedCode;
    QTableWidget* DBGrid1;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton4;

private:
    QList<TDepartmentEntry> departments_;
};
