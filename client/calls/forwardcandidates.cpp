/*
 * Builds and runs the query that lists users a call can be forwarded to, then adds each user's
 * login state and skill. ReadSettings turns the settings row into TForwardSettings. Statement
 * builds either a plain list or a load-counting list, and the load list takes one of two shapes
 * depending on the dialect. List runs the query, checks login locks once it is closed, then reads
 * one skill row per user; AbsenceOn and the text helpers serve the dialog after a user is chosen.
 */
#include "client/calls/forwardcandidates.h"

#include "framework/databinding/displayformats.h"
#include "framework/login/loginlock.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/hstmt.h"

namespace {

// Columns 0–4 are the same in every variant; load analysis appends f1 and f2 as columns 5 and 6.
const QString kUserColumns = QStringLiteral(
    "SELECT qxusers.code, qxusers.lckfile, qxusers.allcalls, qxusers.sname, qxusers.firstname");
// The join is searched by assignee: most calls are open or closed, so the
// status index would read every open call for each user.
QString OpenCallsJoin(const TSqlDialect& dialect) {
    // The left outer join keeps users with no open calls, who then get one row with null call
    // columns.
    return QStringLiteral(
               " FROM qxusers LEFT OUTER JOIN qxcalls ON qxusers.code = qxcalls.currasgn AND ") +
           dialect.WithoutIndex(QStringLiteral("stat")) + QStringLiteral(" = 'O' ");
}
// :assignee keeps the current assignee out of the list.
const QString kAllUsers = QStringLiteral("WHERE acptcalls = 'T' and qxusers.code <> :assignee ");
// AND binds before OR: users of all call types who take calls, or users
// with a skill row for the call's type (other than the assignee).
const QString kSkilledUsers = QStringLiteral(
    "WHERE acptcalls = 'T' and qxusers.allcalls = 'T' OR (qxusers.code IN ( "
    "SELECT qxusers.code FROM qxusrctp INNER JOIN qxusers ON qxusrctp.usrcode = qxusers.code "
    "WHERE qxusrctp.minorcode = :minor AND qxusrctp.usrcode <> :assignee)) ");
// Most open calls come first, with ties broken by most open calls of the call's minor type.
const QString kByLoad = QStringLiteral("ORDER BY f1 DESC, f2 DESC");

QString Text(THstmt& s, int column) { return s.Column(column).toString().trimmed(); }

}  // namespace

TForwardCandidates::TForwardCandidates(THdbc& db, const TSqlDialect& dialect,
                                       const TForwardSettings& settings)
    : db_(db), dialect_(dialect), settings_(settings) {}

TForwardSettings TForwardCandidates::ReadSettings(THdbc& db) {
    THstmt s(db);
    s.SetSQL(QStringLiteral("select cs_alttls, cs_alocan, cs_alskil from qxcontrl"));
    s.Execute();
    TForwardSettings out;
    // When there is no settings row, every switch stays off.
    if (!s.Fetch()) return out;
    // A switch is on only for T, in either case.
    const auto on = [&](int column) { return Text(s, column).toUpper() == QLatin1String("T"); };
    out.LoadAnalysis = on(0);
    out.SkilledOnly = on(1);
    out.ShowSkills = on(2);
    return out;
}

QString TForwardCandidates::Statement(bool skilledOnly) const {
    const QString& condition = skilledOnly ? kSkilledUsers : kAllUsers;
    // Grouping on every selected user column folds each user's joined open calls back into one
    // row.
    if (!settings_.LoadAnalysis)
        return kUserColumns + OpenCallsJoin(dialect_) + condition +
               QStringLiteral(
                   "GROUP BY qxusers.code, qxusers.lckfile, qxusers.allcalls, "
                   "qxusers.sname, qxusers.firstname ORDER BY sname");
    const QString ofType =
        dialect_.Iif(QStringLiteral("typeminr = :minor"), QStringLiteral("1"), QStringLiteral("0"));
    // COUNT of a column skips the nulls of users without open calls, giving 0, and f2 adds 1 per
    // open call of the minor type; for example, 3 open calls with 1 of that type give f1 3 and f2
    // 1.
    if (dialect_.Kind() == QLatin1String("F"))
        return kUserColumns + QStringLiteral(",COUNT(qxcalls.typeminr)  f1, sum(") + ofType +
               QStringLiteral(") f2 ") + OpenCallsJoin(dialect_) + condition +
               QStringLiteral("GROUP BY qxusers.code ") + kByLoad;
    // Servers that want every selected column grouped count by subqueries.
    const QString open =
        QStringLiteral(" from qxcalls where qxcalls.currasgn = qxusers.code and stat = 'O')");
    // IfNull makes a user with no open calls show 0 rather than null.
    return kUserColumns + QStringLiteral(", (select ") +
           dialect_.IfNull(QStringLiteral("COUNT(qxcalls.typeminr)"), QStringLiteral("0")) + open +
           QStringLiteral(" f1, (select ") +
           dialect_.IfNull(QStringLiteral("sum(") + ofType + QStringLiteral(")"),
                           QStringLiteral("0")) +
           open + QStringLiteral(" f2 FROM qxusers ") + condition + kByLoad;
}

QList<TForwardUser> TForwardCandidates::List(const QString& minorType, const QString& assignee,
                                             bool skilledOnly) const {
    QList<TForwardUser> out;
    QList<bool> allCalls;
    {
        THstmt s(db_);
        s.SetSQL(Statement(skilledOnly));
        // :minor appears only with load analysis or the skilled list, so it is bound only when the
        // statement contains it.
        if (s.ParamNames().contains(QStringLiteral("minor"), Qt::CaseInsensitive))
            s.ParamByName(QStringLiteral("minor")) = minorType;
        s.ParamByName(QStringLiteral("assignee")) = assignee;
        s.Execute();
        QStringList locks;
        while (s.Fetch()) {
            TForwardUser u;
            u.Code = Text(s, 0);
            locks << Text(s, 1);
            allCalls << (Text(s, 2).toUpper() == QLatin1String("T"));
            u.Surname = Text(s, 3);
            u.Firstname = Text(s, 4);
            if (settings_.LoadAnalysis) {
                u.OpenCalls = s.Column(5).toInt();
                u.OpenCallsOfType = s.Column(6).toInt();
            }
            out << u;
        }
        s.Close();
        // locks lines up with out by index, and a user counts as logged in when the lock is not
        // free; these checks run after the list's statement is closed.
        for (int i = 0; i < out.size(); ++i)
            out[i].LoggedIn = !LoginLockIsFree(locks[i], false, db_);
    }
    // Skills: users of all call types have none shown.
    THstmt skill(db_);
    // One statement is reused for every user and closed after each one.
    skill.SetSQL(QStringLiteral(
        "select skilllevel, cmnts from qxusrctp where minorcode = :minor and usrcode = :user"));
    for (int i = 0; i < out.size(); ++i) {
        // allCalls runs parallel to out, so these users keep a null SkillRating and an empty
        // comment; for the others, only the first skill row is taken.
        if (allCalls[i]) continue;
        skill.ParamByName(QStringLiteral("minor")) = minorType;
        skill.ParamByName(QStringLiteral("user")) = out[i].Code;
        skill.Execute();
        if (skill.Fetch()) {
            out[i].SkillRating = skill.Column(0);
            out[i].SkillComment = skill.Column(1).toString().trimmed();
        }
        skill.Close();
    }
    return out;
}

std::optional<TAbsence> TForwardCandidates::AbsenceOn(const QString& userCode,
                                                      const QDateTime& dateOpen) const {
    THstmt s(db_);
    s.SetSQL(
        QStringLiteral("SELECT datefrom, dateto FROM qxholidy WHERE usercode = :user "
                       "AND datefrom < :opened AND dateto > :opened"));
    s.ParamByName(QStringLiteral("user")) = userCode;
    // The check uses midnight of the open date with strict bounds: for a call opened on day D at
    // any hour, an absence from D−1 to D+1 counts, but one starting at D 00:00 does not.
    s.ParamByName(QStringLiteral("opened")) = QDateTime(dateOpen.date(), QTime(0, 0));
    s.Execute();
    // With no spanning absence the result is nullopt; with several, the first row fetched is
    // returned.
    if (!s.Fetch()) return std::nullopt;
    return TAbsence{s.Column(0).toDateTime(), s.Column(1).toDateTime()};
}

QString AwayQuestion(const TAbsence& absence) {
    return QStringLiteral("User is marked as being away from ") + FormatDateTime(absence.From) +
           QStringLiteral(" to ") + FormatDateTime(absence.To) + QStringLiteral(", assign anyway?");
}

QString ForwardComment(const QString& from, const QString& to) {
    return QStringLiteral("Call Forwarded from ") + from + QStringLiteral(" to ") + to;
}
