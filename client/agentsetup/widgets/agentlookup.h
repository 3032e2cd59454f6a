// Code lookups of the agent set-up windows: bound to a field of the window's
// data source, typing allowed, the description beside the code.
//
//   SetUpAgentLookup(DefSever, &Source, {"def_sever", "qxsevrtp", "code", "descript"},
//                    {"Code", "Name"});
#pragma once

#include <QString>

class TDataSource;
class THKWDBReference;
class TSqlDialect;

struct TAgentLookup {
    QString Field;        // the bound column
    QString Table;        // the other table
    QString Key;          // its code column
    QString Description;  // its description column or expression
};

void SetUpAgentLookup(THKWDBReference* lookup, TDataSource* source, const TAgentLookup& spec,
                      const QString& codeTitle, const QString& nameTitle);

// A user lookup on qxusers: code and "first name surname".
TAgentLookup UserLookup(const QString& field, const TSqlDialect& dialect);
