// The export wizard's rules without its widgets: formats and their file
// extensions, the page order, the two field lists and the preview.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "admin/importexport/exportline.h"
#include "admin/importexport/exportsettings.h"
#include "platform/odbc/hstmt.h"

class THdbc;

namespace exportwizard {

// Pages of the wizard.
enum Page { SelectTablePage, SelectTypePage, VarPage, FixPage, HtmlPage, LastPage };

QStringList FormatNames();  // in format order
QString Extension(TExportFormat f);
// The file name with its extension replaced by the format's (or added).
QString WithExtension(const QString& fileName, TExportFormat f);

int NextPage(int page, TExportFormat f);
int PreviousPage(int page, TExportFormat f, int firstPage);

// A file name the wizard accepts: shorter than 256 characters, and no / * ?
// " < > | in the name itself (the folder may hold slashes). Throws
// std::runtime_error "Invalid file name : <name>" otherwise.
void CheckFileName(const QString& fileName);

// "Fields available" (sorted) and "Selected fields" (output order).
class TFieldLists {
public:
    // The available fields are kept sorted.
    void Reset(const QStringList& selected, const QStringList& available = {});
    const QStringList& Available() const { return available_; }
    const QStringList& Selected() const { return selected_; }
    // Moves the given rows (any order) of one list to the other; a field
    // keeps its place among the others moved. Returns where the list that
    // lost them should select: the first moved row, at most its last row.
    int Include(std::vector<int> rows);
    int Exclude(std::vector<int> rows);
    void IncludeAll();
    void ExcludeAll();
    // Moves one selected field; returns its new row (the same when it
    // cannot move).
    int MoveTop(int row);
    int MoveBottom(int row);
    int MoveUp(int row);
    int MoveDown(int row);

private:
    static int Move(QStringList& from, QStringList& to, std::vector<int> rows, bool sortTarget);
    QStringList available_;
    QStringList selected_;
};

// The records the preview of a text format shows, read ahead from the
// start record on; their lines are made when they come into view.
struct TPreviewRecords {
    bool hasHeader = false;            // the delimited format's header is row 0
    QString header;                    // as the preview shows it
    std::vector<TColumnInfo> columns;  // the selected fields, in output order
    std::vector<QStringList> texts;    // per record, each field's text
    int Rows() const { return int(texts.size()) + (hasHeader ? 1 : 0); }
};
TPreviewRecords ReadPreviewRecords(THdbc& db, const QString& dbKind, const QString& table,
                                   const TExportSettings& s, int max = 20);
// The preview's row `row` (the header counting as row 0): the writer's line
// as PreviewRecord makes it, converted as a whole; nothing when
// BeforeRecordExport drops the record.
std::optional<QString> PreviewRow(
    const TExportSettings& s, const TPreviewRecords& records, int row,
    const TFieldExportHook& beforeField = {},
    const std::function<void(QString&, bool&, bool&)>& beforeRecord = {});
// The case and DOS code-page conversions applied to a whole preview text.
QString PreviewConverted(const TExportSettings& s, QString text);

// Formats 3 to 5: the names, then up to 19 records' texts, from the first.
std::vector<QStringList> PreviewTable(THdbc& db, const QString& dbKind, const QString& table,
                                      const TExportSettings& s);

// The fixed-width format's default width of a memo field: its longest
// value's and two blanks, at most 9999 characters (10 when it holds none).
int MemoWidth(THdbc& db, const QString& table, const QString& field);

}  // namespace exportwizard
