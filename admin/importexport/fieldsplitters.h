// Cutting one text record into column values: delimited fields, HTML table
// cells and fixed-width columns. The preview and the run use the same
// functions, so what the preview shows is what is imported.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Values past this many columns are dropped.
constexpr int kMaxImportColumns = 101;

// `separators`: every character that ends a field; `delimiter`: the quote
// character, or a null QChar for none. Two delimiters in a row inside quotes
// give one; text after a closing quote stays in the field.
QStringList SplitDelimited(const QString& record, const QString& separators, QChar delimiter);

// True when the quotes of the record's last field are still open (what
// follows belongs to the same value), by the rules of SplitDelimited.
bool EndsInsideQuotes(QStringView record, const QString& separators, QChar delimiter);

// One table row on one line: every closing tag after some content or after
// its opening tag closes a cell (a closing tag right after another, as in
// </FONT></TD>, closes none); text inside tags is dropped; &amp; &lt; &gt;
// &quot; are decoded. A line of tags alone (the page's own, around the rows)
// or of headings alone (<TH> cells) gives no value: it is no record.
QStringList SplitHtml(const QString& record);

struct TFixedColumn {
    int offset = 0;  // first character, counted from 1
    int length = 0;  // 0: the column is not taken from the record
};
// One value per column: `length` characters from `offset` (fewer at the end
// of the record), without the blanks that pad it.
QStringList SplitFixed(const QString& record, const QList<TFixedColumn>& columns);
