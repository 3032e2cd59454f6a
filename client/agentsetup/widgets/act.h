// TSActs: the "Escalation Agent Actions" window, the actions (qx_act) that
// escalation conditions perform on matching calls. The action's type picks
// the page that edits its parameters: notify people, change a call field
// (the new-value box fits the field's type), change the call's priority, or
// close the call. While the subject or message box of a notification has
// the focus in edit, "Insert field into message subject/text" puts a call
// field's placeholder at the caret; so it does in a close action's
// resolution text. A type changed while editing starts from a new action's
// parameters, since each type reads them for something else. The rows and
// save checks are in actionrules.h.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "framework/navigator/visiblebuttons.h"
#include "platform/odbc/dataset.h"
#include "ui_act.h"

class TSActs : public TModuleWindow, public Ui::TSActs {
    Q_OBJECT
public:
    TSActs(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TSActs() override;

    TOEDataSet TEsclActs;
    TDataSource EsclActs;
    TOEDataSet TCallField;  // the dictionary entry of the field to change

    void RXDBCEditTypeChange();
    void CallFieldsDataChange();
    void EsclActsStateChange();
    void TEsclActsAfterScroll();
    void updatechangedatainfo();
    void ShowFieldsButton(QWidget* box);
    void HideFieldsButton();
    void sbMessFieldsClick();
    // The Save checks, before every write: a refused row focuses the check's
    // control, and TRecordRuleError carries the message.
    void ValidateSave();
    // The object name of the page shown.
    QString CurrentPage() const;

protected:
    void FirstShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpEditors();
    void SetUpLookups();
    void swDBNavigator1Click(TswEventButton button, bool& continueAction);
    void ShowTypePage();
    // The parameters of a new action, when the action's type changes.
    void ResetParameters();
    QString Text(const char* field);
    void SetNewValueVisibility(const QString& type, bool reference);

    QWidget* messageBox_ = nullptr;  // the subject or message box last focused
    QString shownField_;             // the field the new-value box was set up for
    QString shownType_;              // the type the parameters were entered for
    bool refLoaded_ = false;
    bool changing_ = false;
};
