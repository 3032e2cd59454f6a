// TSConditions: the "Escalation Agent Conditions" window. A condition has a
// code, a description and a check interval; its rule lines (edited in
// "Field Condition") or its raw SQL text select the open calls qxescal acts
// on, and "Actions to Perform" orders the actions applied to each. The
// condition row and its action links are saved together; rule lines are
// written as they are added or deleted, a new condition being saved first.
#pragma once

#include <QWidget>
#include <functional>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TCallWindowHost;
class TDataGrid;
class TLoginContext;
class Tswdbnavigator;

class TSConditions : public QWidget {
    Q_OBJECT
public:
    TSConditions(TLoginContext& context, TCallWindowHost* host, QWidget* parent = nullptr);
    ~TSConditions() override;

    TOEDataSet TConditions;
    TOEDataSet TConditionDetail;
    TDataSource Conditions;
    TDataSource ConditionDetail;

    Tswdbnavigator* swDBNavigator1;
    Tswdbnavigator* navConDet;
    QPushButton* SpeedButton1;
    QLineEdit* EdCode;
    QLineEdit* EdConddesc;
    QLineEdit* EdCheckMins;
    QTabWidget* PageControl1;
    TDataGrid* DBGrid1;
    QCheckBox* CBSqlOveride;
    QPlainTextEdit* MemSqlRules;
    QLabel* SrcLabel;
    QLabel* DstLabel;
    QListWidget* SrcList;  // "Actions to Perform"
    QListWidget* DstList;  // "Available Actions"
    QPushButton* IncludeBtn;
    QPushButton* ExcludeBtn;
    QPushButton* SpeedButton2;
    QPushButton* SpeedButton3;

    // The action codes of "Actions to Perform", in list order.
    QStringList ActionCodes() const;

    void FormShow();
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
    void showEvent(QShowEvent* event) override;

private:
    void SetUpData();
    void SetUpNavigators();
    void WriteCondition(const std::function<void()>& post);
    void RuleInsertClick(bool& continueAction);
    void OpenRuleLines();
    void MoveSelected(QListWidget* from, QListWidget* to);
    bool Inserting() const;
    bool EditingCondition() const;

    TLoginContext& context_;
    TCallWindowHost* host_;
    bool shown_ = false;
};
