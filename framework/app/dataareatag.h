// A data area's name as it may stand in a file or folder name: a character
// that does not belong there becomes "_" ("Sales 2/3" is "Sales_2_3").
#pragma once

#include <QString>

QString DataAreaTag(const QString& dataArea);
