/*
 * Holds the export wizard's logic without its widgets. The chosen format picks the file extension
 * and the page route, and only three formats have an options page. TFieldLists keeps the available
 * fields sorted and the selected ones in output order. The preview reads a window of records once
 * and keeps each field's text. PreviewRow then builds a line from them with TExportLine and
 * applies the case and code-page conversions.
 */
#include "admin/importexport/exportwizardrules.h"

#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

#include "admin/importexport/exportline.h"
#include "admin/importexport/exportrun.h"
#include "framework/sql/sqldialect.h"
#include "framework/sql/sqlidentifier.h"
#include "platform/dbf/writercodepage.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/reader.h"
#include "platform/odbc/selectvalue.h"

namespace exportwizard {

QStringList FormatNames() {
    return {"Variable length records (delimited fields)",
            "Fixed length records (aligned fields)",
            "Html Tags",
            "Html Page",
            "Paradox",
            "DBase"};
}

QString Extension(TExportFormat f) {
    switch (f) {
        case TExportFormat::HtmlPage:
            return "html";
        case TExportFormat::Paradox:
            return "db";
        case TExportFormat::DBase:
            return "dbf";
        default:
            return "txt";
    }
}

QString WithExtension(const QString& fileName, TExportFormat f) {
    if (fileName.isEmpty()) return fileName;
    // The extension starts at the name's last dot (a dot of a folder is none).
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder: "dir.v1/out" (dot 3, slash 6) becomes
    // "dir.v1/out.txt", and "a/b.csv" becomes "a/b.txt".
    const bool hasExtension = dot > fileName.lastIndexOf(u'/');
    return (hasExtension ? fileName.left(dot) : fileName) + u'.' + Extension(f);
}

int NextPage(int page, TExportFormat f) {
    switch (page) {
        case SelectTablePage:
            return SelectTypePage;
        case SelectTypePage:
            // Html Tags, Paradox and DBase have no options page and go straight to the last page.
            return f == TExportFormat::Delimited  ? VarPage
                   : f == TExportFormat::Fixed    ? FixPage
                   : f == TExportFormat::HtmlPage ? HtmlPage
                                                  : LastPage;
        default:
            return LastPage;
    }
}

int PreviousPage(int page, TExportFormat f, int firstPage) {
    switch (page) {
        case SelectTypePage:
            // When the wizard opened past the table page, the type page is the first page and Back
            // stays on it.
            return firstPage == SelectTablePage ? SelectTablePage : SelectTypePage;
        case LastPage:
            return f == TExportFormat::Delimited  ? VarPage
                   : f == TExportFormat::Fixed    ? FixPage
                   : f == TExportFormat::HtmlPage ? HtmlPage
                                                  : SelectTypePage;
        case VarPage:
        case FixPage:
        case HtmlPage:
            return SelectTypePage;
        default:
            return page;
    }
}

void CheckFileName(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    static const QString bad = QStringLiteral("/*?\"<>|");
    // Only the name after the last slash is checked for these characters, and "dir/" fails for its
    // empty name; the length limit covers the whole path.
    const bool invalid =
        fileName.size() >= 256 || name.isEmpty() ||
        std::any_of(name.begin(), name.end(), [](QChar c) { return bad.contains(c); });
    if (invalid) {
        throw std::runtime_error(
            QStringLiteral("Invalid file name : %1").arg(fileName).toStdString());
    }
}

void TFieldLists::Reset(const QStringList& selected, const QStringList& available) {
    selected_ = selected;
    available_ = available;
    available_.sort(Qt::CaseInsensitive);
}

int TFieldLists::Move(QStringList& from, QStringList& to, std::vector<int> rows, bool sortTarget) {
    std::sort(rows.begin(), rows.end());
    // Sorting and dropping duplicates lets a row listed twice move once and keeps the moved fields
    // in their old order.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList moved;
    // From the last one to the first, so that the rows stay valid.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // Rows out of range are skipped; prepending while walking backwards keeps the moved fields
        // in ascending row order.
        if (*it >= 0 && *it < from.size()) moved.prepend(from.takeAt(*it));
    }
    to += moved;
    if (sortTarget) to.sort(Qt::CaseInsensitive);
    if (from.isEmpty()) return -1;
    // Rows {4, 1} out of 6 leave 4 fields and select row 1; rows 3 to 5 out of 6 leave 3 fields
    // and select min(3, 2) = 2; -1 means the list is now empty.
    return std::min<int>(rows.empty() ? 0 : rows.front(), int(from.size()) - 1);
}

int TFieldLists::Include(std::vector<int> rows) {
    return Move(available_, selected_, std::move(rows), false);
}
int TFieldLists::Exclude(std::vector<int> rows) {
    return Move(selected_, available_, std::move(rows), true);
}
void TFieldLists::IncludeAll() {
    // Appends in sorted order after the fields already selected.
    selected_ += available_;
    available_.clear();
}
void TFieldLists::ExcludeAll() {
    available_ += selected_;
    available_.sort(Qt::CaseInsensitive);
    selected_.clear();
}

int TFieldLists::MoveTop(int row) {
    // Row 0, or a row out of range, stays where it is.
    if (row <= 0 || row >= selected_.size()) return row;
    selected_.move(row, 0);
    return 0;
}
int TFieldLists::MoveBottom(int row) {
    if (row < 0 || row >= selected_.size() - 1) return row;
    selected_.move(row, int(selected_.size()) - 1);
    return int(selected_.size()) - 1;
}
int TFieldLists::MoveUp(int row) {
    if (row <= 0 || row >= selected_.size()) return row;
    selected_.move(row, row - 1);
    return row - 1;
}
int TFieldLists::MoveDown(int row) {
    if (row < 0 || row >= selected_.size() - 1) return row;
    selected_.move(row, row + 1);
    return row + 1;
}

QString PreviewConverted(const TExportSettings& s, QString text) {
    if (s.upper) text = text.toUpper();
    // Upper comes before lower, so with both set the text ends in lowercase.
    if (s.lower) text = text.toLower();
    // The round trip through code page 850 shows each character as it comes back from that
    // conversion.
    if (s.oemConvert) text = writercodepage::FromCp850(writercodepage::ToCp850(text));
    return text;
}

TPreviewRecords ReadPreviewRecords(THdbc& db, const QString& dbKind, const QString& table,
                                   const TExportSettings& s, int max) {
    TPreviewRecords out;
    TOEReader r(db);
    const int skip = std::max(s.startingLine, 1) - 1;
    // At most `max` records are read: maxLines 3 with max 20 reads 3.
    const int rows = s.ExportAll() ? max : std::min(max, s.maxLines);
    r.SetSQL(TSqlDialect::ForKind(dbKind).LimitRows(TExportRun::SourceSelect(table), rows, skip));
    r.Open();
    const std::vector<int> columns = TExportRun::Columns(r, s);
    const TExportLine render(s, columns);
    QStringList names;
    for (int c : columns) {
        out.columns.push_back(r.ColumnInfo(c));
        names << r.ColumnInfo(c).name;
    }
    // Only the delimited format writes a header line, and only when field names are exported.
    out.hasHeader = s.format == TExportFormat::Delimited && s.exportFldNames;
    if (out.hasHeader) out.header = PreviewConverted(s, render.Header(names));
    while (r.Next()) {
        QStringList texts;
        for (int c : columns) texts << render.ValueText(r, c);
        out.texts.push_back(texts);
    }
    return out;
}

std::optional<QString> PreviewRow(const TExportSettings& s, const TPreviewRecords& records, int row,
                                  const TFieldExportHook& beforeField,
                                  const std::function<void(QString&, bool&, bool&)>& beforeRecord) {
    if (records.hasHeader && row == 0) return records.header;
    // With a header, preview row 3 is record 2.
    const int record = row - (records.hasHeader ? 1 : 0);
    if (record < 0 || record >= int(records.texts.size())) return std::nullopt;
    // Only the length of these zero-filled indexes matters, because the values come from the
    // stored texts and column info.
    std::vector<int> columns(records.columns.size());
    const TExportLine render(s, columns);
    QString line =
        render.PreviewRecord(records.columns, records.texts[size_t(record)], beforeField);
    bool cancelRecord = false;
    bool cancelExport = false;
    // The hook may change the line; dropping the record or the whole export hides the row.
    if (beforeRecord) beforeRecord(line, cancelRecord, cancelExport);
    if (cancelRecord || cancelExport) return std::nullopt;
    return PreviewConverted(s, line);
}

std::vector<QStringList> PreviewTable(THdbc& db, const QString& dbKind, const QString& table,
                                      const TExportSettings& s) {
    TOEReader r(db);
    // Up to 19 records from the first, ignoring the start line and limit; row 0 of the grid holds
    // the column names.
    r.SetSQL(TSqlDialect::ForKind(dbKind).LimitRows(TExportRun::SourceSelect(table), 19));
    r.Open();
    const std::vector<int> columns = TExportRun::Columns(r, s);
    const TExportLine render(s, columns);
    std::vector<QStringList> grid(1);
    for (int c : columns) grid[0] << r.ColumnInfo(c).name;
    while (r.Next()) {
        QStringList row;
        for (int c : columns) {
            row << PreviewConverted(s, render.ValueText(r, c));
        }
        grid.push_back(row);
    }
    return grid;
}

int MemoWidth(THdbc& db, const QString& table, const QString& field) {
    constexpr int kNoValue = 10, kMost = 9999;
    // Both names go into the statement's text: plain names only.
    if (!IsPlainIdentifier(field)) return kNoValue;
    const QVariant longest = SelectValue(db, QStringLiteral("select max(length(%1)) from (%2) t")
                                                 .arg(field, TExportRun::SourceSelect(table)));
    // Two blanks after the longest value end the column for a reader.
    return longest.isNull() ? kNoValue : std::clamp(longest.toInt() + 2, 1, kMost);
}

}  // namespace exportwizard
