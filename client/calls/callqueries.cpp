#include "client/calls/callqueries.h"

#include <QStringList>

#include "framework/sql/fullname.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/selectrows.h"
#include "platform/odbc/selectvalue.h"

QString CallStatement(const TSqlDialect& dialect) {
    return QStringLiteral(
               "select qxcalls.*, %1 openbyfullname, qxclient.clname clname, "
               "qxclidep.depname depname, %2 cliconfullname, qxptmajr.descmajr descmajr, "
               "qxptminr.descminr descminr, qxsevrtp.descript descript, "
               "%3 assignedtofullname "
               "from qxcalls "
               "left join qxusers opener on opener.code = qxcalls.open_by "
               "left join qxclient on qxclient.code = qxcalls.client_co "
               "left join qxclidep on qxclidep.cl_code = qxcalls.client_co "
               "and qxclidep.depcode = qxcalls.cldep_co "
               "left join qxclicon on qxclicon.cl_code = qxcalls.client_co "
               "and qxclicon.clpercode = qxcalls.clper_co "
               "left join qxptmajr on qxptmajr.code = qxcalls.typemajr "
               "left join qxptminr on qxptminr.code = qxcalls.typeminr "
               "left join qxsevrtp on qxsevrtp.code = qxcalls.severity "
               "left join qxusers assignee on assignee.code = qxcalls.currasgn "
               "where qxcalls.callnumber = :cnumber "
               "order by qxcalls.callnumber desc")
        .arg(FullNameExpression(dialect, QStringLiteral("opener"), QStringLiteral("sname")),
             FullNameExpression(dialect, QStringLiteral("qxclicon"), QStringLiteral("surname")),
             FullNameExpression(dialect, QStringLiteral("assignee"), QStringLiteral("sname")));
}

QStringList CallDisplayColumns() {
    return {QStringLiteral("openbyfullname"), QStringLiteral("clname"),
            QStringLiteral("depname"),        QStringLiteral("cliconfullname"),
            QStringLiteral("descmajr"),       QStringLiteral("descminr"),
            QStringLiteral("descript"),       QStringLiteral("assignedtofullname")};
}

QString CallActionsStatement(const TSqlDialect& dialect) {
    return QStringLiteral(
               "select qxaction.*, qxacttyp.actdesc actdesc, %1 fullname, %2 assignedname "
               "from qxaction "
               "left join qxacttyp on qxacttyp.code = qxaction.act_co "
               "left join qxusers enteredby on enteredby.code = qxaction.person_co "
               "left join qxusers assignee on assignee.code = qxaction.assigned "
               "where qxaction.callnumber = :cnumber "
               "order by qxaction.actnumber")
        .arg(FullNameExpression(dialect, QStringLiteral("enteredby"), QStringLiteral("sname")),
             FullNameExpression(dialect, QStringLiteral("assignee"), QStringLiteral("sname")));
}

QStringList CallActionDisplayColumns() {
    return {QStringLiteral("actdesc"), QStringLiteral("fullname"), QStringLiteral("assignedname")};
}

QString CallFilesStatement() {
    return QStringLiteral("select * from qxcalfil where calnumber = :cnumber order by fileno");
}

QVariant ContactBirthDate(THdbc& db, const QString& contact, const QString& client) {
    return SelectValue(
        db,
        QStringLiteral("select dob from qxclicon where clpercode = :contact and cl_code = :client"),
        {{QStringLiteral("contact"), contact}, {QStringLiteral("client"), client}});
}

TCallTotals ReadCallTotals(THdbc& db, qint64 callNumber) {
    const TRows r = SelectRows(
        db,
        QStringLiteral("select sum(act_cost) totalcost, sum(act_durat) totaldurat from qxaction "
                       "where callnumber = :call"),
        {{QStringLiteral("call"), callNumber}});
    TCallTotals totals;
    if (!r.IsEmpty()) {
        totals.Cost = r.Value(0, 0).toDouble();  // null (no actions) reads as 0
        totals.Duration = r.Value(0, 1).toDouble();
    }
    return totals;
}
