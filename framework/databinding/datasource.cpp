/*
 * Wraps one TOEDataSet so that every action taken through it ends in Notify(), which compares a
 * snapshot of the set (active, state, record number, row count) with the one kept in last_ and
 * emits only the signals that match the differences. reopened_ is set by the actions that replace
 * or reread the rows (setting the data set, enabling, open, close, refresh, delete), because these
 * can change values without moving the record number. Notify() clears it after use. last_ changes
 * only in Notify(), so direct changes to the data set go unseen until it is called.
 */
#include "framework/databinding/datasource.h"

#include "platform/odbc/dataset.h"

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

TDataSource::TDataSource(TOEDataSet* dataSet, QObject* parent)
    : QObject(parent), dataSet_(dataSet) {
    // Starts from the data set's current state, so the first Notify() reports only later changes
    // and does not report an already open set as newly opened.
    last_ = Take();
}

void TDataSource::SetDataSet(TOEDataSet* dataSet) {
    if (dataSet_ == dataSet) return;
    dataSet_ = dataSet;
    reopened_ = true;
    Notify();
}

void TDataSource::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    reopened_ = true;
    Notify();
}

bool TDataSource::Active() const { return enabled_ && dataSet_ && dataSet_->Active(); }

bool TDataSource::Editing() const {
    return Active() && (dataSet_->GetState() == TOEDataSet::dsEdit ||
                        dataSet_->GetState() == TOEDataSet::dsInsert);
}

TDataSource::Snapshot TDataSource::Take() const {
    Snapshot s;
    s.active = Active();
    if (s.active) {
        s.state = dataSet_->GetState();
        s.recNo = dataSet_->RecNo();
        s.count = dataSet_->RecordCount();
    }
    return s;
}

void TDataSource::Notify() {
    const Snapshot now = Take();
    const bool activeChange = now.active != last_.active;
    const bool stateChange = activeChange || now.state != last_.state;
    // A row counts as moved when the set opens or closes, after a reopen, when the record number
    // or count changes, or when an insert has just begun, even if the number and count stay the
    // same.
    const bool moved = activeChange || reopened_ || now.recNo != last_.recNo ||
                       now.count != last_.count ||
                       (stateChange && now.state == TOEDataSet::dsInsert);
    // reread is emitted only for a set that was active before and still is; an open or a close is
    // already reported by activeChanged.
    const bool reread = reopened_ && now.active && !activeChange;
    last_ = now;
    reopened_ = false;
    // Signals go out in this order, and dataChanged is emitted on every call, even when nothing
    // differs.
    if (activeChange) Q_EMIT activeChanged();
    if (reread) Q_EMIT this->reread();
    if (stateChange) Q_EMIT stateChanged();
    Q_EMIT dataChanged();
    // While the set is in edit state, scrolled is withheld, even after a reopen.
    if (moved && now.state != TOEDataSet::dsEdit) Q_EMIT scrolled();
}

void TDataSource::Open() {
    if (!dataSet_) return;
    dataSet_->Open();
    reopened_ = true;
    Notify();
}

void TDataSource::Close() {
    if (!dataSet_) return;
    dataSet_->Close();
    reopened_ = true;
    Notify();
}

void TDataSource::Refresh() {
    if (!Active()) return;
    dataSet_->Refresh();
    reopened_ = true;
    Notify();
}

void TDataSource::First() {
    if (!Active()) return;
    dataSet_->First();
    Notify();
}

void TDataSource::Prior() {
    if (!Active()) return;
    dataSet_->Prior();
    Notify();
}

void TDataSource::Next() {
    if (!Active()) return;
    dataSet_->Next();
    Notify();
}

void TDataSource::Last() {
    if (!Active()) return;
    dataSet_->Last();
    Notify();
}

void TDataSource::MoveBy(int rows) {
    if (!Active() || dataSet_->IsEmpty()) return;
    // The target is clamped to the rows: with 10 rows at record 8, MoveBy(5) goes to 9 and
    // MoveBy(-20) goes to 0.
    const int target = qBound(0, dataSet_->RecNo() + rows, dataSet_->RecordCount() - 1);
    dataSet_->SetRecNo(target);
    Notify();
}

void TDataSource::Insert() {
    if (!Active()) return;
    dataSet_->Insert();
    Notify();
}

void TDataSource::Edit() {
    if (!Active()) return;
    dataSet_->Edit();
    Notify();
}

void TDataSource::Post() {
    if (!Editing()) return;
    // Listeners write any pending editor values before the post.
    UpdateRecord();
    try {
        dataSet_->Post();
    } catch (...) {
        // A failed post still notifies, so listeners see whatever state the set was left in, and
        // then the error goes on to the caller.
        Notify();
        throw;
    }
    Notify();
}

void TDataSource::Cancel() {
    if (!Editing()) return;
    dataSet_->Cancel();
    Notify();
    // cancelled comes after Notify, so its listeners see the state change already passed on.
    Q_EMIT cancelled();
}

void TDataSource::Delete() {
    if (!Active()) return;
    try {
        dataSet_->Delete();
    } catch (...) {
        Notify();
        throw;
    }
    // Only a successful delete counts as a reopen, since another row now sits at the current
    // record number.
    reopened_ = true;
    Notify();
}

void TDataSource::UpdateRecord() {
    if (Editing()) Q_EMIT updatingRecord();
}
