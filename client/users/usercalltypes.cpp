/*
 * Reads and changes one support user's call type associations in qxusrctp through parameterised
 * statements on the shared connection. The user code is trimmed once at construction, and every
 * statement trims the major and minor codes it is given. Associate reads the current list through
 * Of to reject a duplicate, then inserts and audits inside one transaction. Disassociate audits
 * and deletes inside a transaction, and SetSkill updates the row without one. An empty audit
 * callback means no audit lines are written.
 */
#include "client/users/usercalltypes.h"

#include "framework/navigator/recordruleerror.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

TUserCallTypes::TUserCallTypes(THdbc& db, const QString& userCode, TAudit audit)
    : db_(db), user_(userCode.trimmed()), audit_(std::move(audit)) {}

// The left outer join keeps an association whose minor code has no qxptminr row, giving it an
// empty description; rows come back ordered by minor code.
QList<TUserCallType> TUserCallTypes::Of(const QString& major) {
    THstmt s(db_);
    s.SetSQL(QStringLiteral(
        "select qxusrctp.majorcode, qxusrctp.minorcode, qxptminr.descminr, qxusrctp.skilllevel, "
        "qxusrctp.cmnts from qxusrctp left outer join qxptminr on qxptminr.code = "
        "qxusrctp.minorcode and qxptminr.maj_code = qxusrctp.majorcode "
        "where qxusrctp.majorcode = :major and qxusrctp.usrcode = :user "
        "order by qxusrctp.minorcode"));
    s.ParamByName(QStringLiteral("major")) = major.trimmed();
    s.ParamByName(QStringLiteral("user")) = user_;
    s.Execute();
    QList<TUserCallType> out;
    while (s.Fetch())
        out << TUserCallType{s.Column(0).toString().trimmed(), s.Column(1).toString().trimmed(),
                             s.Column(2).toString().trimmed(), s.Column(3).toInt(),
                             s.Column(4).toString().trimmed()};
    return out;
}

void TUserCallTypes::Associate(const QString& major, const QString& minor) {
    // The duplicate check runs before the transaction opens, and compares the trimmed minor
    // against codes Of has already trimmed, so " PRN" matches a stored "PRN".
    for (const TUserCallType& t : Of(major))
        if (t.minor == minor.trimmed())
            throw TRecordRuleError(QStringLiteral("Minor Type already associated with user"));
    TTransaction t(db_);
    THstmt s(db_);
    s.SetSQL(QStringLiteral(
        "insert into qxusrctp (usrcode, majorcode, minorcode) values (:user, :major, :minor)"));
    s.ParamByName(QStringLiteral("user")) = user_;
    s.ParamByName(QStringLiteral("major")) = major.trimmed();
    s.ParamByName(QStringLiteral("minor")) = minor.trimmed();
    s.Execute();
    // The audit line is written inside the transaction, so Commit is reached only after the audit
    // call returns.
    if (audit_)
        audit_(QStringLiteral("SPSPCTAD"), QStringLiteral("Call type majorcode/minorcode ") +
                                               major.trimmed() + QStringLiteral("/") +
                                               minor.trimmed() +
                                               QStringLiteral(" associated with user ") + user_);
    t.Commit();
}

void TUserCallTypes::Disassociate(const QString& major, const QString& minor) {
    TTransaction t(db_);
    // This audit line is written before the delete runs, and it is written even when no matching
    // row exists.
    if (audit_)
        audit_(QStringLiteral("SPSPCTDL"), QStringLiteral("Call type majorcode/minorcode ") +
                                               major.trimmed() + QStringLiteral("/") +
                                               minor.trimmed() +
                                               QStringLiteral(" disassociated with user ") + user_);
    THstmt s(db_);
    s.SetSQL(
        QStringLiteral("delete from qxusrctp where usrcode = :user and majorcode = :major "
                       "and minorcode = :minor"));
    s.ParamByName(QStringLiteral("user")) = user_;
    s.ParamByName(QStringLiteral("major")) = major.trimmed();
    s.ParamByName(QStringLiteral("minor")) = minor.trimmed();
    s.Execute();
    t.Commit();
}

void TUserCallTypes::SetSkill(const QString& major, const QString& minor, int level,
                              const QString& comments) {
    // There is no transaction and no existence check here; a major/minor pair the user is not
    // associated with updates zero rows.
    THstmt s(db_);
    s.SetSQL(
        QStringLiteral("update qxusrctp set skilllevel = :level, cmnts = :cmnts where "
                       "usrcode = :user and majorcode = :major and minorcode = :minor"));
    // The level is clamped to 0..99, so 150 is stored as 99 and -3 as 0; the comments are stored
    // untrimmed.
    s.ParamByName(QStringLiteral("level")) = qBound(0, level, 99);
    s.ParamByName(QStringLiteral("cmnts")) = comments;
    s.ParamByName(QStringLiteral("user")) = user_;
    s.ParamByName(QStringLiteral("major")) = major.trimmed();
    s.ParamByName(QStringLiteral("minor")) = minor.trimmed();
    s.Execute();
}
