// TCallsLinkCM: "Link Call to Change Management Project", opened from the
// call side: every project; "Link Project" links the call to the chosen one
// after asking (moving it from any project it was linked to), with an audit
// line, and, where the settings row says so, closes the open call.
#pragma once

#include <QDialog>

#include "client/changes/projectlinks.h"
#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"
#include "ui_calls_cm.h"

class TLoginContext;

class TCallsLinkCM : public QDialog, public Ui::TCallsLinkCM {
    Q_OBJECT
public:
    TCallsLinkCM(TLoginContext& context, double callNumber, QWidget* parent = nullptr);
    ~TCallsLinkCM() override;

    TOEDataSet OProjects;
    TDataSource Projects;

    void btLinkProjectClick();
    // After OK: the project the call was linked to and whether it was closed.
    double LinkedProject() const { return linked_; }
    const TCallLinkOutcome& Outcome() const { return outcome_; }

private:
    TLoginContext& context_;
    double call_;
    double linked_ = 0;
    TCallLinkOutcome outcome_;
};
