// Table and column names that the record rules put into statement text (they
// come from the data dictionary and the windows' update targets, never from
// what a user types) are checked to be plain names first.
#pragma once

#include <QString>

// The name unchanged when it is a plain identifier (letters, digits, "_",
// not starting with a digit); otherwise raises EDatabaseUsage.
QString SqlIdentifier(const QString& name);
