/*
 * Builds the SQL that joins each call to its contact, client, department, assignee and type
 * descriptions. Reads captions for those columns from the data dictionary, places a data area's
 * cube file, and resets a cube to its opening layout. The record source's column names are the
 * keys that CallCubeCaptions and SetCallCubeLayout use.
 */
#include "framework/calls/callcube.h"

#include <QDir>
#include <QFileInfo>

#include "framework/app/dataareatag.h"
#include "platform/cube/cube.h"
#include "platform/odbc/selectvalue.h"

QString CallCubeRecordSource() {
    // Each join is wrapped in parentheses around the joins before it. Left outer joins keep a call
    // that has no matching reference row, and its looked-up columns come back null.
    return QStringLiteral(
        "select qxcalls.callnumber, qxcalls.stat, qxclicon.surname, qxclient.clname, "
        "qxclidep.depname, qxusers.sname, qxptmajr.descmajr, qxptminr.descminr, "
        "qxcalls.analy_1, qxcalls.analy_2, qxcalls.analy_3 "
        "from ((((((qxcalls "
        "left outer join qxclicon on qxcalls.clper_co = qxclicon.clpercode "
        "and qxcalls.client_co = qxclicon.cl_code) "
        "left outer join qxclient on qxcalls.client_co = qxclient.code) "
        "left outer join qxusers on qxcalls.currasgn = qxusers.code) "
        "left outer join qxptmajr on qxcalls.typemajr = qxptmajr.code) "
        "left outer join qxclidep on qxcalls.cldep_co = qxclidep.depcode "
        "and qxcalls.client_co = qxclidep.cl_code) "
        "left outer join qxptminr on qxcalls.typeminr = qxptminr.code)");
}

QHash<QString, QString> CallCubeCaptions(THdbc& db) {
    // Each pair is a record-source column and its table. The dictionary code is the table followed
    // by the upper-case column, so QXCLIENT and clname give QXCLIENTCLNAME.
    static const std::pair<const char*, const char*> kColumns[] = {
        {"stat", "QXCALLS"},      {"surname", "QXCLICON"}, {"clname", "QXCLIENT"},
        {"depname", "QXCLIDEP"},  {"sname", "QXUSERS"},    {"descmajr", "QXPTMAJR"},
        {"descminr", "QXPTMINR"}, {"analy_1", "QXCALLS"},  {"analy_2", "QXCALLS"},
        {"analy_3", "QXCALLS"}};
    QHash<QString, QString> captions;
    for (const auto& [column, table] : kColumns) {
        const QString caption =
            SelectValue(db, QStringLiteral("select field_alas from qxddflds where code = :code"),
                        {{QStringLiteral("code"),
                          QString::fromLatin1(table) + QString::fromLatin1(column).toUpper()}})
                .toString()
                .trimmed();
        // A blank caption leaves the column out of the hash.
        if (!caption.isEmpty()) captions.insert(QString::fromLatin1(column), caption);
    }
    return captions;
}

QString CallCubeFile(const QString& cubefile, const QString& dataAreaFolder,
                     const QString& dataArea) {
    const QString name = cubefile.trimmed();
    if (!QDir::isRelativePath(name)) return name;
    const QString area = DataAreaTag(dataArea);
    const QFileInfo file(name);
    // Keeps the last extension. For reports/quenolap.cub and area tag Main, own is
    // quenolap-Main.cub and the result is <folder>/reports/quenolap-Main.cub. A name without an
    // extension just gets -Main.
    const QString suffix = file.suffix().isEmpty() ? QString() : "." + file.suffix();
    const QString own = file.completeBaseName() + "-" + area + suffix;
    return QDir(dataAreaFolder)
        .filePath(file.path() == QLatin1String(".") ? own : file.path() + "/" + own);
}

void SetCallCubeLayout(TCube& cube) {
    // Replaces every field with a fresh TCubeField that carries only its name, discarding earlier
    // settings before the two axes are set.
    for (int i = 0; i < cube.FieldCount(); ++i) {
        const QString name = cube.Field(i).Name;
        cube.Field(i) = TCubeField{name};
    }
    const int client = cube.FieldIndex(QStringLiteral("clname"));
    const int status = cube.FieldIndex(QStringLiteral("stat"));
    // A field missing from the record source gives a negative index and is skipped.
    if (client >= 0) cube.SetOrientation(client, kRowAxis);
    if (status >= 0) cube.SetOrientation(status, kColumnAxis);
}
