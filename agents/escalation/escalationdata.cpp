/*
 * Holds the escalation agent's datasets, all on Hdbc1, together with their statements. TCalls
 * reads one call by number. Conditions are ordered by code, their rule lines by seq, and their
 * actions by rule_seq joined to the action definitions. Two copies of the calls dictionary let one
 * be scanned for placeholders while the other is used elsewhere. RefreshChildTable binds a
 * master's key to a detail dataset and reopens it.
 */
#include "agents/escalation/escalationdata.h"

#include "framework/sql/sqldialect.h"
#include "platform/odbc/value.h"

namespace qxescal {

Tdata::Tdata(const TLoginState& login, const TClock& clock)
    : TAgentData(login, clock, QStringLiteral("qxescal")),
      TCalls(&Hdbc1),
      TConditions(&Hdbc1),
      TConDetail(&Hdbc1),
      TActions(&Hdbc1),
      TDDFields(&Hdbc1),
      TDDFields2(&Hdbc1),
      TLookup(&Hdbc1),
      OChkTable(&Hdbc1),
      OChkTable2(&Hdbc1) {
    TCalls.SetSQL(QStringLiteral("select * from qxcalls where callnumber = :callnumber"));
    TConditions.SetSQL(QStringLiteral("select * from qx_cond order by code"));
    TConDetail.SetSQL(QStringLiteral("SELECT * FROM qxcondet WHERE condcode = :code order by seq"));
    TActions.SetSQL(
        QStringLiteral("select qxconact.condcode, qxconact.rule_seq, qxconact.actcode, qx_act.* "
                       "from qxconact join qx_act on qxconact.actcode = qx_act.code "
                       "where qxconact.condcode = :code order by qxconact.rule_seq"));
    const QString fields = QStringLiteral("select * from qxddflds where tbl = 'QXCALLS'");
    TDDFields.SetSQL(fields);
    TDDFields2.SetSQL(fields);
}

const TSqlDialect& Tdata::Dialect() const { return TSqlDialect::ForKind(DatabaseKind()); }

// Both dictionary sets are opened only once a connection exists.
void Tdata::AfterConnect() {
    TDDFields.Open();
    TDDFields2.Open();
}

void Tdata::ReadConditions() {
    TConditions.Close();
    TConditions.Open();
}

bool Tdata::ReadCall(qint64 callNumber) {
    TCalls.Close();
    TCalls.ParamByName(QStringLiteral("callnumber")) = callNumber;
    TCalls.Open();
    return !TCalls.IsEmpty();
}

// A null master key closes the detail and leaves it closed. A string or memo key is bound as text,
// and any other kind as a floating-point number.
void Tdata::RefreshChildTable(TOEDataSet& master, TOEDataSet& detail, const QString& masterField,
                              const QString& paramName) {
    TField& field = master.FieldByName(masterField);
    if (field.IsNull()) {
        detail.Close();
        return;
    }
    const auto kind = field.DataKind();
    detail.ParamByName(paramName) =
        (kind == odbcvalue::Kind::String || kind == odbcvalue::Kind::Memo)
            ? QVariant(field.AsString())
            : QVariant(field.AsFloat());
    detail.Close();
    detail.Open();
    detail.First();
}

void Tdata::TConditionsAfterScroll() {
    RefreshChildTable(TConditions, TConDetail, QStringLiteral("code"), QStringLiteral("code"));
    RefreshChildTable(TConditions, TActions, QStringLiteral("code"), QStringLiteral("code"));
}

}  // namespace qxescal
