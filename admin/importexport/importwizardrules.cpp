/*
 * Implements the import wizard's decisions as plain functions on the setting and navigation state,
 * so the widgets only show their results. When a new text file is chosen, GuessTextFile reads its
 * first records and ApplyGuess writes the guessed layout into the setting and the column markers.
 * PreviewLines, DisplayFieldNames and AssignColumn then keep the setting's column assignments in
 * step with the preview grid. At run time, RecordFormatOf, TextLayoutOf and FormatCharactersOf
 * turn the same setting into what the text source and ImportValue read with.
 */
#include "admin/importexport/importwizardrules.h"

#include <QFileInfo>

#include "admin/importexport/exportrun.h"
#include "admin/importexport/shortdateformat.h"
#include "admin/importexport/textrecords.h"
#include "admin/importexport/textsource.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/reader.h"

namespace importwizard {

namespace {
// The standard separators, which are comma, blank, tab and semicolon. Any other separator
// character is shown in the "other" box.
const QString kOtherSeparators = QStringLiteral(", \t;");
}  // namespace

QStringList FormatNames() {
    return {"Variable length records (delimited fields)",
            "Fixed length records (aligned fields)",
            "Paradox",
            "DBase",
            "HTML Tags",
            "Access",
            "ODBC"};
}

QStringList DateOrderNames() { return {"DMY", "MDY", "YMD", "YDM", "MYD", "DYM"}; }

bool IsTableFormat(int format) {
    return format == Paradox || format == DBase || format == Access || format == Odbc;
}

bool HasTableList(int format) { return format == Access || format == Odbc; }

int FormatOfFile(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension == "DB") return Paradox;
    if (extension == "DBF") return DBase;
    return -1;
}

// Only delimited and fixed text formats have a layout page; every table format goes straight from
// the type page to the last page.
int NextPage(int page, int format) {
    switch (page) {
        case IdxSelectTablePage:
            return IdxSelectTypePage;
        case IdxSelectTypePage:
            return format == Delimited ? IdxVarPage : format == Fixed ? IdxFixPage : IdxLastPage;
        default:
            return IdxLastPage;
    }
}

// On the last page the way back is the layout page for text formats, otherwise `firstPage`. Pages
// not listed stay where they are.
int PreviousPage(int page, int format, int firstPage) {
    switch (page) {
        case IdxSelectTypePage:
            return IdxSelectTablePage;
        case IdxVarPage:
        case IdxFixPage:
            return IdxSelectTypePage;
        case IdxLastPage:
            return format == Delimited ? IdxVarPage : format == Fixed ? IdxFixPage : firstPage;
        default:
            return page;
    }
}

// Settings and Advanced follow only `loaded`. The table list is also enabled while it still has
// entries from an earlier source.
TNavigButtons NavigButtons(const TNavigState& s) {
    TNavigButtons b;
    b.settings = b.advanced = s.loaded;
    b.tableList = s.loaded || !s.tableListEmpty;
    switch (s.page) {
        case IdxSelectTablePage:
            b.next = s.targetOpen;
            break;
        case IdxSelectTypePage:
            b.back = s.page != s.firstPage;
            b.next = s.loaded && s.nextAllowed;
            b.finish = s.loaded && s.nextAllowed && s.assigned;
            b.saveSetting = s.loaded && s.assigned;
            break;
        case IdxVarPage:
        case IdxFixPage:
            b.back = b.next = true;
            b.finish = b.saveSetting = s.assigned;
            break;
        default:
            b.back = true;
            b.finish = b.saveSetting = s.assigned;
            break;
    }
    return b;
}

QString SeparatorString(const TSeparatorBoxes& boxes) {
    QString s;
    if (boxes.comma) s += u',';
    if (boxes.space) s += u' ';
    if (boxes.tab) s += u'\t';
    if (boxes.semicolon) s += u';';
    if (boxes.other && !boxes.otherChar.isNull()) s += boxes.otherChar;
    return s;
}

TSeparatorBoxes SeparatorBoxesOf(const QString& separators) {
    TSeparatorBoxes boxes;
    boxes.comma = separators.contains(u',');
    boxes.space = separators.contains(u' ');
    boxes.tab = separators.contains(u'\t');
    boxes.semicolon = separators.contains(u';');
    // Only one other character is kept: when several are present, the last one wins.
    for (QChar c : separators)
        if (!kOtherSeparators.contains(c)) {
            boxes.other = true;
            boxes.otherChar = c;
        }
    return boxes;
}

// Fields beyond kImportColumns get no column. The remaining members keep the defaults of
// TImportSetting.
TImportSetting DefaultSetting(const QList<TImportField>& fields, const QString& systemDateFormat) {
    TImportSetting s;
    s.dateOrder = DateOrderOf(systemDateFormat);
    for (int i = 0; i < fields.size() && i < kImportColumns; ++i)
        s.columns[i].field = fields[i].name;
    return s;
}

QChar DelimiterOf(const TImportSetting& s) {
    return s.delimiter >= 0 && s.delimiter < kDelimiterCodes.size() ? kDelimiterCodes[s.delimiter]
                                                                    : QChar();  // 2: none
}

// The custom record separator is passed on only when the setting selects kRecOther. Quote and
// field separators apply only to delimited records.
TRecordFormat RecordFormatOf(const TImportSetting& s) {
    TRecordFormat f{s.recSeparator, s.recSeparator == kRecOther ? s.recSepOther : QString(),
                    s.recLength};
    if (s.typeFormat == Delimited) {
        f.quote = DelimiterOf(s);
        f.separators = s.separators;
    }
    return f;
}

TTextLayout TextLayoutOf(const TImportSetting& s) {
    TTextLayout layout;
    layout.format = s.typeFormat;
    layout.records = RecordFormatOf(s);
    layout.separators = s.separators;
    layout.delimiter = DelimiterOf(s);
    // One entry for each setting column, including unassigned ones with offset and length 0, so
    // that layout columns stay at the same index as the setting's columns.
    for (const TImportColumn& c : s.columns)
        layout.columns << TFixedColumn{c.field.isEmpty() ? 0 : c.offset,
                                       c.field.isEmpty() ? 0 : c.length};
    layout.dosText = s.oemConvert;
    return layout;
}

// A null character in the setting keeps the TImportFormat default for that separator.
TImportFormat FormatCharactersOf(const TImportSetting& s) {
    TImportFormat f;
    if (!s.dateSeparator.isNull()) f.dateSeparator = s.dateSeparator;
    if (!s.timeSeparator.isNull()) f.timeSeparator = s.timeSeparator;
    if (!s.decimalSeparator.isNull()) f.decimalSeparator = s.decimalSeparator;
    f.dateOrder = s.dateOrder;
    return f;
}

TTextGuess GuessTextFile(const QString& path, bool dosText) {
    TTextGuess guess;
    TTextSource file;
    // An unopened file gives a guess with `read` false, which callers use to report that the file
    // cannot be read.
    if (!file.Open(path, dosText)) return guess;
    guess.recSeparator = GuessRecordSeparator(file);
    // An error while guessing the line ends leaves `read` false.
    if (!file.ErrorString().isEmpty()) return guess;
    guess.read = true;
    // Quoted line breaks are read as data, by the usual separators until
    // the guessed ones are known.
    TRecordFormat records{guess.recSeparator, {}, 0, u'"', kOtherSeparators};
    guess.lines = ReadFileRecords(file, 1, records);
    guess.layout = GuessFileType(guess.lines);
    // The records are read a second time only when the guessed separator differs from the standard
    // set, so quoted line breaks are split by the separator the file really uses.
    if (guess.layout.format == Delimited && records.separators != guess.layout.separator) {
        records.separators = QString(guess.layout.separator);
        guess.lines = ReadFileRecords(file, 1, records);
    }
    return guess;
}

QStringList PreviewLines(const QString& path, const TImportSetting& s) {
    TTextSource file;
    if (!file.Open(path, s.oemConvert)) return {};
    return ReadFileRecords(file, s.startingLine, RecordFormatOf(s));
}

// Markers are always cleared, so a delimited guess leaves none. Only a non-delimited guess adds
// the guessed column positions.
void ApplyGuess(const TTextGuess& guess, TImportSetting& s, TColumnMarkers& markers) {
    s.recSeparator = guess.recSeparator;
    s.typeFormat = guess.layout.format;
    markers.Clear();
    if (guess.layout.format == Delimited) {
        s.separators = guess.layout.separator;
    } else {
        for (int p : guess.layout.markers) markers.Add(p);
    }
}

// Resets the setting's columns from `count` on, so the assignments never outnumber the grid.
QStringList DisplayFieldNames(TImportSetting& s, int count, const QList<TColumnSpan>* spans) {
    QStringList headers;
    for (int i = 0; i < s.columns.size(); ++i) {
        TImportColumn& c = s.columns[i];
        if (i >= count) {
            c = TImportColumn{};
            continue;
        }
        if (spans && i < spans->size() && !c.field.isEmpty()) {
            // Spans count from 0, while the setting's offsets count from 1, so a span starting at
            // 0 becomes offset 1.
            c.offset = spans->at(i).start + 1;
            c.length = spans->at(i).width;
        }
        headers << (c.field.isEmpty() ? kIgnored : c.field);
    }
    while (headers.size() < count) headers << kIgnored;
    return headers;
}

bool AnyAssigned(const QStringList& headers) {
    for (const QString& h : headers)
        if (h != kIgnored) return true;
    return false;
}

void AssignColumn(TImportSetting& s, int column, const QString& entry, bool dateField,
                  const TColumnSpan* span) {
    // "Ignore all" clears every column, whatever `column` is, and so comes before the range check.
    if (entry == kIgnoreAll) {
        for (TImportColumn& c : s.columns) c = TImportColumn{};
        return;
    }
    if (column < 0 || column >= s.columns.size()) return;
    TImportColumn& c = s.columns[column];
    if (entry == kIgnored) {
        c = TImportColumn{};
        return;
    }
    c.field = entry;
    // A field that is not a date gets order -1, so ImportValue applies the format's order to any
    // date-time values it holds.
    c.dateOrder = dateField ? s.dateOrder : -1;
    if (span) {
        c.offset = span->start + 1;
        c.length = span->width;
    }
}

QStringList TargetDateFields(THdbc& db, const QString& table, const QList<TImportField>& fields) {
    QStringList dates;
    for (const TImportField& f : fields)
        if (f.kind == TImportKind::Date) dates << f.name;
    // A database without a dictionary has only its own date columns.
    try {
        // When the dictionary query fails with an ODBC error, the error is swallowed and only the
        // fields' own date columns are returned. Dictionary names already present in another case
        // are not added twice.
        TOEReader r(db);
        r.SetSQL(
            "select field_name from qxddflds where upper(tbl) = :t and field_type = 'D' and "
            "field_real = 'R'");
        r.ParamByName("t") = table.toUpper();
        r.Open();
        while (r.Next())
            if (!dates.contains(r.AsString(0), Qt::CaseInsensitive)) dates << r.AsString(0);
    } catch (const EOdbcError&) {
    }
    return dates;
}

// Stops after `max` rows or at the end of the table, whichever comes first. The reader is left
// positioned after the last row read.
TTablePreview ReadTablePreview(TTableReader& reader, int max) {
    TTablePreview preview;
    for (const TTableField& f : reader.Fields()) preview.names << f.name;
    while (preview.rows.size() < max && reader.Next()) {
        QStringList row;
        for (int i = 0; i < preview.names.size(); ++i) {
            QString text = reader.Text(i);
            // Each CR and each LF becomes its own blank, so a CRLF pair gives two blanks.
            row << text.replace(u'\r', u' ').replace(u'\n', u' ');
        }
        preview.rows << row;
    }
    return preview;
}

TTablePreview TargetPreview(THdbc& db, const QString& table, int max) {
    TTablePreview preview;
    TOEReader r(db);
    // The row limit is written in the SQL dialect chosen by whether the connection is SQLite,
    // around the same select the export uses for the table.
    r.SetSQL(TSqlDialect::ForKind(db.IsSqlite() ? "F" : "C2")
                 .LimitRows(TExportRun::SourceSelect(table), max));
    r.Open();
    for (int i = 0; i < r.ColumnCount(); ++i) preview.names << r.ColumnInfo(i).name;
    while (r.Next()) {
        QStringList row;
        for (int i = 0; i < r.ColumnCount(); ++i) row << r.AsString(i);
        preview.rows << row;
    }
    return preview;
}

}  // namespace importwizard
