// A report file (".qxr"): a versioned JSON text that holds one SELECT, an
// optional record selection in the formula language (selection.h), a title,
// the column headings and the detail lines printed for each record, each a
// list of the query's column names set out under the headings.
//
//   {
//     "qxr": 1,
//     "title": "Network nodes",
//     "sql": "select nodeid, nodename, ipaddress from netnodes",
//     "selection": "{netnodes.nodename} <> 'SPARE'",
//     "headings": ["Node", "Name", "Address"],
//     "detail": [["nodeid", "nodename", "ipaddress"]]
//   }
//
//   TReportFile r = TReportFile::Load("/reports/nodes.qxr");   // throws EReportError
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TReportFile {
    static constexpr int kVersion = 1;  // the newest version this engine reads

    int Version = kVersion;
    QString Title;
    QString Sql;
    QString Selection;  // empty: every record
    QStringList Headings;
    QList<QStringList> Detail;

    static TReportFile Load(const QString& path);
    static TReportFile Parse(const QByteArray& json);
};

// Whether the text is one SELECT statement (a trailing ";" allowed); the
// report's connection may run several statements in one call, so nothing
// else is let through.
bool IsSingleSelect(const QString& sql);
