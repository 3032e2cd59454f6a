// TfrmClientInfo ("Client Information"): the active call's client company,
// department and contact on three pages, the contact's overall importance,
// and, when the inventory product is integrated and the contact has a
// machine there, the inventory reports to view or print. Nothing is saved.
#pragma once

#include <QDialog>

#include "client/calls/clientinfo.h"
#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"
#include "ui_cliinfo.h"

class TLoginContext;
class TWindowHost;

class TfrmClientInfo : public QDialog, public Ui::TfrmClientInfo {
    Q_OBJECT
public:
    TfrmClientInfo(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TfrmClientInfo() override;

    void FormShow();
    void SpeedButton1Click();
    void btInvViewClick();
    void btInvPrintClick();
    // destination 0: a preview window, 1: the printer. The report reads its
    // rows off the window's thread, with a progress window whose Cancel
    // stops it; meanwhile the window stays usable but does not close.
    // Failures are shown; the window stays open.
    void RunInvReport(int destination);
    bool Running() const { return running_; }
    void reject() override;

    TClientInfo Info;
    TOEDataSet TInvReps;
    TDataSource InvReps;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill(QWidget* page, const TRows& rows);

    TLoginContext& context_;
    TWindowHost* host_;
    bool shown_ = false;
    bool running_ = false;
};
