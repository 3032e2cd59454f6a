// TFieldCondition: the "Field Condition" dialog, the insertion form of an
// escalation condition's rule lines: a field of the calls table, an
// operator and the value (two for Between) in the control the field's type
// asks for. "Save and Exit" stores the values as the literals qxescal reads
// and writes the line through the rule navigator, which numbers it;
// "Exit without saving" drops the line.
#pragma once

#include <QDialog>
#include <QList>

#include "framework/schema/dictionary.h"
#include "ui_fieldcondition.h"

class TDataSource;
class TLoginContext;
class Tswdbnavigator;

class TFieldCondition : public QDialog, public Ui::TFieldCondition {
    Q_OBJECT
public:
    TFieldCondition(TLoginContext& context, TDataSource* line, Tswdbnavigator* navigator,
                    QWidget* parent = nullptr);

    // The fields offered, in the list's order.
    const QList<TDictField>& Fields() const { return fields_; }
    // Chooses by alias / by the operator's entry text, as the user would.
    void ChooseField(const QString& alias);
    void ChooseOperator(const QString& entry);

    void FormShow();
    void RxDBLCCallsFieldNameChange();
    void CBFiltTypeChange();
    void Updateeditbox();
    void SBSaveClick();
    void SpeedButton4Click();
    void reject() override;

private:
    const TDictField* CurrentField() const;
    bool Between() const;
    // The literal of value control 1 or 2; ERuleValue when it has none.
    QString TestValue(int which) const;
    QWidget* ValueControl(int which) const;

    TLoginContext& context_;
    TDataSource* line_;
    Tswdbnavigator* navigator_;
    QList<TDictField> fields_;
};
