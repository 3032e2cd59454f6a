// The lists the resource windows choose from and browse: resource types and
// clients to pick from a list, the resources of a type (all, or only those
// no contact holds), and a client's departments and contacts. The
// statements take their values as parameters (named below).
//
//   for (const TCodeChoice& t : ResourceTypeChoices(db)) types->addItem(t.text);
#pragma once

#include <QList>
#include <QString>

#include "framework/lookup/codechoices.h"

class THdbc;
class TSqlDialect;

// Every resource type (code, rtypedesc), by description.
QString ResourceTypesStatement();
QList<TCodeChoice> ResourceTypeChoices(THdbc& db);
// Every client (code, clname), by name.
QString ClientsStatement();
QList<TCodeChoice> ClientChoices(THdbc& db);

// The client's (:client) departments, by name.
QString DepartmentsStatement();
// The contacts of a client's department (:client, :dept) with their full
// names, by surname.
QString DepartmentContactsStatement(const TSqlDialect& dialect);
// Every contact of a client (:code) with the full name and department, by
// surname.
QString ClientContactsStatement(const TSqlDialect& dialect);
// The resources of a type (:type) with their holders, by description.
QString ResourcesOfTypeStatement();
// The resources of a type (:code) no contact holds, by code.
QString FreeResourcesOfTypeStatement();
