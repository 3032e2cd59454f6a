// Gives a statement its named parameters from a map. A name the statement
// does not use is a programming error (EDatabaseUsage).
#pragma once

#include <QVariantMap>

class THstmt;

void SetParams(THstmt& s, const QVariantMap& params);
