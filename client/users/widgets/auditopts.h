// TfrmAuditOpts: "Auditing Options", where the audit of each auditable event
// is switched on or off. A change is written when another event becomes
// current and, at the latest, when the window closes.
#pragma once

#include <QHash>

#include "client/users/events.h"
#include "framework/forms/widgets/modulewindow.h"
#include "ui_auditopts.h"

class TfrmAuditOpts : public TModuleWindow, public Ui::TfrmAuditOpts {
    Q_OBJECT
public:
    explicit TfrmAuditOpts(TLoginContext& context, QWidget* parent = nullptr);
    ~TfrmAuditOpts() override;

    void SpeedButton1Click();
    // The current event changed: a pending change is written, then the box
    // shows the new event (only when it is auditable).
    void SysAuditDataChange(const QString& id);
    // Writes the change still pending; false (after saying why) when it
    // could not be written.
    bool PostPending();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void AuditEventClicked(bool checked);

    QHash<QString, TEvent> events_;
    QString pendingId_;
    bool pendingAudit_ = false;
    bool hasPending_ = false;
};
