#include "client/reference/cligroup.h"

#include <QPushButton>
#include <QTableWidget>

#include "framework/widgets/picklist.h"
#include "ui_cligroup.h"

TClientGrpPopup::TClientGrpPopup(const QList<TDepartmentEntry>& departments, QWidget* parent)
    : QDialog(parent), departments_(departments) {
    Ui::ClientGrpPopup form;
    form.setupUi(this);
    DBGrid1 = form.DBGrid1;
    SpeedButton1 = form.SpeedButton1;
    SpeedButton4 = form.SpeedButton4;

    QList<QStringList> rows;
    for (const auto& entry : departments_) rows << QStringList{entry.Code, entry.Name};
    FillPickList(DBGrid1, {QStringLiteral("Code"), QStringLiteral("Department Name")}, rows);
    connect(SpeedButton1, &QPushButton::clicked, this, &TClientGrpPopup::SpeedButton1Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TClientGrpPopup::SpeedButton4Click);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TClientGrpPopup::SpeedButton1Click);
}

void TClientGrpPopup::SpeedButton1Click() {
    const int row = DBGrid1->currentRow();
    if (row < 0 || row >= departments_.size()) return;
    PickedCode = departments_[row].Code;
    accept();
}

void TClientGrpPopup::SpeedButton4Click() { reject(); }
