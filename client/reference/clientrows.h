// The rows the client register window browses and edits: the companies
// (qxclient, by name), the departments of one company (qxclidep, by the
// :code parameter; empty texts are written as null) and the contacts of one
// department of one company (qxclicon, by the :depcode and :clcode
// parameters, since department codes repeat across companies).
//
//   TOEDataSet companies(&context.Db());
//   PrepareClients(companies);
//   companies.Open();
#pragma once

class THdbc;
class TOEDataSet;

void PrepareClients(TOEDataSet& rows);
void PrepareClientDepartments(TOEDataSet& rows);
void PrepareClientContacts(TOEDataSet& rows);

// Whether remote control is switched on (qxcontrl.rc_enable = "T"): only then
// does a contact show his remote-control parameter.
bool RemoteControlEnabled(THdbc& db);
