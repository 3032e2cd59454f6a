// The resources a call may still be linked to: every resource (with its type,
// maker, purchase, cost centre, SLA and current holder) not yet linked to the
// call (parameter :call), narrowed by the "Show" choice and a resource type.
#pragma once

#include <QString>

class TSqlDialect;

// show: 0 all resources, 1 held by the call's client (:client), 2 by its
// department (:dept), 3 by its contact (:contact). withType adds the type
// (:type).
QString AvailableResourcesStatement(const TSqlDialect& dialect, int show, bool withType);
