// TfrmMesSelFields: "Insert field", the aliases of the calls table's
// dictionary fields; "OK" (or a double click on an alias) chooses one,
// "Cancel" none.
#pragma once

#include <QDialog>

#include "ui_messflds.h"

class THdbc;

class TfrmMesSelFields : public QDialog, public Ui::TfrmMesSelFields {
    Q_OBJECT
public:
    TfrmMesSelFields(THdbc& db, QWidget* parent = nullptr);
    ~TfrmMesSelFields() override;

    // The alias chosen ("" when none).
    QString Alias() const;
    void SpeedButton2Click();  // OK
    void SpeedButton1Click();  // Cancel
};
