// A report's filter fields (qx_repfl) as the prompt and the definition
// window use them: each names a dictionary column by its alias, asks for a
// single value or a range, and compares with "is" or "is not".
//
//   QList<TFilterField> fields = ReadFilterFields(db, "OPENCALLS");   // for the prompt
//   SaveReportFilter(db, report, "A", "R", rows);   // all or nothing
#pragma once

#include <QList>
#include <QString>

#include "client/reports/rowtext.h"

class THdbc;

// One field of the prompt, with the dictionary column its alias names.
struct TFilterField {
    QChar Condition;             // 'I' is, 'N' is not
    QChar Type;                  // 'S' single value, 'R' range
    QString Alias;               // field_alas
    QString Code;                // the dictionary field's code
    QString Table;               // tbl
    QString FieldName;           // field_name
    QChar FieldType;             // 'C', 'N', 'D' (or another letter: no value box)
    QString RefTable;            // blank: no lookup
    bool RefTableKnown = false;  // ref_table is a table of the dictionary

    // "{TABLE.field_name}", as the selection formula names the column.
    QString Reference() const;
    // The caption of the prompt row: the alias, " is " or " is not ", and
    // "between" for a range.
    QString Caption() const;
};

// The report's filter rows in sequence order, each with the first dictionary
// column of that alias; a row whose alias the dictionary lacks is left out.
QList<TFilterField> ReadFilterFields(THdbc& db, const QString& reportCode);

// A row of the definition grid.
struct TFilterDefinitionRow {
    QString Field;     // the alias
    QString Type;      // "Single Value" or "Range of Values"
    QString Criteria;  // "IS" or "IS NOT"
};

QList<TFilterDefinitionRow> ReadFilterDefinition(THdbc& db, const QString& reportCode);
// Writes the report's options ("All"/"Any" -> rf_andor, "Replace"/"Append"
// -> rf_whr_ar) and replaces its filter rows by the grid's rows that name a
// field (flt_seq the grid row, from 1), in one transaction.
void SaveReportFilter(THdbc& db, const QString& reportCode, const QString& groupCode,
                      const QString& allAny, const QString& replaceAppend,
                      const QList<TFilterDefinitionRow>& rows);

// The dictionary tables by description, and the stored fields of one.
using TDictionaryTable = TCodeText;
QList<TDictionaryTable> ReadDictionaryTables(THdbc& db);
QStringList ReadStoredFieldAliases(THdbc& db, const QString& tableCode);
