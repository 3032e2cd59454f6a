/*
 * Builds the three information statements of the resource register, taking the dialect only where
 * an expression depends on it.
 */
#include "client/resources/resourceinfo.h"

#include "framework/sql/fullname.h"
#include "framework/sql/sqldialect.h"

QString ResourceSlaCoverStatement(const TSqlDialect& dialect) {
    // The :curcl <> '' test stops a resource with no holder from matching all-resources SLAs whose
    // client is empty. The left joins keep SLAs that have no client or vendor row.
    return QStringLiteral(
               "select h.slanumber, h.slatype, %1 slatypename, h.datefrom, h.dateto, "
               "c.clname, v.name vendorname "
               "from qxslahed h left join qxclient c on c.code = h.client "
               "left join qxvendor v on v.code = h.vendor "
               "where h.slanumber in (select slanumber from qxsladrs where rescode = :code) "
               "or (h.cvallres = 'T' and h.client = :curcl and :curcl <> '') "
               "order by h.slanumber")
        .arg(dialect.Iif(QStringLiteral("h.slatype = 'C'"), QStringLiteral("'Client'"),
                         QStringLiteral("'Vendor'")));
}

QString ResourceOwnershipStatement(const TSqlDialect& dialect) {
    return QStringLiteral(
               "select a.clcode, a.clpercode, a.asndate, a.dueback, a.dateret, a.comments, "
               "c.clname, %1 fullname "
               "from qxresasn a left join qxclient c on c.code = a.clcode "
               "left join qxclicon p on p.clpercode = a.clpercode and p.cl_code = a.clcode "
               "where a.rescode = :code order by a.asndate")
        .arg(FullNameExpression(dialect, QStringLiteral("p"), QStringLiteral("surname")));
}

QString ResourceCallsStatement() {
    return QStringLiteral(
        "select k.callnumber, k.client_co, k.severity, k.dateopen, k.dateclose, k.probdesc, "
        "c.clname from qxcalres r join qxcalls k on k.callnumber = r.callnumber "
        "left join qxclient c on c.code = k.client_co "
        "where r.res_code = :code order by k.callnumber desc");
}
