// The attributes of one tag: `<FONT face="Times New Roman" size=12>` gives
// face and size. Names are matched without regard to letter case; double
// quotes around a value are removed.
#pragma once

#include <QString>
#include <optional>

std::optional<QString> HtmlAttribute(const QString& tag, const QString& name);
