/*
 * Builds the SQL text of the call window's data sets and runs two small reads. CallStatement and
 * CallActionsStatement add display columns to the row's own columns, each one made by Looked as a
 * scalar subquery against a code table, with user and contact names built by FullNameExpression
 * for the dialect. The statements take :cnumber, which the caller binds, and the two column lists
 * give the added aliases in the same order as the statements. ContactBirthDate and ReadCallTotals
 * run their statement at once through SelectValue and SelectRows.
 */
#include "client/calls/callqueries.h"

#include <QStringList>

#include "framework/sql/fullname.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/selectrows.h"
#include "platform/odbc/selectvalue.h"

namespace {

// A display column read by key from a code table: one small subquery of its
// own instead of a join, so that the server plans the statement in a
// moment however many display columns it has. Each code table's key is its
// unique first index, so the subquery finds one row or none (then null, as
// a left join gives).
QString Looked(const QString& expression, const QString& table, const QString& alias,
               const QString& condition, const QString& name) {
    // An empty alias leaves the bare table name, which the condition then names directly; a
    // non-empty one gives, for example, "qxusers opener", so that two subqueries on qxusers in one
    // statement each name their own copy.
    const QString from = alias.isEmpty() ? table : table + QLatin1Char(' ') + alias;
    // Example: ("qxclient.clname", "qxclient", "", "qxclient.code = qxcalls.client_co", "clname")
    // gives "(select qxclient.clname from qxclient where qxclient.code = qxcalls.client_co)
    // clname". The arguments go into the text as they are, so each must be a complete SQL
    // fragment.
    return QStringLiteral("(select %1 from %2 where %3) %4").arg(expression, from, condition, name);
}

}  // namespace

QString CallStatement(const TSqlDialect& dialect) {
    // qxusers is read twice here, as opener and as assignee, and each condition names its own
    // alias against the outer qxcalls row.
    const QStringList display = {
        Looked(FullNameExpression(dialect, QStringLiteral("opener"), QStringLiteral("sname")),
               QStringLiteral("qxusers"), QStringLiteral("opener"),
               QStringLiteral("opener.code = qxcalls.open_by"), QStringLiteral("openbyfullname")),
        Looked(QStringLiteral("qxclient.clname"), QStringLiteral("qxclient"), QString(),
               QStringLiteral("qxclient.code = qxcalls.client_co"), QStringLiteral("clname")),
        Looked(QStringLiteral("qxclidep.depname"), QStringLiteral("qxclidep"), QString(),
               QStringLiteral("qxclidep.cl_code = qxcalls.client_co "
                              "and qxclidep.depcode = qxcalls.cldep_co"),
               QStringLiteral("depname")),
        Looked(FullNameExpression(dialect, QStringLiteral("qxclicon"), QStringLiteral("surname")),
               QStringLiteral("qxclicon"), QString(),
               QStringLiteral("qxclicon.cl_code = qxcalls.client_co "
                              "and qxclicon.clpercode = qxcalls.clper_co"),
               QStringLiteral("cliconfullname")),
        Looked(QStringLiteral("qxptmajr.descmajr"), QStringLiteral("qxptmajr"), QString(),
               QStringLiteral("qxptmajr.code = qxcalls.typemajr"), QStringLiteral("descmajr")),
        Looked(QStringLiteral("qxptminr.descminr"), QStringLiteral("qxptminr"), QString(),
               QStringLiteral("qxptminr.code = qxcalls.typeminr"), QStringLiteral("descminr")),
        Looked(QStringLiteral("qxsevrtp.descript"), QStringLiteral("qxsevrtp"), QString(),
               QStringLiteral("qxsevrtp.code = qxcalls.severity"), QStringLiteral("descript")),
        Looked(FullNameExpression(dialect, QStringLiteral("assignee"), QStringLiteral("sname")),
               QStringLiteral("qxusers"), QStringLiteral("assignee"),
               QStringLiteral("assignee.code = qxcalls.currasgn"),
               QStringLiteral("assignedtofullname"))};
    // %1 is the comma-joined subquery list, so the call's own columns come first and the display
    // columns follow under their aliases.
    return QStringLiteral(
               "select qxcalls.*, %1 from qxcalls where qxcalls.callnumber = :cnumber "
               "order by qxcalls.callnumber desc")
        .arg(display.join(QStringLiteral(", ")));
}

// These must match the aliases given in CallStatement; a name here with no subquery there would
// name no column.
QStringList CallDisplayColumns() {
    return {QStringLiteral("openbyfullname"), QStringLiteral("clname"),
            QStringLiteral("depname"),        QStringLiteral("cliconfullname"),
            QStringLiteral("descmajr"),       QStringLiteral("descminr"),
            QStringLiteral("descript"),       QStringLiteral("assignedtofullname")};
}

// Built the same way for actions; qxusers is again read twice, as enteredby and as assignee.
QString CallActionsStatement(const TSqlDialect& dialect) {
    const QStringList display = {
        Looked(QStringLiteral("qxacttyp.actdesc"), QStringLiteral("qxacttyp"), QString(),
               QStringLiteral("qxacttyp.code = qxaction.act_co"), QStringLiteral("actdesc")),
        Looked(FullNameExpression(dialect, QStringLiteral("enteredby"), QStringLiteral("sname")),
               QStringLiteral("qxusers"), QStringLiteral("enteredby"),
               QStringLiteral("enteredby.code = qxaction.person_co"), QStringLiteral("fullname")),
        Looked(FullNameExpression(dialect, QStringLiteral("assignee"), QStringLiteral("sname")),
               QStringLiteral("qxusers"), QStringLiteral("assignee"),
               QStringLiteral("assignee.code = qxaction.assigned"),
               QStringLiteral("assignedname"))};
    // The actnumber ordering lists a call's actions in the order they are numbered.
    return QStringLiteral(
               "select qxaction.*, %1 from qxaction where qxaction.callnumber = :cnumber "
               "order by qxaction.actnumber")
        .arg(display.join(QStringLiteral(", ")));
}

// The aliases of CallActionsStatement, in the same order.
QStringList CallActionDisplayColumns() {
    return {QStringLiteral("actdesc"), QStringLiteral("fullname"), QStringLiteral("assignedname")};
}

// The parameter is :cnumber, but the column it is compared with is calnumber.
QString CallFilesStatement() {
    return QStringLiteral("select * from qxcalfil where calnumber = :cnumber order by fileno");
}

// Both the contact code and the client are bound, since a contact is matched on its whole key.
QVariant ContactBirthDate(THdbc& db, const QString& contact, const QString& client) {
    return SelectValue(
        db,
        QStringLiteral("select dob from qxclicon where clpercode = :contact and cl_code = :client"),
        {{QStringLiteral("contact"), contact}, {QStringLiteral("client"), client}});
}

// Sums with no group by give one row even for a call with no actions, and the sums are then null.
TCallTotals ReadCallTotals(THdbc& db, qint64 callNumber) {
    const TRows r = SelectRows(
        db,
        QStringLiteral("select sum(act_cost) totalcost, sum(act_durat) totaldurat from qxaction "
                       "where callnumber = :call"),
        {{QStringLiteral("call"), callNumber}});
    TCallTotals totals;
    // If no row comes back at all, both totals keep their default of 0.
    if (!r.IsEmpty()) {
        totals.Cost = r.Value(0, 0).toDouble();  // null (no actions) reads as 0
        totals.Duration = r.Value(0, 1).toDouble();
    }
    return totals;
}
