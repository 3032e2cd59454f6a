#include "client/resources/resourcelists.h"

#include "framework/sql/fullname.h"
#include "platform/odbc/selectrows.h"

namespace {

QList<TCodeChoice> Choices(THdbc& db, const QString& sql) {
    const TRows rows = SelectRows(db, sql);
    QList<TCodeChoice> out;
    for (int i = 0; i < rows.Count(); ++i)
        out << TCodeChoice{rows.Value(i, 0).toString().trimmed(),
                           rows.Value(i, 1).toString().trimmed()};
    return out;
}

}  // namespace

QString ResourceTypesStatement() {
    return QStringLiteral("select code, rtypedesc from qxrestyp order by rtypedesc");
}

QList<TCodeChoice> ResourceTypeChoices(THdbc& db) { return Choices(db, ResourceTypesStatement()); }

QString ClientsStatement() {
    return QStringLiteral("select code, clname from qxclient order by clname");
}

QList<TCodeChoice> ClientChoices(THdbc& db) { return Choices(db, ClientsStatement()); }

QString DepartmentsStatement() {
    return QStringLiteral(
        "select depcode, depname from qxclidep where cl_code = :client order by depname");
}

QString DepartmentContactsStatement(const TSqlDialect& dialect) {
    return QStringLiteral(
               "select clpercode, %1 fullname, cldp_code, cl_code from qxclicon "
               "where cl_code = :client and cldp_code = :dept order by surname")
        .arg(FullNameExpression(dialect, QString(), QStringLiteral("surname")));
}

QString ClientContactsStatement(const TSqlDialect& dialect) {
    return QStringLiteral(
               "select clpercode, %1 fullname, cldp_code from qxclicon "
               "where cl_code = :code order by surname")
        .arg(FullNameExpression(dialect, QString(), QStringLiteral("surname")));
}

QString ResourcesOfTypeStatement() {
    return QStringLiteral(
        "select code, resdesc, serial, curcl, curcldept, curclper from qxresour "
        "where restycode = :type order by resdesc");
}

QString FreeResourcesOfTypeStatement() {
    return QStringLiteral(
        "select code, resdesc, serial from qxresour where restycode = :code and "
        "coalesce(curclper, '') = '' order by code");
}
