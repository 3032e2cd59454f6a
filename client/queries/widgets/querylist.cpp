/*
 * Fills the list with the given names, selects the first one if there is any, and connects the two
 * buttons to accept and reject. Each time the dialog is shown, its caption and OK text are set
 * from ListMode, so ListMode must be set before exec.
 */
#include "client/queries/widgets/querylist.h"

TQueryList::TQueryList(const QStringList& names, QWidget* parent) : QDialog(parent) {
    setupUi(this);
    DBLookupListBox1->addItems(names);
    // With no names, no row is current and ChosenName returns an empty string.
    if (!names.isEmpty()) DBLookupListBox1->setCurrentRow(0);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBLookupListBox1, &QListWidget::itemDoubleClicked, this,
            &TQueryList::DBLookupListBox1DblClick);
}

QString TQueryList::ChosenName() const {
    const QListWidgetItem* item = DBLookupListBox1->currentItem();
    return item ? item->text() : QString();
}

void TQueryList::showEvent(QShowEvent* event) {
    FormActivate();
    QDialog::showEvent(event);
}

void TQueryList::FormActivate() {
    // Any value other than "Load" reads as "Delete Query".
    const QString caption = ListMode == QLatin1String("Load") ? QStringLiteral("Load Query")
                                                              : QStringLiteral("Delete Query");
    setWindowTitle(caption);
    BitBtn1->setText(caption);
}

void TQueryList::DBLookupListBox1DblClick() { BitBtn1->click(); }
