/*
 * Turns a colour value into RGB, either by reading three hexadecimal pairs of "#rrggbb" or by
 * looking up a "cl" name in a fixed table. The table is searched from its first entry and returns
 * the first name that matches, ignoring letter case.
 */
#include "client/tips/htmlcolours.h"

#include <array>
#include <utility>

namespace {

struct TNamedColour {
    const char* name;
    TRgb rgb;
};

// Some entries share a value: clSilver and clLtGray are both 192,192,192, and clGray and clDkGray
// are both 128,128,128.
constexpr std::array<TNamedColour, 20> kColours{{
    {"clBlack", {0, 0, 0}},         {"clMaroon", {128, 0, 0}},     {"clGreen", {0, 128, 0}},
    {"clOlive", {128, 128, 0}},     {"clNavy", {0, 0, 128}},       {"clPurple", {128, 0, 128}},
    {"clTeal", {0, 128, 128}},      {"clGray", {128, 128, 128}},   {"clSilver", {192, 192, 192}},
    {"clRed", {255, 0, 0}},         {"clLime", {0, 255, 0}},       {"clYellow", {255, 255, 0}},
    {"clBlue", {0, 0, 255}},        {"clFuchsia", {255, 0, 255}},  {"clAqua", {0, 255, 255}},
    {"clWhite", {255, 255, 255}},   {"clLtGray", {192, 192, 192}}, {"clDkGray", {128, 128, 128}},
    {"clSkyBlue", {166, 202, 240}}, {"clCream", {255, 251, 240}},
}};

int HexPair(const QString& pair) {
    bool ok = false;
    const int value = pair.toInt(&ok, 16);
    // A pair that does not read as hexadecimal counts as full intensity: "#zz0000" gives 255,0,0.
    return ok ? value : 255;
}

}  // namespace

std::optional<TRgb> NamedColour(const QString& name) {
    for (const TNamedColour& colour : kColours)
        if (name.compare(QLatin1String(colour.name), Qt::CaseInsensitive) == 0) return colour.rgb;
    return std::nullopt;
}

std::optional<TRgb> HtmlColour(const QString& value) {
    if (value.size() <= 1) return std::nullopt;
    // Only exactly seven characters starting with "#" are read as hexadecimal; "#fff" falls
    // through and is looked up as "cl#fff", which matches nothing.
    if (value.size() == 7 && value.startsWith(QLatin1Char('#')))
        return TRgb{HexPair(value.mid(1, 2)), HexPair(value.mid(3, 2)), HexPair(value.mid(5, 2))};
    // The test is for a lowercase "c" only; any other value, such as "Red", is looked up as
    // "clRed".
    if (value.startsWith(QLatin1Char('c'))) return NamedColour(value);
    return NamedColour(QStringLiteral("cl") + value);
}
