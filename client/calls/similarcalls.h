// The search for calls that resemble a call: the same client, department or
// contact, the same major or minor call type, open or closed calls, and
// keywords in the problem description or resolution. Every choice adds one
// condition; the call's own values go in as parameters, the keywords through
// BuildLikeClause (quotes and colons doubled, % and _ staying wildcards).
//
//   TSimilarCallSearch s;
//   s.Clients = TSimilarCallSearch::SameContact;
//   s.Client = "ACME"; s.Contact = "BOB";
//   s.DescriptionKeywords = "printer toner";
//   QVariantMap params;
//   const QString sql = s.Statement(dialect, params);
#pragma once

#include <QString>
#include <QVariantMap>

class TSqlDialect;

struct TSimilarCallSearch {
    enum ClientScope { AllClients, SameClient, SameDepartment, SameContact };
    enum TypeScope { AllCallTypes, SameMajorType, SameMinorType };
    enum StatusScope { AllCalls, OpenCalls, ClosedCalls };

    ClientScope Clients = AllClients;
    TypeScope CallTypes = AllCallTypes;
    StatusScope Status = AllCalls;
    // The call compared with.
    QString Client, Department, Contact, MajorType, MinorType;
    QString DescriptionKeywords, ResolutionKeywords;
    bool CaseSensitive = false;
    bool WholeWords = true;

    // Every column the result grid shows, in call-number order.
    QString Statement(const TSqlDialect& dialect, QVariantMap& params) const;
};
