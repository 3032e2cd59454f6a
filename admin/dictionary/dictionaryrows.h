// The data dictionary's rows as the dictionary window edits them: the table
// rows of qxddtabl and, below the current one, its column entries of
// qxddflds; what a new table row starts with, and the length a column entry
// may have.
//
//   PrepareDictionaryTables(tables);
//   tables.AfterInsert = StartDictionaryTable;
//   PrepareDictionaryFields(fields);               // parameter "code": the table
//   fields.BeforePost = CheckDictionaryField;
#pragma once

#include <QString>

class TOEDataSet;

void PrepareDictionaryTables(TOEDataSet& rows);
void PrepareDictionaryFields(TOEDataSet& rows);

// A new table row: an application table ("D") that is no detail table.
void StartDictionaryTable(TOEDataSet& rows);

// A column entry is at most 254 long (TRecordRuleError on "field_len").
extern const QString kFieldTooLong;
void CheckDictionaryField(TOEDataSet& rows);
