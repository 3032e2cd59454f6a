/*
 * Fills the picker with the calls table's field aliases and preselects the first one. OK or a
 * double click accepts the dialog and Cancel rejects it; after that, Alias reads the current row.
 */
#include "client/agentsetup/widgets/messflds.h"

#include "client/agentsetup/actionrules.h"

TfrmMesSelFields::TfrmMesSelFields(THdbc& db, QWidget* parent) : QDialog(parent) {
    setupUi(this);
    lbFields->addItems(CallFieldAliases(db));
    // An empty list gets no current row, so Alias returns an empty string instead of reading a row
    // that does not exist.
    if (lbFields->count() > 0) lbFields->setCurrentRow(0);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmMesSelFields::SpeedButton2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmMesSelFields::SpeedButton1Click);
    connect(lbFields, &QListWidget::itemDoubleClicked, this, &TfrmMesSelFields::SpeedButton2Click);
}

TfrmMesSelFields::~TfrmMesSelFields() = default;

QString TfrmMesSelFields::Alias() const {
    const QListWidgetItem* item = lbFields->currentItem();
    return item ? item->text() : QString();
}

void TfrmMesSelFields::SpeedButton2Click() { accept(); }

void TfrmMesSelFields::SpeedButton1Click() { reject(); }
