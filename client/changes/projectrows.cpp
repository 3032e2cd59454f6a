/*
 * Sets the SQL, parameters and update target of the data sets the change-management windows open;
 * the caller opens them. Where a select joins a description table, the matching DisplayColumns
 * function names the joined columns, so they are kept apart from the written ones.
 * CallColumnTitles and ProjectStatuses read their rows themselves and return plain values.
 */
#include "client/changes/projectrows.h"

#include "framework/sql/fullname.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"

namespace {

void CodeTable(TOEDataSet& rows, const QString& table, const QString& order) {
    // The order text carries its own leading space: ("qxcmmajr", " order by code") gives "select *
    // from qxcmmajr order by code", while an empty order leaves the rows unordered.
    rows.SetSQL(QStringLiteral("select * from %1%2").arg(table, order));
    // Each reference table built here is written back keyed on its code column alone.
    rows.SetUpdateTarget(table, {QStringLiteral("code")});
}

}  // namespace

void PrepareProjects(TOEDataSet& rows) {
    // The outer join keeps a project whose status has no row in qxcmsvty; its statusdesc is then
    // null.
    rows.SetSQL(QStringLiteral(
        "select qxcm.*, qxcmsvty.descript as statusdesc from qxcm "
        "left outer join qxcmsvty on qxcm.status = qxcmsvty.code order by qxcm.cmnumber desc"));
    rows.SetUpdateTarget(QStringLiteral("qxcm"), {QStringLiteral("cmnumber")});
}

QStringList ProjectDisplayColumns() { return {QStringLiteral("statusdesc")}; }

void PrepareProjectActions(TOEDataSet& rows, const TSqlDialect& dialect) {
    rows.SetSQL(
        QStringLiteral("select qxcmacts.*, qxcmacty.actdesc, %1 as fullname from qxcmacts "
                       "left outer join qxcmacty on qxcmacts.acttype = qxcmacty.code "
                       "left outer join qxusers on qxcmacts.usercode = qxusers.code "
                       "where qxcmacts.cmnumber = :cmnumber order by qxcmacts.cmactno")
            .arg(FullNameExpression(dialect, QStringLiteral("qxusers"), QStringLiteral("sname"))));
    // Each detail set starts with cmnumber 0 bound, so the parameter has a value before any
    // project is chosen.
    rows.ParamByName(QStringLiteral("cmnumber")) = 0;
    // Actions are keyed by their project plus their own cmactno, which the project window's
    // navigator uses as its sequence field.
    rows.SetUpdateTarget(QStringLiteral("qxcmacts"),
                         {QStringLiteral("cmnumber"), QStringLiteral("cmactno")});
}

QStringList ProjectActionDisplayColumns() {
    return {QStringLiteral("actdesc"), QStringLiteral("fullname")};
}

void PrepareProjectLinks(TOEDataSet& rows) {
    rows.SetSQL(
        QStringLiteral("select * from qxcmfile where cmnumber = :cmnumber order by fileno"));
    rows.ParamByName(QStringLiteral("cmnumber")) = 0;
    rows.SetUpdateTarget(QStringLiteral("qxcmfile"),
                         {QStringLiteral("cmnumber"), QStringLiteral("fileno")});
}

void PrepareProjectCalls(TOEDataSet& rows) {
    // No update target is set here. The project window sets one itself so that its navigator
    // offers Insert and Delete.
    rows.SetSQL(QStringLiteral(
        "select callnumber, client_co, cldep_co, clper_co, dateopen, currasgn, probdesc, stat "
        "from qxcalls where cmnumber = :cmnumber order by callnumber"));
    rows.ParamByName(QStringLiteral("cmnumber")) = 0;
}

void PrepareUnlinkedCalls(TOEDataSet& rows) {
    // coalesce counts a null cmnumber as 0, so calls that were never linked and calls whose link
    // was removed are both listed.
    rows.SetSQL(QStringLiteral(
        "select * from qxcalls where coalesce(cmnumber, 0) = 0 order by callnumber"));
}

QHash<QString, QString> CallColumnTitles(THdbc& db) {
    TOEDataSet rows(&db);
    // Only the dictionary rows of QXCALLS marked as real ('R') are read.
    rows.SetSQL(
        QStringLiteral("select field_name, field_alas from qxddflds where tbl = 'QXCALLS' "
                       "and field_real = 'R'"));
    rows.Open();
    QHash<QString, QString> out;
    // Names are trimmed and lowered to form the key. If two rows give the same key, the later row
    // replaces the earlier one in the hash.
    for (rows.First(); !rows.Eof(); rows.Next())
        out.insert(rows.FieldByName(QStringLiteral("field_name")).AsString().trimmed().toLower(),
                   rows.FieldByName(QStringLiteral("field_alas")).AsString().trimmed());
    return out;
}

void PrepareLinkableProjects(TOEDataSet& rows) {
    rows.SetSQL(
        QStringLiteral("select cmnumber, descriptio, startdate, priority, major, minor, "
                       "iniatedby, status from qxcm order by cmnumber desc"));
}

void PrepareChangeItems(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxcmitem order by cmitcode"));
    rows.SetUpdateTarget(QStringLiteral("qxcmitem"), {QStringLiteral("cmitcode")});
}

void PrepareChangeMajorTypes(TOEDataSet& rows) {
    CodeTable(rows, QStringLiteral("qxcmmajr"), QStringLiteral(" order by code"));
}

void PrepareChangeMinorTypes(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxcmminr where maj_code = :maj_code order by code"));
    // Starts bound to an empty major code.
    rows.ParamByName(QStringLiteral("maj_code")) = QString();
    rows.SetUpdateTarget(QStringLiteral("qxcmminr"), {QStringLiteral("code")});
}

void PrepareChangePriorities(TOEDataSet& rows) {
    CodeTable(rows, QStringLiteral("qxcmprty"), QString());
}

void PrepareChangeStatuses(TOEDataSet& rows) {
    CodeTable(rows, QStringLiteral("qxcmsvty"), QString());
}

void PrepareChangeActionTypes(TOEDataSet& rows) {
    CodeTable(rows, QStringLiteral("qxcmacty"), QStringLiteral(" order by code"));
}

QList<TProjectStatus> ProjectStatuses(THdbc& db) {
    TOEDataSet rows(&db);
    // There is no order by, so the statuses come in whatever order the database returns them.
    rows.SetSQL(QStringLiteral("select code, descript from qxcmsvty"));
    rows.Open();
    QList<TProjectStatus> out;
    for (rows.First(); !rows.Eof(); rows.Next())
        out.append({rows.FieldByName(QStringLiteral("code")).AsString().trimmed(),
                    rows.FieldByName(QStringLiteral("descript")).AsString().trimmed()});
    return out;
}
