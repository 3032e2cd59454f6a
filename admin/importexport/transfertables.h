// The tables the "Import/Export Data" window offers: the application tables
// (type "D") of the data dictionary, by description, and the table a chosen
// description names.
//
//   const TDictionary dict = TDictionary::LoadFromDatabase(db);
//   list << ApplicationTableDescriptions(dict);
//   const QString table = TableWithDescription(dict, chosen);   // "qxcalls"
#pragma once

#include <QString>
#include <QStringList>

class TDictionary;

// The descriptions of the application tables, in the dictionary's order.
QStringList ApplicationTableDescriptions(const TDictionary& dict);

// The table of the first dictionary row whose description is exactly
// `description`, as its name is written in statements (lower case); empty
// when no row has it.
QString TableWithDescription(const TDictionary& dict, const QString& description);
