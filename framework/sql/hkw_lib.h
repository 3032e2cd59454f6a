// hkw_lib: the free routines every module uses to put values into statement
// text, to build text searches, and a few file and grid helpers. They keep no
// state.
//
// Statement texts go through the database layer, which reads ":name" as a
// parameter and "::" as one colon; every routine here that writes a value
// into statement text doubles its colons (and its single quotes where it
// quotes it), so the value reaches the database exactly as it was. Only
// TextOrNull, meant for numbers, hands its text on as it is.
//
//   sql += " and opendate >= " + SqlTimestampLiteral(from);
//   sql += " and (" + BuildLikeClause("probdesc", keywords, false, false, dialect) + ")";
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;
class TField;
class TOEDataSet;
class TSqlDialect;

// The date-time counted as zero ("no date"): 30 December 1899, midnight.
QDateTime ZeroDateTime();
// The zero date-time itself, or an invalid (null) value.
bool IsZeroDateTime(const QDateTime& value);

// "{d 'yyyy-MM-dd'}", the time of day ignored (the year is written without
// leading zeros, so years below 1000 have fewer than four digits); "null"
// for the zero date-time or an invalid value.
QString SqlDateLiteral(const QDateTime& value);
// "{ts 'yyyy-MM-dd hh::mm::00'}": colons doubled, seconds always 00. An
// invalid value gives the timestamp of the zero date-time.
QString SqlTimestampLiteral(const QDateTime& value);
// "NULL" when the field is null, otherwise the date literal of its value
// (the zero date-time included).
QString SqlDateOrNull(const TField& field);

// 1..52: whole weeks from the Monday on or before 1 January of the value's
// year, modulo 52, plus 1 (so a 53rd week counts as week 1). An invalid value
// counts as the zero date-time.
int WeekNumber(const QDateTime& value);

// Replaces Find by Replacement until Find no longer occurs, searching again
// from the start after each replacement (so "  " -> " " collapses any run of
// blanks). When Replacement itself contains Find, each occurrence in Source
// is replaced once, left to right. An empty Find returns Source.
QString ReplaceAll(const QString& source, const QString& find, const QString& replacement);

// Splits comma text: items are separated by a comma or by blanks (any
// character up to and including the space); blanks around a comma belong to
// the separator; two commas in a row give an empty item; an item that starts
// with a double quote runs to the next lone double quote, may hold commas
// and blanks, and has each doubled quote inside read as one.
QStringList SplitCommaText(const QString& commaText);

// The items as comma text that SplitCommaText reads back: separated by
// commas; an item that is empty or holds a blank, a comma or a double quote
// is enclosed in double quotes with each double quote inside doubled.
QString JoinCommaText(const QStringList& items);

// Puts item i of the comma text into column 0, row i, and grows the grid's
// row count by the number of items.
void FillGridFromCommaText(const QString& commaText, QTableWidget* grid);

// A condition that finds the words of a typed search text in FieldExpr.
// Words (blanks and commas separate, a phrase in double quotes is one word)
// are joined by OR; a typed AND or OR between two words joins them instead.
// An AND/OR with no word before or after it, or following another AND/OR,
// is ignored. % and _ typed by the user stay wildcards. Not case-sensitive:
// both sides are upper-cased. WholeWords: the word bounded by blanks at the
// start, in the middle or at the end of the text. Each condition comes from
// dialect.Like(). No brackets surround the whole result; empty when no words.
QString BuildLikeClause(const QString& fieldExpr, const QString& searchText, bool caseSensitive,
                        bool wholeWords, const TSqlDialect& dialect);

// S has at least one character (blanks count).
bool IsNonEmpty(const QString& s);

// Blank: the data set is not open; a text field null or ""; a date-time or
// floating-point field null or zero; any other field null.
bool FieldIsBlank(const TField& field);
// "NULL", or the field's text between single quotes with its quotes and
// colons doubled.
QString QuotedOrNull(const TField& field);
// "NULL", or the field's text unchanged. Meant for numeric fields: the text
// is not quoted, so it must never carry a text field into a statement.
QString TextOrNull(const TField& field);

// Item of a per-kind comma list: kind "F" item 0, "C1" item 1, "C2" to "C5"
// items 2 to 5; item 0 for any other kind or when the list is too short.
QString PickFromFieldList(const QString& variantList, const QString& databaseKind);

// The path up to and including the second "/" met scanning back from its
// second-last character: for a program file the folder above the program's
// folder ("/opt/q/bin/quenrix" gives "/opt/q/"). A path without two such
// separators gives the root, "/".
QString ParentDirectory(const QString& path);

// Opens the data set; on the SQL Server driver (SQLSRV32.DLL) its " trim("
// calls become " rtrim(" first.
void OpenWithSqlServerTrimFix(TOEDataSet& dataSet);

// Opens a file with the desktop's program for it. Nothing for an empty name;
// the error box "File does not exist" when there is no such file.
void OpenDocument(const QString& fileName, QWidget* parent = nullptr);
