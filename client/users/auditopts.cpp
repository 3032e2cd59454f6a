/*
 * The window turns auditing of single events on and off. Events are read once into events_, keyed
 * by id, and shown in the tree. The check box changes the current event in memory and records one
 * pending change. That change is written to the database when another event is chosen, when
 * another event's box is clicked, or when the window closes. At most one change is pending at a
 * time.
 */
#include "client/users/auditopts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>

#include "client/users/eventtree.h"
#include "client/users/modulewindow.h"
#include "framework/login/logincontext.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/ui/messages.h"
#include "ui_auditopts.h"

TfrmAuditOpts::TfrmAuditOpts(TLoginContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setAttribute(Qt::WA_DeleteOnClose);
    Ui::TfrmAuditOpts form;
    form.setupUi(this);
    SpeedButton1 = form.SpeedButton1;
    DBCBAuditEvent = form.DBCBAuditEvent;
    TreeView1 = form.TreeView1;

    const QVector<TEvent> events = ReadEvents(context_.Db());
    // If two events share an id, the later one replaces the earlier in the map.
    for (const TEvent& e : events) events_.insert(e.id, e);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmAuditOpts::SpeedButton1Click);
    connect(DBCBAuditEvent, &QCheckBox::clicked, this, &TfrmAuditOpts::AuditEventClicked);
    connect(TreeView1, &TEventTree::CurrentEventChanged, this, &TfrmAuditOpts::SysAuditDataChange);
    TreeView1->SetEvents(events);
    // The check box is set up for the event the tree starts on.
    SysAuditDataChange(TreeView1->CurrentId());
}

TfrmAuditOpts::~TfrmAuditOpts() = default;

void TfrmAuditOpts::SpeedButton1Click() { close(); }

void TfrmAuditOpts::AuditEventClicked(bool checked) {
    const QString id = TreeView1->CurrentId();
    auto it = events_.find(id);
    // Clicks for unknown or non-auditable events are ignored.
    if (it == events_.end() || !it->auditable) return;
    // A pending change for another event is written first; if that write fails, this click is not
    // recorded.
    if (hasPending_ && pendingId_ != id && !PostPending()) return;
    // The map is updated before the write, so returning to this event shows the new state.
    it->audited = checked;
    pendingId_ = id;
    pendingAudit_ = checked;
    hasPending_ = true;
}

bool TfrmAuditOpts::PostPending() {
    if (!hasPending_) return true;
    try {
        // If the write fails, hasPending_ stays true, so the same change is tried again at the
        // next post.
        StoreEventAudited(context_.Db(), pendingId_, pendingAudit_);
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
        return false;
    }
    hasPending_ = false;
    return true;
}

void TfrmAuditOpts::SysAuditDataChange(const QString& id) {
    // The previous event's change is written before the new event is shown; if that fails, the
    // error is shown and the change stays pending.
    PostPending();
    const auto it = events_.constFind(id);
    const bool auditable = it != events_.constEnd() && it->auditable;
    DBCBAuditEvent->setVisible(auditable);
    // For a non-auditable event the box is hidden and left unchecked.
    DBCBAuditEvent->setChecked(auditable && it->audited);
}

void TfrmAuditOpts::closeEvent(QCloseEvent* event) {
    // A change that cannot be written keeps the window open.
    if (!PostPending()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
