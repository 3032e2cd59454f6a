// Configures a code lookup for a dictionary column that references another
// table: its table is the entry's ref_table, its code column ref_key, the
// first list column shows the code under the entry's field_alas, and the
// description column is the field_name of the entry ref_table + ref_field
// (a second list column without a title). The drop-down button is shown.
//
//   dict.SetSQL("select * from qxddflds where code = 'QXCALLSCURRASGN'"); dict.Open();
//   SetupReferenceLookup(dict, *assignee);
//
// The names taken from the dictionary must be plain identifiers (otherwise
// EDatabaseUsage, and the lookup is left as it was); database errors pass to
// the caller.
#pragma once

class THdbc;
class THKWDBReference;
class TOEDataSet;
struct TDictField;

// dictionaryField: a data set positioned on a qxddflds row; the lookup gets
// its connection.
void SetupReferenceLookup(TOEDataSet& dictionaryField, THKWDBReference& reference);
// The same from a loaded dictionary entry, on the given connection.
void SetupReferenceLookup(const TDictField& entry, THdbc& db, THKWDBReference& reference);
