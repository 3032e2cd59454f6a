/*
 * Builds the code lookups of the agent set-up windows on top of the register lookup, and gives the
 * user lookup spec, whose description is a full-name expression built for the SQL dialect.
 */
#include "client/agentsetup/widgets/agentlookup.h"

#include "client/resources/widgets/registerlookup.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/sql/fullname.h"

void SetUpAgentLookup(THKWDBReference* c, TDataSource* source, const TAgentLookup& spec,
                      const QString& codeTitle, const QString& nameTitle) {
    // The Latin-1 byte arrays are kept as locals so that the const char pointers handed to
    // SetUpRegisterLookup stay valid for the whole call.
    const QByteArray field = spec.Field.toLatin1();
    const QByteArray table = spec.Table.toLatin1();
    const QByteArray key = spec.Key.toLatin1();
    const QByteArray description = spec.Description.toLatin1();
    SetUpRegisterLookup(
        c, source, {field.constData(), table.constData(), key.constData(), description.constData()},
        100, 200);
    c->SetColumns({{spec.Key, codeTitle, 0}, {spec.Description, nameTitle, 0}});
}

TAgentLookup UserLookup(const QString& field, const TSqlDialect& dialect) {
    return {field, QStringLiteral("qxusers"), QStringLiteral("code"),
            FullNameExpression(dialect, QString(), QStringLiteral("sname")) +
                QStringLiteral(" fullname")};
}
