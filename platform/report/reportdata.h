// Reading a report: its query run on the connection given, each record
// checked against the selection, and the detail lines of the records kept
// as text, ready to be laid out on pages.
//
//   TReportFile file = TReportFile::Load(path);
//   TSelection selection = CheckSelection(file);   // before anything runs
//   TReportData data = ReadReport(file, selection, db);
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class THdbc;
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
// Runs the query; the selection is bound to its columns before any row is
// read (ESelectionError), a detail column the query lacks raises EReportError.
TReportData ReadReport(const TReportFile& file, TSelection& selection, THdbc& db);
