/*
 * Reads and rewrites the ordered links between an escalation condition and its actions. Reads
 * return trimmed code and description pairs. A write deletes all of a condition's links and
 * inserts the list afresh, with rule_seq taken from each code's position. SaveConditionWithLinks
 * puts the row write and the link rewrite in one transaction so they commit together.
 */
#include "client/agentsetup/conditionlinks.h"

#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectrows.h"

namespace {

// Column 0 is the code and column 1 the description, as both queries select them.
QList<TConditionAction> Entries(const TRows& rows) {
    QList<TConditionAction> out;
    for (int i = 0; i < rows.Count(); ++i)
        out << TConditionAction{rows.Value(i, 0).toString().trimmed(),
                                rows.Value(i, 1).toString().trimmed()};
    return out;
}

}  // namespace

QList<TConditionAction> ReadConditionActions(THdbc& db, const QString& conditionCode) {
    return Entries(SelectRows(db,
                              QStringLiteral("select l.actcode, a.actdesc from qxconact l "
                                             "join qx_act a on a.code = l.actcode "
                                             "where l.condcode = :code order by l.rule_seq"),
                              {{QStringLiteral("code"), conditionCode.trimmed()}}));
}

QList<TConditionAction> ReadAllActions(THdbc& db) {
    return Entries(
        SelectRows(db, QStringLiteral("select code, actdesc from qx_act order by actdesc, code")));
}

void WriteConditionLinks(THdbc& db, const QString& conditionCode, const QStringList& actionCodes) {
    // Trimmed once, so the delete and every insert use the same key.
    const QString code = conditionCode.trimmed();
    // Deleting first means a shorter list leaves no stale links, and an empty list removes them
    // all.
    Exec(db, QStringLiteral("DELETE FROM qxconact WHERE condcode = :code"),
         {{QStringLiteral("code"), code}});
    // rule_seq is the list index: {"A", "B"} stores A at 0 and B at 1. The action codes are
    // inserted as given, untrimmed.
    for (int i = 0; i < actionCodes.size(); ++i)
        Exec(db,
             QStringLiteral("INSERT INTO qxconact (condcode, actcode, rule_seq) "
                            "VALUES (:code, :act, :seq)"),
             {{QStringLiteral("code"), code},
              {QStringLiteral("act"), actionCodes[i]},
              {QStringLiteral("seq"), i}});
}

void SaveConditionWithLinks(THdbc& db, const QString& conditionCode, const QStringList& actionCodes,
                            const std::function<void()>& writeRow) {
    TTransaction transaction(db, TTransaction::kJoinOpen);
    // The row goes first. If writeRow throws, neither the links nor Commit are reached.
    writeRow();
    WriteConditionLinks(db, conditionCode, actionCodes);
    transaction.Commit();
}
