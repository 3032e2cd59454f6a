/*
 * Keeps resource assignments: AssignResource claims a free resource with a conditional update and
 * then adds an open assignment row; UnassignResource closes the open rows and clears the holder.
 * Each runs its statements in one transaction. AssignmentsStatement builds the listing query for a
 * contact or a resource.
 */
#include "client/resources/assignments.h"

#include <QDateTime>
#include <QVariant>

#include "framework/sql/fullname.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"

namespace {

// An invalid date binds as a typed null date and time; a valid one binds as the start of that day.
QVariant DateOrNull(const QDate& d) {
    return d.isValid() ? QVariant(d.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime));
}

}  // namespace

void AssignResource(THdbc& db, const TAssignment& a) {
    TTransaction transaction(db);
    // Only a free resource takes its holder; anyone else's assignment
    // committed first leaves no row to change.
    const long held = Exec(db,
                           QStringLiteral("update qxresour set curcl = :client, curcldept = :dept, "
                                          "curclper = :contact where code = :code and "
                                          "coalesce(curclper, '') = ''"),
                           {{QStringLiteral("client"), a.ClientCode},
                            {QStringLiteral("dept"), a.DepartmentCode},
                            {QStringLiteral("contact"), a.ContactCode},
                            {QStringLiteral("code"), a.ResourceCode}});
    if (held != 1) {
        // Rolling back before throwing leaves neither the holder nor an assignment row written.
        transaction.Rollback();
        throw EAssignmentRefused();
    }
    Exec(db,
         QStringLiteral("insert into qxresasn (asndate, comments, clcode, clpercode, rescode, "
                        "dueback, dateret) values (:assigned, :comments, :client, :contact, "
                        ":code, :due, null)"),
         {{QStringLiteral("assigned"), DateOrNull(a.Assigned)},
          {QStringLiteral("comments"), a.Comments},
          {QStringLiteral("client"), a.ClientCode},
          {QStringLiteral("contact"), a.ContactCode},
          {QStringLiteral("code"), a.ResourceCode},
          {QStringLiteral("due"), DateOrNull(a.DueBack)}});
    transaction.Commit();
}

void UnassignResource(THdbc& db, const QString& resourceCode, const QString& clientCode,
                      const QString& contactCode, const QDate& returned, const QString& comments) {
    TTransaction transaction(db);
    // Every open row for this resource, contact and client gets the return date and comments; if
    // none match, the holder is still cleared.
    Exec(db,
         QStringLiteral("update qxresasn set dateret = :returned, comments = :comments "
                        "where rescode = :code and clpercode = :contact and clcode = :client "
                        "and dateret is null"),
         {{QStringLiteral("returned"), DateOrNull(returned)},
          {QStringLiteral("comments"), comments},
          {QStringLiteral("code"), resourceCode},
          {QStringLiteral("contact"), contactCode},
          {QStringLiteral("client"), clientCode}});
    Exec(db,
         QStringLiteral("update qxresour set curcl = '', curcldept = '', curclper = '' "
                        "where code = :code"),
         {{QStringLiteral("code"), resourceCode}});
    transaction.Commit();
}

QString AssignmentsStatement(int page, int show, const TSqlDialect& dialect) {
    // show 0 gives open assignments, 1 returned ones, and any other value all of them.
    const char* condition = show == 0   ? " and a.dateret is null"
                            : show == 1 ? " and a.dateret is not null"
                                        : "";
    // Page 0 selects by contact and client; any other page selects by resource code.
    const char* owner =
        page == 0 ? "a.clpercode = :contact and a.clcode = :client" : "a.rescode = :code";
    // The resource is joined inner, so assignments of a missing resource drop out, while the
    // client and contact joins are left joins, so a missing client or contact leaves nulls in
    // clname and fullname.
    return QStringLiteral(
               "select a.clcode, a.rescode, a.asndate, a.dueback, a.comments, a.clpercode, "
               "a.dateret, r.resdesc, c.clname, %1 fullname from qxresasn a "
               "join qxresour r on r.code = a.rescode "
               "left join qxclient c on c.code = a.clcode "
               "left join qxclicon p on p.clpercode = a.clpercode and p.cl_code = a.clcode "
               "where %2%3 order by a.rescode")
        .arg(FullNameExpression(dialect, QStringLiteral("p"), QStringLiteral("surname")),
             QLatin1String(owner), QLatin1String(condition));
}
