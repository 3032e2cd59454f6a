/*
 * Builds the dialog from its form and shows each entry's columns through FillPickList, so list row
 * i is entries_[i]. The save button and a double click both run SpeedButton1Click, which stores
 * that row's code and accepts. The exit button rejects.
 */
#include "framework/widgets/pickpopup.h"

#include <QPushButton>
#include <QTableWidget>

#include "framework/widgets/picklist.h"

TPickPopup::TPickPopup(const QString& caption, const QStringList& headings,
                       const QList<TPickEntry>& entries, QWidget* parent)
    : QDialog(parent), entries_(entries) {
    setupUi(this);
    setWindowTitle(caption);

    QList<QStringList> rows;
    for (const auto& entry : entries_) rows << entry.columns;
    FillPickList(DBGrid1, headings, rows);
    connect(SpeedButton1, &QPushButton::clicked, this, &TPickPopup::SpeedButton1Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TPickPopup::SpeedButton4Click);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TPickPopup::SpeedButton1Click);
}

void TPickPopup::SpeedButton1Click() {
    const int row = DBGrid1->currentRow();
    // With no valid current row the dialog stays open and PickedCode keeps its earlier value.
    if (row < 0 || row >= entries_.size()) return;
    PickedCode = entries_[row].code;
    accept();
}

void TPickPopup::SpeedButton4Click() { reject(); }
