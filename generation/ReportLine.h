#pragma once

#include "catalogue/Catalogue.h"

#include <array>
#include <string_view>

namespace vialwright {

// The report line, the one layout of every writer of it: the potion number, AfterNumber, then
// each of the five texts followed by its literal, in the order of LineTexts, with nothing
// between them. The line break that ends a line is the writer's.
inline constexpr std::string_view AfterNumber = "\t: ";

struct LineText
{
    ListIndex list;
    std::string_view after;
};

inline constexpr std::array<LineText, 5> LineTexts{{
    {TypeList, "\t"},
    {ColorList, "-colored, "},
    {OdorList, " odor/taste, "},
    {AppearanceList, ", "},
    {TranslucencyList, " appearance."},
}};

// Bytes of a line besides the number and the five texts, without its line break.
inline constexpr qsizetype LineLiteralBytes = [] {
    auto bytes = qsizetype(AfterNumber.size());
    for (const LineText& text : LineTexts)
        bytes += qsizetype(text.after.size());
    return bytes;
}();

} // namespace vialwright
