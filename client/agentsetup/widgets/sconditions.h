// TSConditions: the "Escalation Agent Conditions" window. A condition has a
// code, a description and a check interval; its rule lines (edited in
// "Field Condition") or its raw SQL text select the open calls qxescal acts
// on, and "Actions to Perform" orders the actions applied to each. The
// condition row and its action links are saved together; rule lines are
// written as they are added or deleted, a new condition being saved first.
// The rows are those of conditionrows.h, the links those of
// conditionlinks.h.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_sconditions.h"

class TSConditions : public TModuleWindow, public Ui::TSConditions {
    Q_OBJECT
public:
    TSConditions(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TSConditions() override;

    TOEDataSet TConditions;
    TOEDataSet TConditionDetail;
    TDataSource Conditions;
    TDataSource ConditionDetail;

    // The action codes of "Actions to Perform" (SrcList), in list order;
    // DstList holds the "Available Actions".
    QStringList ActionCodes() const;

    void TConditionsAfterScroll();
    void TConditionsAfterCancel();
    void ConditionsStateChange();
    void UpdateDetailLines();
    void SetListBoxes();
    void SetButtons();
    void IncludeBtnClick();
    void ExcludeBtnClick();
    void SpeedButton2Click();
    void SpeedButton3Click();

protected:
    void FirstShow() override;

private:
    void SetUpNavigators();
    void RuleInsertClick(bool& continueAction);
    void OpenRuleLines();
    void MoveSelected(QListWidget* from, QListWidget* to);
    bool Inserting() const;
    bool EditingCondition() const;
};
