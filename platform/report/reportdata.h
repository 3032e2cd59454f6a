// Reading a report: the records of its executed query, each checked against
// the selection, laid out as the bands that will be printed: group headers
// and footers with their counts and sums, the detail lines of each record,
// the lines of its subreports and the summary at the end. The records are
// read one by one and their bands stored as they come (TReportBands), so
// the memory a read takes does not grow with the records. The queries
// themselves are run by RunReport (framework/sql/reportquery.h), which lets
// only one reading SELECT through.
//
//   TReportFile file = TReportFile::Load(path);
//   TSelection selection = CheckSelection(file);   // before anything runs
//   TReportData data = RunReport(file, selection, db);
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

#include "platform/report/reportbands.h"

class THstmt;
class TSelection;
struct TReportFile;
struct TSelectionColumn;
struct TSubreport;

struct TReportData {
    QString Title;
    QStringList PageHeader;  // filled lines under the title
    QStringList Headings;
    TReportBands Bands;  // everything printed, in order (kept mostly on disk)
    int Records = 0;
    QDateTime Printed = QDateTime::currentDateTime();
};

// The rows of one subreport, read before the main query, by link value.
struct TSubreportRows {
    QVector<QString> Columns;
    QHash<QString, QVector<QVector<QVariant>>> ByLink;
};

struct TReadOptions {
    QVector<TSubreportRows> Subreports;  // one per subreport of the file, in order
    // Instead of Subreports: the rows of subreport `subreport` for the link
    // values of a batch of selected records (each the values of the main
    // columns of the subreport's link, in the link's order, every one
    // asked once). The records of a batch are laid out once their
    // subreports' rows are read, so only a batch is held.
    std::function<TSubreportRows(int subreport, const QVector<QVector<QVariant>>& links)>
        ReadLinked;
    // Called now and then with the records read so far; false stops the read
    // (EReportCancelled).
    std::function<bool(int records)> Progress;
};

// Records whose subreports' rows are read together (TReadOptions::ReadLinked).
constexpr int kLinkBatch = 200;

// The report's selection, parsed; throws ESelectionError.
TSelection CheckSelection(const TReportFile& file);
// Reads a subreport's executed query into rows by link value.
TSubreportRows ReadSubreport(const TSubreport& subreport, THstmt& query);
// Reads the report's executed query; the selection is bound to its columns
// before any row is read (ESelectionError), a column the query lacks raises
// EReportError.
TReportData ReadReport(const TReportFile& file, TSelection& selection, THstmt& query,
                       const TReadOptions& options = TReadOptions());
// The statement's columns as the selection sees them (after Execute).
QVector<TSelectionColumn> SelectionColumns(THstmt& query);
// A value as the report prints it: dates as yyyy-MM-dd (with the time when
// it has one), numbers as they are, texts without trailing blanks.
QString ReportText(const QVariant& value);
