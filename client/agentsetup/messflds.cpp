/*
 * Dialog that lists the trimmed, sorted aliases of the dictionary fields of QXCALLS. Accepting it
 * leaves the chosen alias as the current item, which Alias reads.
 */
#include "client/agentsetup/messflds.h"

#include <QListWidget>
#include <QPushButton>

#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"
#include "ui_messflds.h"

TfrmMesSelFields::TfrmMesSelFields(THdbc& db, QWidget* parent) : QDialog(parent) {
    Ui::TfrmMesSelFields form;
    form.setupUi(this);
    lbFields = form.lbFields;
    SpeedButton2 = form.SpeedButton2;
    SpeedButton1 = form.SpeedButton1;
    // The data set is local, so the list is filled once, at construction, and never refreshed.
    TOEDataSet fields(&db);
    fields.SetSQL(QStringLiteral(
        "select field_alas from qxddflds where tbl = 'QXCALLS' order by field_alas"));
    fields.Open();
    for (fields.First(); !fields.Eof(); fields.Next())
        lbFields->addItem(fields.FieldByName(QStringLiteral("field_alas")).AsString().trimmed());
    // With the first row selected, OK on a non-empty list always yields an alias; on an empty list
    // Alias returns "".
    if (lbFields->count() > 0) lbFields->setCurrentRow(0);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmMesSelFields::SpeedButton2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmMesSelFields::SpeedButton1Click);
    // A double click accepts, the same as OK.
    connect(lbFields, &QListWidget::itemDoubleClicked, this, &TfrmMesSelFields::SpeedButton2Click);
}

TfrmMesSelFields::~TfrmMesSelFields() = default;

QString TfrmMesSelFields::Alias() const {
    const QListWidgetItem* item = lbFields->currentItem();
    return item ? item->text() : QString();
}

void TfrmMesSelFields::SpeedButton2Click() { accept(); }

void TfrmMesSelFields::SpeedButton1Click() { reject(); }
