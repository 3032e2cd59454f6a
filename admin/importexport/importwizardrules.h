// The import wizard's rules without its widgets: the source formats, the
// page order, which buttons a page enables, the default setting of a
// target, the separator boxes, the guess made on a new text file and the
// column assignments of the mapping page.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "admin/importexport/columnmarkers.h"
#include "admin/importexport/importsetting.h"
#include "admin/importexport/importsource.h"
#include "admin/importexport/importvalue.h"

class THdbc;

namespace importwizard {

enum Page { IdxSelectTablePage, IdxSelectTypePage, IdxVarPage, IdxFixPage, IdxLastPage };
enum Format {
    Delimited = 0,
    Fixed = 1,
    Paradox = 2,
    DBase = 3,
    HtmlTags = 4,
    Access = 5,
    Odbc = 6
};

inline const QString kIgnored = QStringLiteral("Ignored");
inline const QString kIgnoreAll = QStringLiteral("Ignore all");

QStringList FormatNames();  // in format order
QStringList DateOrderNames();
bool IsTableFormat(int format);  // Paradox, dBase, Access, ODBC
bool HasTableList(int format);   // Access, ODBC: a table is chosen in the source
// The format a source file's extension selects: ".DB" Paradox, ".DBF"
// dBase (any case); -1 for a text file, whose layout is guessed.
int FormatOfFile(const QString& path);

int NextPage(int page, int format);
int PreviousPage(int page, int format, int firstPage);

struct TNavigState {
    int page = IdxSelectTypePage;
    int firstPage = IdxSelectTypePage;
    int format = Delimited;
    bool loaded = false;       // a file, table or ODBC query is open
    bool nextAllowed = false;  // the source was read
    bool assigned = false;     // at least one column has a field
    bool targetOpen = true;
    bool tableListEmpty = true;
};
struct TNavigButtons {
    bool back = false, next = false, finish = false, saveSetting = false;
    bool settings = false, advanced = false, tableList = false;
};
TNavigButtons NavigButtons(const TNavigState& s);

// The separator boxes of the delimited page and the separator string they
// make, in the order comma, space, tab, semicolon, other character.
struct TSeparatorBoxes {
    bool comma = false, space = false, tab = false, semicolon = false, other = false;
    QChar otherChar;
};
QString SeparatorString(const TSeparatorBoxes& boxes);
TSeparatorBoxes SeparatorBoxesOf(const QString& separators);

// The setting a target starts with: delimited by commas, each source column
// assigned to the target's field of the same place; the date order is
// day-month-year when the system's short date format starts with a day.
TImportSetting DefaultSetting(const QList<TImportField>& fields, const QString& systemDateFormat);

// The quote character of a setting's delimited fields (null: none).
QChar DelimiterOf(const TImportSetting& s);
// What a text source is read with.
TRecordFormat RecordFormatOf(const TImportSetting& s);
TTextLayout TextLayoutOf(const TImportSetting& s);
// The format characters of a run (the setting's, else the system's) and
// the setting's date order.
TImportFormat FormatCharactersOf(const TImportSetting& s);

// The first look at a new text file: its line ends, its first 20 records
// and the layout they suggest. `read` is false when the file cannot be read.
struct TTextGuess {
    bool read = false;
    int recSeparator = kRecCrLf;
    QStringList lines;
    TFileTypeGuess layout;
};
TTextGuess GuessTextFile(const QString& path, bool dosText);
// The preview lines of a text source from the setting's start line.
QStringList PreviewLines(const QString& path, const TImportSetting& s);
// The guess put into the setting: the format, the separator, the markers.
void ApplyGuess(const TTextGuess& guess, TImportSetting& s, TColumnMarkers& markers);

// The mapping page's header of each of its `count` columns: the field the
// column is assigned to, or "Ignored". Assignments of columns past the grid
// are cleared; with `spans` (fixed format) each assigned column takes its
// first character and width from its span.
QStringList DisplayFieldNames(TImportSetting& s, int count, const QList<TColumnSpan>* spans);
bool AnyAssigned(const QStringList& headers);
// The field list's entry chosen for a column: a field (a date field takes
// the setting's date order), "Ignored" or "Ignore all".
void AssignColumn(TImportSetting& s, int column, const QString& entry, bool dateField,
                  const TColumnSpan* span);

// The target's date fields: its date columns and the dictionary's "D"
// fields of the table.
QStringList TargetDateFields(THdbc& db, const QString& table, const QList<TImportField>& fields);

// A table shown in the preview grid: its field names and its first records
// (memo texts on one line).
struct TTablePreview {
    QStringList names;
    QList<QStringList> rows;
};
TTablePreview ReadTablePreview(TTableReader& reader, int max = kPreviewLines);
// The first records of the target table.
TTablePreview TargetPreview(THdbc& db, const QString& table, int max = kPreviewLines);

}  // namespace importwizard
