/*
 * Gives the conditions data set and its rule-line data set their SQL and update keys, so both can
 * be opened and edited.
 */
#include "client/agentsetup/conditionrows.h"

#include "client/agentsetup/conditionrulevalues.h"
#include "platform/odbc/dataset.h"

void PrepareConditions(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qx_cond order by code"));
    rows.SetUpdateTarget(QStringLiteral("qx_cond"), {QStringLiteral("code")});
}

void PrepareConditionLines(TOEDataSet& lines, const TSqlDialect& dialect) {
    // The left join keeps a line whose field code has no dictionary entry; that line's alias is
    // then null.
    lines.SetSQL(QStringLiteral("select d.*, f.field_alas, %1 as ruletext "
                                "from qxcondet d left join qxddflds f "
                                "on f.code = d.fieldcode "
                                "where d.condcode = :code order by d.seq")
                     .arg(RuleTextExpression(dialect, QStringLiteral("d"), QStringLiteral("f"))));
    // A line is identified by its condition and its seq together.
    lines.SetUpdateTarget(QStringLiteral("qxcondet"),
                          {QStringLiteral("condcode"), QStringLiteral("seq")});
    // The code parameter starts as an empty string until the caller assigns a condition.
    lines.ParamByName(QStringLiteral("code")) = QString();
}
