#pragma once

#include "catalogue/Catalogue.h"

#include <QByteArray>

#include <array>
#include <string_view>

namespace vialwright {

// A potion's fields as every writer names them, in the order they go out after its number:
// the list the entry is drawn from, the key the machine-read formats use (the header of CSV
// and TSV, the members of JSON) and the title people read (Markdown, the workbook).
struct PotionField
{
    ListIndex list;
    std::string_view key;
    std::string_view title;
};

// The number that comes before the fields.
inline constexpr std::string_view NumberKey = "number";
inline constexpr std::string_view NumberTitle = "#";

inline constexpr std::array<PotionField, ListCount> PotionFields{{
    {TypeList, "type", "Type"},
    {ColorList, "color", "Color"},
    {OdorList, "odor", "Odor/taste"},
    {AppearanceList, "appearance", "Appearance"},
    {TranslucencyList, "translucency", "Translucency"},
}};

// The odds' name for the walks that pick no type.
inline constexpr std::string_view NoTypeName = "(no type)";

// The columns of the odds: the key the machine-read formats use and the title people read.
struct OddsColumn
{
    std::string_view key;
    std::string_view title;
};

inline constexpr std::array<OddsColumn, 3> OddsColumns{{
    {"name", "Type"},
    {"weight", "Weight"},
    {"chance", "Chance"},
}};

// A name above as the writers append it.
[[nodiscard]] inline QByteArray NameBytes(std::string_view name)
{
    return QByteArray(name.data(), qsizetype(name.size()));
}

} // namespace vialwright
