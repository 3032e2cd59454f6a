/*
 * Returns the list statements and code choices that the resource windows share; the statements
 * only carry named parameters, which the caller binds.
 */
#include "client/resources/resourcelists.h"

#include "framework/sql/fullname.h"

QString ResourceTypesStatement() {
    return QStringLiteral("select code, rtypedesc from qxrestyp order by rtypedesc");
}

// ReadCodeChoices is given the table, its code column and the column shown as text.
QList<TCodeChoice> ResourceTypeChoices(THdbc& db) {
    return ReadCodeChoices(
        db, {QStringLiteral("qxrestyp"), QStringLiteral("code"), QStringLiteral("rtypedesc")});
}

QString ClientsStatement() {
    return QStringLiteral("select code, clname from qxclient order by clname");
}

QList<TCodeChoice> ClientChoices(THdbc& db) {
    return ReadCodeChoices(
        db, {QStringLiteral("qxclient"), QStringLiteral("code"), QStringLiteral("clname")});
}

QString DepartmentsStatement() {
    return QStringLiteral(
        "select depcode, depname from qxclidep where cl_code = :client order by depname");
}

// Unlike ClientContactsStatement, this also returns cl_code and filters on the department.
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

// The type parameter is :type here but :code in FreeResourcesOfTypeStatement.
QString ResourcesOfTypeStatement() {
    return QStringLiteral(
        "select code, resdesc, serial, curcl, curcldept, curclper from qxresour "
        "where restycode = :type order by resdesc");
}

QString FreeResourcesOfTypeStatement() {
    // coalesce makes a null holder count as empty, so both null and '' in curclper mean the
    // resource is free.
    return QStringLiteral(
        "select code, resdesc, serial from qxresour where restycode = :code and "
        "coalesce(curclper, '') = '' order by code");
}
