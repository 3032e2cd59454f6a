// The colour of a FONT tag's color attribute: "#rrggbb" (a pair that is not
// hexadecimal counts as 255), a colour name such as "clRed", or a bare name
// that gets "cl" in front ("Red" is "clRed"). Names are looked up, letter case
// aside, in our table of named colours; an unknown name, or a value of one
// character or none, gives no colour.
#pragma once

#include <QString>
#include <optional>

struct TRgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const TRgb&) const = default;
};

std::optional<TRgb> NamedColour(const QString& name);
std::optional<TRgb> HtmlColour(const QString& value);
