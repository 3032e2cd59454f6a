// TFieldFilterValues: the value picker of the criteria editor. "Data
// Values" lists the values the column holds in the database, "Data
// Variables" the column's data variables (such as "User Logged In"). OK, or
// a double click on a row, hands back the row's text.
#pragma once

#include <QDialog>

#include "client/queries/querydictionary.h"
#include "ui_fieldfiltervalues.h"

class TLoginContext;

class TFieldFilterValues : public QDialog, public Ui::TFieldFilterValues {
    Q_OBJECT
public:
    TFieldFilterValues(const TLoginContext& login, const TQueryEntry& entry,
                       QWidget* parent = nullptr);

    // The text of the current row; empty when there is none.
    QString Value() const;
    // The rows listed, top to bottom.
    QStringList Listed() const;

    void FormShow();
    void InitDBData();
    void RGQueryClick();
    void DBGrid1DblClick();
    void BitBtn1Click();  // OK

private:
    void List(const QStringList& rows);

    const TLoginContext& login_;
    TQueryEntry entry_;
};
