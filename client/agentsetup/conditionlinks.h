// The actions an escalation condition performs: the links of qxconact, in
// their order, from and to the action codes of qx_act. Descriptions are only
// shown; a link is always made by the action's code.
//
//   // The row as the navigator posts it, then rule_seq 0 and 1, or neither.
//   SaveConditionWithLinks(db, "LATE", {"MAILBOSS", "BUMP"}, post);
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class THdbc;

struct TConditionAction {
    QString code;
    QString desc;  // the action's actdesc
};

// The actions linked to the condition, in rule_seq order.
QList<TConditionAction> ReadConditionActions(THdbc& db, const QString& conditionCode);
// Every action, by description (then code).
QList<TConditionAction> ReadAllActions(THdbc& db);
// Replaces the condition's links by one per code, rule_seq counted from 0
// in list order. Runs in the caller's transaction, if any.
void WriteConditionLinks(THdbc& db, const QString& conditionCode, const QStringList& actionCodes);
// Writes the condition's row through `writeRow` and then its links, in one
// transaction (joining one already open): a refused write leaves the links
// as they were.
void SaveConditionWithLinks(THdbc& db, const QString& conditionCode, const QStringList& actionCodes,
                            const std::function<void()>& writeRow);
