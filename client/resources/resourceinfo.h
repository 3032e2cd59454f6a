// The statements of the resource register's three information pages, for
// one resource (parameter :code) held by a client (parameter :curcl):
//
//   SLA cover       the SLAs that list the resource among their covered
//                   resources, or cover all resources of the holding client,
//                   each once, with the client's and vendor's names
//   ownership       every assignment of the resource, oldest first, with the
//                   client's name and the contact's full name
//   previous calls  the calls the resource is linked to, newest first
#pragma once

#include <QString>

class TSqlDialect;

QString ResourceSlaCoverStatement(const TSqlDialect& dialect);
QString ResourceOwnershipStatement(const TSqlDialect& dialect);
QString ResourceCallsStatement();
