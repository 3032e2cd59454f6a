// The data dictionary's rows as the dictionary window edits them: the table
// rows of qxddtabl and, below the current one, its column entries of
// qxddflds; what new rows start with, and what a column entry must hold to be
// saved.
//
//   PrepareDictionaryTables(tables);
//   tables.AfterInsert = StartDictionaryTable;
//   PrepareDictionaryFields(fields);               // parameter "code": the table
//   fields.AfterInsert = StartDictionaryField;
//   fields.BeforePost = CheckDictionaryField;
#pragma once

#include <QString>

class TOEDataSet;

void PrepareDictionaryTables(TOEDataSet& rows);
void PrepareDictionaryFields(TOEDataSet& rows);

// A new table row: an application table ("D") that is no detail table.
void StartDictionaryTable(TOEDataSet& rows);
// A new column entry: of the table shown, its check boxes not ticked.
void StartDictionaryField(TOEDataSet& rows);

// A length of 255 or more.
extern const QString kFieldTooLong;

// What is wrong with a type letter's length and decimals as typed: a
// character or numeric column is 1 to 254 long (a whole number), a number's
// decimals are a whole number below its length; other types take an empty
// length or a whole number up to 254. Empty when they are right.
struct TDictionarySizeProblem {
    QString message;
    QString field;  // "field_len" or "field_dec"
};
TDictionarySizeProblem DictionarySizeProblem(const QString& type, const QString& length,
                                             const QString& decimals);

// Refuses (TRecordRuleError naming the field) a column entry that is not of
// the table shown, has no nature or type, an unset check box, a wrong length
// or decimals, a field name its table has an entry for already, or a
// reference table the dictionary lacks.
void CheckDictionaryField(TOEDataSet& rows);
