// A report file (".qxr"): a versioned JSON text that holds one SELECT, an
// optional record selection in the formula language (selection.h), a title,
// the column headings and the detail lines printed for each record.
//
// Version 1 (still read) has only these. Version 2 adds:
// - "sql" as one portable text or one per database kind: {"F": ..., "C2": ...};
// - references "{TABLE.column}" wherever a column is named (the table part
//   is read only; the column is matched by name among the query's columns);
// - "formulas": named values in the formula language, each a quoted text or
//   a number ("selecttext": "\"\""), which a program may set before a run;
// - "pageheader": lines printed under the title on every page, each a
//   template (reporttemplate.h) that may show formulas ("{@selecttext}");
// - "groups": breaks on a column, outermost first, each with a header and a
//   footer template; a footer shows "{count}" and "{sum:TABLE.column}";
// - "summary": lines printed once after the last record (count and sums of
//   the whole report);
// - "subreports": lines printed under each record from a second SELECT on
//   the same connection, linked by columns ("link": [["child", "main"]]),
//   with their own headings, detail and footer (count and sums per record).
//
//   {
//     "qxr": 2,
//     "title": "Calls by Client",
//     "sql": "select client_co, callnumber, dateopen from qxcalls order by client_co",
//     "formulas": {"selecttext": "\"\""},
//     "pageheader": ["{@selecttext}"],
//     "groups": [{"by": "{QXCALLS.client_co}", "header": "Client {QXCALLS.client_co}",
//                 "footer": "Calls: {count}"}],
//     "headings": ["Call", "Opened"],
//     "detail": [["{QXCALLS.callnumber}", "{QXCALLS.dateopen}"]]
//   }
//
// A report file never holds a login: a report runs on the connection the
// program gives it. Load and Parse read the file's form; that each
// statement is one reading SELECT is checked by LoadReportFile
// (framework/sql/reportquery.h), with the check a run makes.
//
//   TReportFile r = TReportFile::Load("/reports/nodes.qxr");   // throws EReportError
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

struct TReportGroup {
    QString By;  // the column whose change starts a new group
    QString Header;
    QString Footer;
};

struct TSubreport {
    QString Sql;
    QMap<QString, QString> SqlByKind;
    QList<QPair<QString, QString>> Link;  // child column, main column
    QStringList Headings;
    QList<QStringList> Detail;
    QString Footer;
    QString SqlFor(const QString& kind) const;
};

struct TReportFile {
    static constexpr int kVersion = 2;  // the newest version this engine reads

    int Version = kVersion;
    QString Title;
    QString Sql;                              // portable, or the default
    QMap<QString, QString> SqlByKind;         // database kind ("F", "C1", "C2") -> its SELECT
    QString Selection;                        // empty: every record
    QList<QPair<QString, QString>> Formulas;  // name -> value, in the file's order
    QStringList PageHeader;
    QStringList Headings;
    QList<QStringList> Detail;
    QList<TReportGroup> Groups;
    QStringList Summary;
    QList<TSubreport> Subreports;

    // The SELECT for a database kind: its own, else the portable one.
    QString SqlFor(const QString& kind) const;
    bool HasFormula(const QString& name) const;
    QString Formula(const QString& name) const;
    // Sets a formula the file names (names compare without case); false when
    // the file has no such formula.
    bool SetFormula(const QString& name, const QString& value);

    static TReportFile Load(const QString& path);
    static TReportFile Parse(const QByteArray& json);
};

// The column a reference names: "{TABLE.column}", "TABLE.column" and
// "column" all give "column".
QString ReferencedColumn(const QString& reference);
