/*
 * Ties an event tree and three buttons to the TRightsEditor of one holder. Show takes ownership of
 * the editor and rebuilds the tree from the events read from the database. CurrentEventChanged
 * sets the Grant/Revoke button's caption and visibility from the editor's Granted and marks the
 * node 1 or 2. The buttons call the editor inside ReportingErrors, so a failure shows a message
 * instead of escaping. canGrant_ and canRevoke_, set by SetRights, decide which buttons may show.
 */
#include "client/users/widgets/rightspage.h"

#include <QPushButton>

#include "client/users/events.h"
#include "client/users/rightseditor.h"
#include "client/users/widgets/eventtree.h"
#include "framework/app/widgets/handlererror.h"

TRightsPage::TRightsPage(TEventTree* tree, QPushButton* grantRevoke, QPushButton* addAll,
                         QPushButton* deleteAll, QObject* parent)
    : QObject(parent),
      tree_(tree),
      grantRevoke_(grantRevoke),
      addAll_(addAll),
      deleteAll_(deleteAll) {
    connect(tree_, &TEventTree::CurrentEventChanged, this, &TRightsPage::CurrentEventChanged);
    connect(grantRevoke_, &QPushButton::clicked, this, &TRightsPage::sbGrantRevokeClick);
    connect(addAll_, &QPushButton::clicked, this, &TRightsPage::sbAddAllClick);
    connect(deleteAll_, &QPushButton::clicked, this, &TRightsPage::sbDeleteAllClick);
}

TRightsPage::~TRightsPage() = default;

// Only Add All and Delete All change here. Grant/Revoke picks up the new permissions at the next
// CurrentEventChanged.
void TRightsPage::SetRights(bool canGrant, bool canRevoke) {
    canGrant_ = canGrant;
    canRevoke_ = canRevoke;
    addAll_->setVisible(canGrant_);
    deleteAll_->setVisible(canRevoke_);
}

void TRightsPage::Show(std::unique_ptr<TRightsEditor> rights, THdbc& db, bool markRows) {
    rights_ = std::move(rights);
    db_ = &db;
    markRows_ = markRows;
    Rebuild();
}

void TRightsPage::Clear() {
    rights_.reset();
    // The tree is left as it stands; only Grant/Revoke hides, and the handlers then do nothing
    // until Show runs again.
    grantRevoke_->hide();
}

void TRightsPage::Rebuild() {
    if (!rights_ || !db_) return;
    // The editor is reloaded first, so marks and Granted reflect the database, including after Add
    // All or Delete All.
    rights_->Reload();
    const QVector<TEvent> events = ReadEvents(*db_);
    eventIds_.clear();
    for (const TEvent& e : events) eventIds_ << e.id;
    // Blocking the tree means SetEvents triggers no CurrentEventChanged; the single call at the
    // end runs after the row marks are set.
    const QSignalBlocker quiet(tree_);
    tree_->SetEvents(events);
    if (markRows_)
        for (const QString& id : eventIds_)
            if (rights_->HasRow(id)) tree_->SetStateImage(id, 1);
    CurrentEventChanged();
}

void TRightsPage::CurrentEventChanged() {
    const QString id = tree_->CurrentId();
    if (!rights_ || id.isEmpty()) {
        grantRevoke_->hide();
        return;
    }
    granted_ = rights_->Granted(id);
    grantRevoke_->setText(granted_ ? QStringLiteral("Revoke") : QStringLiteral("Grant"));
    grantRevoke_->setVisible(granted_ ? canRevoke_ : canGrant_);
    tree_->SetStateImage(id, granted_ ? 1 : 2);
}

void TRightsPage::sbGrantRevokeClick() {
    const QString id = tree_->CurrentId();
    if (!rights_ || id.isEmpty()) return;
    bool done = false;
    ReportingErrors(tree_->window(), [&] {
        // The action follows the caption that granted_ produced: "Grant" grants, and any other
        // caption revokes.
        if (grantRevoke_->text() == QLatin1String("Grant"))
            rights_->Grant(id);
        else
            rights_->Revoke(id);
        done = true;
    });
    // If the editor call failed, the button and the mark stay as they were.
    if (!done) return;
    granted_ = rights_->Granted(id);
    grantRevoke_->setText(granted_ ? QStringLiteral("Revoke") : QStringLiteral("Grant"));
    grantRevoke_->setVisible(granted_ ? canRevoke_ : canGrant_);
    // The mark is toggled rather than taken from granted_: 1 becomes 2, and 0 or 2 becomes 1.
    tree_->SetStateImage(id, tree_->StateImage(id) == 1 ? 2 : 1);
}

void TRightsPage::sbAddAllClick() {
    if (!rights_) return;
    // Rebuild runs even when AddAll fails, so the tree shows whatever the database now holds.
    // eventIds_ comes from the previous Rebuild.
    ReportingErrors(tree_->window(), [this] { rights_->AddAll(eventIds_); });
    Rebuild();
}

void TRightsPage::sbDeleteAllClick() {
    if (!rights_) return;
    ReportingErrors(tree_->window(), [this] { rights_->DeleteAll(); });
    Rebuild();
}
