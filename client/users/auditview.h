// TfrmAuditView: the "Audit Viewer", the system log by time, for every user
// ("*ALL USERS") or for one chosen user. Pages of the log are read as the
// grid scrolls.
#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;
class QTableView;
class TAuditLogModel;
class TLoginContext;

class TfrmAuditView : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAuditView(TLoginContext& context, QWidget* parent = nullptr);
    ~TfrmAuditView() override;

    void FormShow();
    void sbExitClick();
    void cbUsersChange(int index);

    QPushButton* sbExit;
    QComboBox* cbUsers;
    QTableView* DBGrid1;
    TAuditLogModel* TAudit;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TLoginContext& context_;
    bool shown_ = false;
};
