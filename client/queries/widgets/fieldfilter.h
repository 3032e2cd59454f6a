// TFieldFilter: the "Filter Options" dialog, where the query builder edits
// the criteria of one query column: rules of an operator phrase and one
// value ("Between": two), alternatives for the column. The value boxes take
// the mask of the column's field_type; "Values" offers the column's values
// and data variables. A rule the query could not run with is not added: a
// message says why. "Save and Exit" hands back the rules as comma text;
// "Exit without saving" leaves the column's criteria as they were.
//
//   QString criteria = column.criteria;
//   if (EditColumnCriteria(this, login, table, column.code, criteria))
//       column.criteria = criteria;
#pragma once

#include <QDialog>
#include <QStringList>

#include "client/queries/querydictionary.h"
#include "framework/databinding/inputmask.h"
#include "ui_fieldfilter.h"

class QLineEdit;
class TLoginContext;

// Opens the criteria editor for one column (its code among the entries of
// the column's own table) on the column's criteria text; returns true and
// sets `criteria` when the user saved.
bool EditColumnCriteria(QWidget* parent, const TLoginContext& login, const TQueryTable& table,
                        const QString& fieldCode, QString& criteria);

class TFieldFilter : public QDialog, public Ui::TFieldFilter {
    Q_OBJECT
public:
    TFieldFilter(const TLoginContext& login, const TQueryTable& table, const QString& fieldCode,
                 const QString& criteria, QWidget* parent = nullptr);

    // The rules listed, top to bottom.
    QStringList Rules() const;
    // The criteria text Save and Exit made (empty for no rules).
    QString Criteria() const { return criteria_; }

    void FormShow();
    void Button3Click();       // Add Rule
    void BitBtn1Click();       // Delete Rule
    void SpeedButton2Click();  // Delete all Rules
    void CBFiltTypeChange();
    void Button1Click();       // values for the first box
    void BvaluetoClick();      // values for the second box
    void SpeedButton1Click();  // Save and Exit
    void SpeedButton4Click();  // Exit without saving

private:
    void AppendRule(const QString& rule);
    void PickValue(QLineEdit* box);
    QString Typed(const QLineEdit* box) const;

    const TLoginContext& login_;
    TQueryEntry entry_;  // empty when the code names no column of the table
    TInputMask mask_;
    QString startCriteria_;
    QString criteria_;
};
