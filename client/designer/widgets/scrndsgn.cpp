/*
 * Lists the designable screens by description in a one-column grid and hands back the window class
 * of the chosen row. screens_ is filled once in the constructor, and its order is the grid's row
 * order, which FormName relies on to map the current row back to a screen.
 */
#include "client/designer/widgets/scrndsgn.h"

#include "framework/app/widgets/connectreporting.h"

TScreenDesigner::TScreenDesigner(THdbc& db, QWidget* parent)
    : QDialog(parent), screens_(DesignableScreens(db)) {
    setupUi(this);
    DBGrid1->setRowCount(int(screens_.size()));
    for (int row = 0; row < screens_.size(); ++row)
        DBGrid1->setItem(row, 0, new QTableWidgetItem(screens_[row].Description));
    if (!screens_.isEmpty()) DBGrid1->selectRow(0);
    ConnectReporting(btEdit, &QPushButton::clicked, this, &TScreenDesigner::btEditClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { btEditClick(); });
}

QString TScreenDesigner::FormName() const {
    const int row = DBGrid1->currentRow();
    return row >= 0 && row < screens_.size() ? screens_[row].FormName : QString();
}

void TScreenDesigner::btEditClick() {
    // An empty name, meaning no row is chosen, leaves the dialog open, so within this code the
    // dialog is accepted only with a screen chosen.
    if (!FormName().isEmpty()) accept();
}
