/*
 * Loads every event once into events_, keyed by id, fills the tree with them and keeps the check
 * box in step with the current node. A click on the box updates the cached event at once but only
 * records one pending write, as an id and a value. PostPending stores that write when another node
 * becomes current, when another event is clicked, or when the window closes. A failed store keeps
 * the write pending, so it is tried again later; on close, it also keeps the window open.
 */
#include "client/users/widgets/auditopts.h"

#include <QCloseEvent>

#include "client/users/widgets/eventtree.h"
#include "framework/login/logincontext.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/ui/messages.h"

TfrmAuditOpts::TfrmAuditOpts(TLoginContext& context, QWidget* parent)
    : TModuleWindow(context, nullptr, parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setupUi(this);

    const QVector<TEvent> events = ReadEvents(Context().Db());
    for (const TEvent& e : events) events_.insert(e.id, e);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmAuditOpts::SpeedButton1Click);
    connect(DBCBAuditEvent, &QCheckBox::clicked, this, &TfrmAuditOpts::AuditEventClicked);
    connect(TreeView1, &TEventTree::CurrentEventChanged, this, &TfrmAuditOpts::SysAuditDataChange);
    TreeView1->SetEvents(events);
    // Sets the box from whichever node SetEvents left current. This also covers an empty tree,
    // where the id is empty and the box hides.
    SysAuditDataChange(TreeView1->CurrentId());
}

TfrmAuditOpts::~TfrmAuditOpts() { DeleteControls(); }

void TfrmAuditOpts::SpeedButton1Click() { close(); }

void TfrmAuditOpts::AuditEventClicked(bool checked) {
    const QString id = TreeView1->CurrentId();
    auto it = events_.find(id);
    // Clicks on unknown or non-auditable events are ignored and change neither the cache nor the
    // pending write.
    if (it == events_.end() || !it->auditable) return;
    // Only one write is held at a time. A click on a different event first stores the held one,
    // and if that store fails the new click is not recorded.
    if (hasPending_ && pendingId_ != id && !PostPending()) return;
    it->audited = checked;
    pendingId_ = id;
    pendingAudit_ = checked;
    hasPending_ = true;
}

bool TfrmAuditOpts::PostPending() {
    if (!hasPending_) return true;
    try {
        StoreEventAudited(Context().Db(), pendingId_, pendingAudit_);
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
        return false;
    }
    // The flag is cleared only after a successful store, so a failed write stays pending and is
    // retried by the next call.
    hasPending_ = false;
    return true;
}

void TfrmAuditOpts::SysAuditDataChange(const QString& id) {
    PostPending();
    const auto it = events_.constFind(id);
    const bool auditable = it != events_.constEnd() && it->auditable;
    DBCBAuditEvent->setVisible(auditable);
    // An unknown id, including the empty id when nothing is current, hides the box and leaves it
    // unchecked.
    DBCBAuditEvent->setChecked(auditable && it->audited);
}

void TfrmAuditOpts::closeEvent(QCloseEvent* event) {
    // A change that cannot be written keeps the window open.
    if (!PostPending()) {
        event->ignore();
        return;
    }
    TModuleWindow::closeEvent(event);
}
