/*
 * Sets the query on a data set the caller has built, and for the header, line and file lists also
 * sets the table and key columns that updates are written back to. None of these functions opens a
 * data set or fills its parameters. The caller sets :slanumber, or :type, :sla and :client, before
 * opening.
 */
#include "client/sla/slarows.h"

#include "platform/odbc/dataset.h"

namespace {

// Key shared by the resource and call-type lines: slanumber plus slalineno.
const QStringList kLineKey{QStringLiteral("slanumber"), QStringLiteral("slalineno")};

}  // namespace

void PrepareSlaHeaders(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxslahed order by slanumber"));
    rows.SetUpdateTarget(QStringLiteral("qxslahed"), {QStringLiteral("slanumber")});
}

void PrepareSlaResourceLines(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral(
        "select d.*, r.resdesc from qxsladrs d left join qxresour r on r.code = d.rescode "
        "where d.slanumber = :slanumber order by d.rescode"));
    rows.SetUpdateTarget(QStringLiteral("qxsladrs"), kLineKey);
}

void PrepareSlaCallTypeLines(TOEDataSet& rows) {
    rows.SetSQL(
        QStringLiteral("select d.*, m.descmajr, n.descminr from qxsladpt d "
                       "left join qxptmajr m on m.code = d.majcode "
                       "left join qxptminr n on n.code = d.mincode and n.maj_code = d.majcode "
                       "where d.slanumber = :slanumber order by m.descmajr, n.descminr"));
    rows.SetUpdateTarget(QStringLiteral("qxsladpt"), kLineKey);
}

void PrepareSlaFiles(TOEDataSet& rows) {
    rows.SetSQL(
        QStringLiteral("select * from qxslafil where slanumber = :slanumber order by fileno"));
    rows.SetUpdateTarget(QStringLiteral("qxslafil"),
                         {QStringLiteral("slanumber"), QStringLiteral("fileno")});
}

// No update target is set here, unlike the header, line and file lists.
void PrepareSlaCalls(TOEDataSet& rows) {
    // Both columns take the same number.
    rows.SetSQL(QStringLiteral(
        "select callnumber, typemajr, typeminr, severity, dateopen, probdesc, probresl "
        "from qxcalls where covintsla = :slanumber or covextsla = :slanumber "
        "order by callnumber"));
}

// The :client condition is appended only when clientOnly is true, so the :client parameter exists
// only in that case. Lines with a null rescode are skipped so NOT IN still matches.
void PrepareUncoveredResources(TOEDataSet& rows, bool clientOnly) {
    rows.SetSQL(QStringLiteral("select code, resdesc, manufact, serial, purchased, purcode, asset, "
                               "costcentr from qxresour where restycode = :type and code not in "
                               "(select rescode from qxsladrs where slanumber = :sla "
                               "and rescode is not null)%1 order by code")
                    .arg(clientOnly ? QStringLiteral(" and curcl = :client") : QString()));
}
