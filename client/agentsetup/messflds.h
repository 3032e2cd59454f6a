// TfrmMesSelFields: "Insert field", the aliases of the calls table's
// dictionary fields; "OK" (or a double click on an alias) chooses one,
// "Cancel" none.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class THdbc;

class TfrmMesSelFields : public QDialog {
    Q_OBJECT
public:
    TfrmMesSelFields(THdbc& db, QWidget* parent = nullptr);
    ~TfrmMesSelFields() override;

    QListWidget* lbFields;
    QPushButton* SpeedButton2;  // OK
    QPushButton* SpeedButton1;  // Cancel

    // The alias chosen ("" when none).
    QString Alias() const;
    void SpeedButton2Click();
    void SpeedButton1Click();
};
