// TfrmAuditView: the "Audit Viewer", the system log by time, for every user
// ("*ALL USERS") or for one chosen user. Pages of the log are read as the
// grid scrolls.
#pragma once

#include "framework/forms/widgets/modulewindow.h"
#include "ui_auditview.h"

class TAuditLogModel;

class TfrmAuditView : public TModuleWindow, public Ui::TfrmAuditView {
    Q_OBJECT
public:
    explicit TfrmAuditView(TLoginContext& context, QWidget* parent = nullptr);
    ~TfrmAuditView() override;

    void FormShow();
    void sbExitClick();
    void cbUsersChange(int index);

    TAuditLogModel* TAudit;

protected:
    void FirstShow() override { FormShow(); }
};
