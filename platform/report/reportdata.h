// Reading a report: the records of its executed query, each checked against
// the selection, and the detail lines of the records kept as text, ready to
// be laid out on pages. The query itself is run by RunReport
// (framework/sql/reportquery.h), which lets only one reading SELECT through.
//
//   TReportFile file = TReportFile::Load(path);
//   TSelection selection = CheckSelection(file);   // before anything runs
//   TReportData data = RunReport(file, selection, db);
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class THstmt;
class TSelection;
struct TReportFile;

struct TReportData {
    QString Title;
    QStringList Headings;
    QVector<QStringList> Lines;  // every detail line of every record selected
    int Records = 0;
};

// The report's selection, parsed; throws ESelectionError.
TSelection CheckSelection(const TReportFile& file);
// Reads the report's executed query; the selection is bound to its columns
// before any row is read (ESelectionError), a detail column the query lacks
// raises EReportError.
TReportData ReadReport(const TReportFile& file, TSelection& selection, THstmt& query);
