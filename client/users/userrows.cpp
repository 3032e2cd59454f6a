/*
 * Prepares the statements, update targets and hooks of the data sets that the users and support
 * groups windows browse. It also holds small reads of the major and minor call types. Each Prepare
 * function only configures its data set, and the caller fills any :code parameter and opens it.
 * PrepareUsers is the one that adds write-time behaviour: a new user joins the default groups
 * while its row is posted.
 */
#include "client/users/userrows.h"

#include "framework/login/logincontext.h"
#include "framework/sql/fullname.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hstmt.h"

void PrepareUsers(TOEDataSet& rows, const TLoginContext& context) {
    rows.SetSQL(QStringLiteral("SELECT qxusers.*, %1 fullname FROM qxusers order by code")
                    .arg(UserFullName(context)));
    rows.SetUpdateTarget(QStringLiteral("qxusers"), {QStringLiteral("code")});
    // With PostInTransaction set, the BeforePost join and the user row are written in the same
    // transaction.
    rows.PostInTransaction = true;
    rows.BeforePost = [](TOEDataSet& d) {
        // Only an inserted row triggers the join; editing an existing user never changes
        // memberships here. The code is passed as read, without trimming.
        if (d.GetState() == TOEDataSet::dsInsert)
            TUserAccounts::JoinDefaultGroups(*d.Hdbc(),
                                             d.FieldByName(QStringLiteral("code")).AsString());
    };
}

void PrepareUserMemberships(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral(
        "select qxgrpusr.grpcode, qxgrpusr.usrcode, qx_grps.grpdesc from qxgrpusr left outer "
        "join qx_grps on qx_grps.code = qxgrpusr.grpcode where qxgrpusr.usrcode = :code "
        "order by qx_grps.grpdesc"));
    rows.SetUpdateTarget(QStringLiteral("qxgrpusr"),
                         {QStringLiteral("grpcode"), QStringLiteral("usrcode")});
}

void PrepareGroups(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qx_grps order by code"));
    rows.SetUpdateTarget(QStringLiteral("qx_grps"), {QStringLiteral("code")});
    // A new group starts with newdefault F, so new users do not join it until it is marked.
    rows.AfterInsert = [](TOEDataSet& d) {
        d.FieldByName(QStringLiteral("newdefault")).SetAsString(QStringLiteral("F"));
    };
}

void PrepareGroupMembers(TOEDataSet& rows, const TLoginContext& context) {
    rows.SetSQL(
        QStringLiteral("select qxgrpusr.grpcode, qxgrpusr.usrcode, %1 fullname from qxgrpusr "
                       "left outer join qxusers on qxgrpusr.usrcode = qxusers.code "
                       "where qxgrpusr.grpcode = :code order by qxgrpusr.usrcode")
            .arg(UserFullName(context)));
    rows.SetUpdateTarget(QStringLiteral("qxgrpusr"),
                         {QStringLiteral("grpcode"), QStringLiteral("usrcode")});
}

namespace {

// The caller must have set the statement and its parameters. Column 0 is read as the code and
// column 1 as the name, both trimmed.
QList<TCodeName> CodesAndNames(THstmt& s) {
    s.Execute();
    QList<TCodeName> result;
    while (s.Fetch())
        result << TCodeName{s.Column(0).toString().trimmed(), s.Column(1).toString().trimmed()};
    return result;
}

}  // namespace

QList<TCodeName> MajorCallTypes(THdbc& db) {
    THstmt s(db);
    s.SetSQL(QStringLiteral("select code, descmajr from qxptmajr order by code"));
    return CodesAndNames(s);
}

QList<TCodeName> MinorCallTypes(THdbc& db, const QString& major) {
    THstmt s(db);
    s.SetSQL(
        QStringLiteral("select code, descminr from qxptminr where maj_code = :code order by code"));
    // The major code is bound untrimmed.
    s.ParamByName(QStringLiteral("code")) = major;
    return CodesAndNames(s);
}

QString UserFullName(const TLoginContext& context) {
    return FullNameExpression(context.Dialect(), QStringLiteral("qxusers"),
                              QStringLiteral("sname"));
}

std::function<void(const QString&, const QString&)> AuditThrough(TLoginContext& context) {
    // The returned function holds a reference to context, so it must not be called after context
    // is gone.
    return [&context](const QString& id, const QString& text) { context.AuditEvent(id, text); };
}
