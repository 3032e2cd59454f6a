// The actions of an escalation condition applied to one selected call:
// notify people (queued for quenmail), close the call, move its priority or
// change one of its stored fields. Every action leaves an action row for the
// agent's user. The call and its writes are the batch's (TEscalationBatch):
// any failure throws (ECallNotOpen when a user closed the call meanwhile)
// and the batch undoes the call's actions.
//
//   TActionTally tally;
//   TEscalationActions(data, clock, batch).doactions(tally);   // TActions on batch.Call()
#pragma once

#include <QString>
#include <functional>

class TClock;

namespace qxescal {

class Tdata;
class TEscalationBatch;

// What the actions on one call did, counted once they are committed.
struct TActionTally {
    int outMail = 0;
    int closed = 0;
    int priority = 0;
    int dataChanges = 0;
};

class TEscalationActions {
public:
    TEscalationActions(Tdata& data, const TClock& clock, TEscalationBatch& batch);

    // Each action of the current condition, lowest RULE_SEQ first, on the
    // current call.
    void doactions(TActionTally& tally);

    // One notification to a user (kind "U") or to the call's contact.
    void sendmess(const QString& kind, const QString& code, TActionTally& tally);
    // The display value of the current TDDFields2 entry for the call ("" when
    // the call holds no reference or the reference table no such row).
    QString lookupval();
    void CloseCall(TActionTally& tally);
    void BumpCall(TActionTally& tally);
    void ChangeCall(TActionTally& tally);

private:
    qint64 CallNumber();
    QString CallText(const QString& column);
    QString Param(const QString& name);
    QString PlaceholderValue();
    void AddAction(const QString& comment);

    Tdata& data_;
    const TClock& clock_;
    TEscalationBatch& batch_;
    // A log line of the call, written once its batch is committed.
    std::function<void(const QString&)> log_;
};

}  // namespace qxescal
