/*
 * Builds the similar-call search. BaseStatement fixes the columns and joins, and Statement adds
 * one condition for each chosen scope and each non-blank keyword field, inserting named parameters
 * into the caller's map as it goes. The map is added to, not cleared, and the result always sorts
 * by call number.
 */
#include "client/calls/similarcalls.h"

#include <QStringList>

#include "framework/sql/fullname.h"
#include "framework/sql/hkw_lib.h"

namespace {

// Display columns come from left joins, so calls with an empty type,
// contact or assignee are found too; departments and contacts are matched
// on client and code.
QString BaseStatement(const TSqlDialect& dialect) {
    // Opener and assignee come from two aliases of qxusers, each shown as a full name.
    return QStringLiteral(
               "select qxcalls.callnumber, qxcalls.dateopen, qxcalls.dateclose, "
               "qxcalls.probdesc, qxcalls.probresl, qxcalls.stat, qxclient.clname, "
               "qxclicon.surname, qxptmajr.descmajr, qxptminr.descminr, qxsevrtp.descript, "
               "%1 openby, %2 assignedto "
               "from qxcalls "
               "left join qxclicon on qxclicon.cl_code = qxcalls.client_co "
               "and qxclicon.clpercode = qxcalls.clper_co "
               "left join qxptminr on qxptminr.code = qxcalls.typeminr "
               "left join qxptmajr on qxptmajr.code = qxcalls.typemajr "
               "left join qxusers opener on opener.code = qxcalls.open_by "
               "left join qxclient on qxclient.code = qxcalls.client_co "
               "left join qxusers assignee on assignee.code = qxcalls.currasgn "
               "left join qxsevrtp on qxsevrtp.code = qxcalls.severity")
        .arg(FullNameExpression(dialect, QStringLiteral("opener"), QStringLiteral("sname")),
             FullNameExpression(dialect, QStringLiteral("assignee"), QStringLiteral("sname")));
}

}  // namespace

QString TSimilarCallSearch::Statement(const TSqlDialect& dialect, QVariantMap& params) const {
    QStringList conditions;
    // Each equality uses the given parameter name and the trimmed call value.
    auto same = [&](const QString& column, const QString& name, const QString& value) {
        conditions << QStringLiteral("qxcalls.%1 = :%2").arg(column, name);
        params.insert(name, value.trimmed());
    };
    switch (Clients) {
        case SameClient:
            same(QStringLiteral("client_co"), QStringLiteral("client"), Client);
            break;
        // Department and contact also require the same client, so a department or contact with the
        // same code at another company is not matched.
        case SameDepartment:
            same(QStringLiteral("client_co"), QStringLiteral("client"), Client);
            same(QStringLiteral("cldep_co"), QStringLiteral("department"), Department);
            break;
        case SameContact:
            same(QStringLiteral("client_co"), QStringLiteral("client"), Client);
            same(QStringLiteral("clper_co"), QStringLiteral("contact"), Contact);
            break;
        case AllClients:
            break;
    }
    // Only one type condition applies, major or minor.
    if (CallTypes == SameMajorType)
        same(QStringLiteral("typemajr"), QStringLiteral("major"), MajorType);
    if (CallTypes == SameMinorType)
        same(QStringLiteral("typeminr"), QStringLiteral("minor"), MinorType);
    if (Status == OpenCalls) conditions << QStringLiteral("qxcalls.stat = 'O'");
    if (Status == ClosedCalls) conditions << QStringLiteral("qxcalls.stat = 'C'");
    const struct {
        const char* column;
        const QString& keywords;
    } searches[] = {{"qxcalls.probdesc", DescriptionKeywords},
                    {"qxcalls.probresl", ResolutionKeywords}};
    for (const auto& s : searches) {
        // A blank keyword field adds nothing, and an empty result from BuildLikeClause adds
        // nothing either.
        if (s.keywords.trimmed().isEmpty()) continue;
        const QString like = BuildLikeClause(QString::fromLatin1(s.column), s.keywords,
                                             CaseSensitive, WholeWords, dialect);
        // The parentheses keep the keyword clause a single term among the ANDs.
        if (!like.isEmpty()) conditions << QStringLiteral("(") + like + QStringLiteral(")");
    }
    QString sql = BaseStatement(dialect);
    // With no choices, every call is listed. Example: SameContact with open calls and no keywords
    // gives WHERE qxcalls.client_co = :client AND qxcalls.clper_co = :contact AND qxcalls.stat =
    // 'O'.
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY qxcalls.callnumber");
}
