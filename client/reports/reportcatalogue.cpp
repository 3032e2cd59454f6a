/*
 * Reads and writes the report catalogue through the ODBC helpers. The Prepare functions set a data
 * set's statement and the keys its edits are written back by. The List and Read functions select
 * rows into plain structs with trimmed text. DeleteReportGroup removes a group together with its
 * reports inside one transaction.
 */
#include "client/reports/reportcatalogue.h"

#include "client/reports/rowtext.h"
#include "framework/app/reportsfolder.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectrows.h"
#include "platform/odbc/selectvalue.h"

namespace {}  // namespace

void PrepareReportGroups(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qx_repgr order by code"));
    rows.SetUpdateTarget(QStringLiteral("qx_repgr"), {QStringLiteral("code")});
}

void PrepareReports(TOEDataSet& rows) {
    rows.SetSQL(
        QStringLiteral("select * from qx_reps where repgr_code = :repgr_code order by code"));
    // Both code and repgr_code key the write-back, so a report row is matched within its group.
    rows.SetUpdateTarget(QStringLiteral("qx_reps"),
                         {QStringLiteral("code"), QStringLiteral("repgr_code")});
}

QList<TReportGroupRow> ListReportGroups(THdbc& db) {
    return ReadCodeTexts(db, QStringLiteral("select code, grpdesc from qx_repgr order by code"));
}

QList<TCatalogueReport> ListReports(THdbc& db, const QString& group) {
    // The group is bound as passed in, without the trimming FilterRowCount and DeleteReportGroup
    // apply to their codes.
    const TRows r =
        SelectRows(db,
                   QStringLiteral("select code, repgr_code, repdesc, filename, rf_andor, "
                                  "rf_whr_ar from qx_reps where repgr_code = :code "
                                  "order by code"),
                   {{QStringLiteral("code"), group}});
    QList<TCatalogueReport> out;
    for (int i = 0; i < r.Count(); ++i)
        out.append({RowText(r, i, "code"), RowText(r, i, "repgr_code"), RowText(r, i, "repdesc"),
                    RowText(r, i, "filename"), RowText(r, i, "rf_andor"),
                    RowText(r, i, "rf_whr_ar")});
    return out;
}

int FilterRowCount(THdbc& db, const QString& reportCode) {
    return SelectValue(db, QStringLiteral("select count(*) from qx_repfl where repcode = :code"),
                       {{QStringLiteral("code"), reportCode.trimmed()}})
        .toInt();
}

void DeleteReportGroup(THdbc& db, const QString& groupCode) {
    const QVariantMap code{{QStringLiteral("code"), groupCode.trimmed()}};
    TTransaction transaction(db);
    // The reports go first, then the group; Commit is reached only when both deletes have
    // succeeded.
    Exec(db, QStringLiteral("delete from qx_reps where repgr_code = :code"), code);
    Exec(db, QStringLiteral("delete from qx_repgr where code = :code"), code);
    transaction.Commit();
}

TReportSettings ReadReportSettings(THdbc& db) {
    const TRows r = SelectRows(db, QStringLiteral("select reps_dir, cr_edit from qxcontrl"));
    TReportSettings s;
    // With no qxcontrl row the defaults stay: an empty folder and editing not allowed.
    if (r.IsEmpty()) return s;
    // The folder is kept as stored, untrimmed, while cr_edit is trimmed before it is compared with
    // "T".
    s.Folder = r.Value(0, QStringLiteral("reps_dir")).toString();
    s.EditAllowed = RowText(r, 0, "cr_edit") == QLatin1String("T");
    return s;
}

QString CatalogueFolder(THdbc& db, const QString& dataAreaFolder) {
    // The settings are read again on every call.
    return ReportsFolder(ReadReportSettings(db).Folder, dataAreaFolder);
}
