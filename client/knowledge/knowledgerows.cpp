/*
 * Sets the query on a data set before it is opened and, for the editable sets, the table and key
 * columns that writes go to. None of these functions opens the set or binds its parameters, so the
 * caller must give each named parameter a value before opening.
 */
#include "client/knowledge/knowledgerows.h"

#include "platform/odbc/dataset.h"

void PrepareMajorTypeChoices(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxptmajr order by code"));
}

void PrepareMinorTypeChoices(TOEDataSet& rows) {
    // :code is a major type's code, matched against maj_code.
    rows.SetSQL(QStringLiteral("select * from qxptminr where maj_code = :code order by code"));
}

void PrepareStandardProblems(TOEDataSet& rows) {
    rows.SetSQL(
        QStringLiteral("select * from qxstdprb where mincode = :mincode and majcode = :majcode "
                       "order by code"));
    // Writes to qxstdprb are keyed on code alone, not on the call type pair the rows are filtered
    // by.
    rows.SetUpdateTarget(QStringLiteral("qxstdprb"), {QStringLiteral("code")});
}

void PrepareProblemLinks(TOEDataSet& rows) {
    // The left outer join keeps a link whose resolution row is missing, with no description, so
    // that link can still be seen and deleted. Links are ordered by highest confidence first, then
    // by resolution code.
    rows.SetSQL(QStringLiteral(
        "select qxprlink.pcode, qxprlink.rcode, qxprlink.confidence, qxrslhed.resldesc "
        "from qxprlink left outer join qxrslhed on qxrslhed.code = qxprlink.rcode "
        "where qxprlink.pcode = :code order by qxprlink.confidence desc, qxprlink.rcode"));
    // Updates are keyed on the problem and resolution pair.
    rows.SetUpdateTarget(QStringLiteral("qxprlink"),
                         {QStringLiteral("pcode"), QStringLiteral("rcode")});
}

void PrepareResolutions(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxrslhed order by code"));
    rows.SetUpdateTarget(QStringLiteral("qxrslhed"), {QStringLiteral("code")});
}

void PrepareResolutionSteps(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxrsldet where reslcode = :code order by reslstep"));
    // Steps are shown in reslstep order but keyed by resldetseq, so a step's displayed number can
    // change without changing the row's key.
    rows.SetUpdateTarget(QStringLiteral("qxrsldet"),
                         {QStringLiteral("reslcode"), QStringLiteral("resldetseq")});
}

void PrepareBrowserProblems(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral(
        "select * from qxstdprb where majcode = :majcode and mincode = :mincode order by code"));
}

void PrepareBrowserResolutions(TOEDataSet& rows) {
    // Unlike PrepareProblemLinks, this inner join drops links to missing resolutions and orders by
    // lowest confidence first, and no update target is set.
    rows.SetSQL(QStringLiteral(
        "select qxprlink.pcode, qxprlink.rcode, qxprlink.confidence, qxrslhed.resldesc "
        "from qxprlink inner join qxrslhed on qxprlink.rcode = qxrslhed.code "
        "where qxprlink.pcode = :pcode order by qxprlink.confidence"));
}

void PrepareBrowserSteps(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxrsldet where reslcode = :rcode order by reslstep"));
}
