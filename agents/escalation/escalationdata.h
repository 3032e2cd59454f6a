// Tdata: qxescal's data module. On the agent's connection it holds the
// escalation conditions, the rule lines and actions of the current
// condition, the current call and the calls table's dictionary fields; the
// system-log lines come from the agent shell.
//
//   for (data.TConditions.First(); !data.TConditions.Eof(); data.TConditions.Next()) {
//       data.TConditionsAfterScroll();   // TConDetail and TActions follow
//       ...
//   }
#pragma once

#include <QString>

#include "agents/shell/agentdata.h"

class TSqlDialect;

namespace qxescal {

class Tdata : public TAgentData {
public:
    Tdata(const TLoginState& login, const TClock& clock);

    TOEDataSet TCalls;       // the call being worked on, by callnumber
    TOEDataSet TConditions;  // qx_cond, every row, read again at every tick
    TOEDataSet TConDetail;   // rule lines of the current condition
    TOEDataSet TActions;     // actions of the current condition in RULE_SEQ order
    TOEDataSet TDDFields;    // the calls table's dictionary fields: field expressions
    TOEDataSet TDDFields2;   // the same rows: message placeholders
    TOEDataSet TLookup;      // reference lookups of placeholders
    TOEDataSet OChkTable;    // scratch queries
    TOEDataSet OChkTable2;

    const TSqlDialect& Dialect() const;

    // Reads the conditions again (added and deleted ones seen).
    void ReadConditions();
    // Positions TCalls on one call; false when there is no such call.
    bool ReadCall(qint64 callNumber);
    // Refreshes a detail set from the master's current row: closed when the
    // master's field is null, else re-run with the field's value as its
    // parameter (text for a text field, else a number) and on its first row.
    void RefreshChildTable(TOEDataSet& master, TOEDataSet& detail, const QString& masterField,
                           const QString& paramName);
    // TConDetail and TActions for the current condition.
    void TConditionsAfterScroll();

protected:
    void AfterConnect() override;
};

}  // namespace qxescal
