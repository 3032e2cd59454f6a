/*
 * Finds which standard resolutions a problem is not yet linked to, using one query that excludes
 * every code already linked to it in qxprlink.
 */
#include "client/knowledge/knowledgebase.h"

#include "platform/odbc/selectrows.h"

QList<TResolutionEntry> TKnowledgeBase::UnlinkedResolutions(const QString& problem) const {
    // The problem is trimmed before it is bound, so spaces around the caller's code do not change
    // which links are excluded.
    const TRows r = SelectRows(
        db_,
        QStringLiteral("select code, resldesc from qxrslhed where code not in "
                       "(select rcode from qxprlink where pcode = :problem) order by code"),
        {{QStringLiteral("problem"), problem.trimmed()}});
    QList<TResolutionEntry> out;
    for (int i = 0; i < r.Count(); ++i)
        out << TResolutionEntry{r.Value(i, 0).toString().trimmed(), r.Value(i, 1).toString()};
    return out;
}
