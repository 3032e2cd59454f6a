// TfrmManufacturers: the "Manufacturers" window, a plain register of the
// makers of resources (qxmanfct) with their support line and web address. A
// maker still named by a resource cannot be deleted.
#pragma once

#include <QWidget>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QLineEdit;
class QPlainTextEdit;
class TCallWindowHost;
class TDataGrid;
class TLoginContext;
class Tswdbnavigator;

class TfrmManufacturers : public QWidget {
    Q_OBJECT
public:
    TfrmManufacturers(TLoginContext& context, TCallWindowHost* host, QWidget* parent = nullptr);
    ~TfrmManufacturers() override;

    TOEDataSet TManufacturers;
    TDataSource Manufacturers;

    Tswdbnavigator* swDBNavigator;
    QLineEdit* EdCode;
    QLineEdit* EdName;
    QLineEdit* EdSupPhone;
    QLineEdit* EdWebUrl;
    QPlainTextEdit* MemComments;
    TDataGrid* ManufacturersGrid;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TCallWindowHost* host_;
    bool shown_ = false;
};
