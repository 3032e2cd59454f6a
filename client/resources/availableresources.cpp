/*
 * Builds the query for resources not yet linked to the call, with type, holder client and contact
 * name, narrowed by the holder and optionally by type, and ordered by code.
 */
#include "client/resources/availableresources.h"

#include "framework/sql/fullname.h"

QString AvailableResourcesStatement(const TSqlDialect& dialect, int show, bool withType) {
    // Types joined inner: a type without resources gives no row.
    QString sql =
        QStringLiteral(
            "select r.code, r.restycode, r.resdesc, r.manufact, r.serial, r.purchased, "
            "r.purcode, r.asset, r.costcentr, r.comments, r.slacode, t.rtypedesc, c.clname, "
            "%1 contactname from qxrestyp t join qxresour r on r.restycode = t.code "
            "left join qxclicon p on p.clpercode = r.curclper and p.cl_code = r.curcl "
            "left join qxclient c on c.code = r.curcl "
            "where r.code not in (select res_code from qxcalres where callnumber = :call)")
            .arg(FullNameExpression(dialect, QStringLiteral("p"), QStringLiteral("surname")));
    // Values 1 to 3 filter on the current holder's columns, so they return only resources held by
    // that client, department or contact; any other value adds no holder filter.
    switch (show) {
        case 1:
            sql += QStringLiteral(" and r.curcl = :client");
            break;
        case 2:
            sql += QStringLiteral(" and r.curcl = :client and r.curcldept = :dept");
            break;
        case 3:
            sql += QStringLiteral(" and r.curcl = :client and r.curclper = :contact");
            break;
        default:
            break;
    }
    if (withType) sql += QStringLiteral(" and t.code = :type");
    return sql + QStringLiteral(" order by r.code");
}
