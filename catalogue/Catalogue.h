#pragma once

#include "catalogue/Text.h"

#include <QtGlobal>

#include <array>

namespace vialwright {

inline constexpr int ListCapacity = 100;
inline constexpr int ListCount = 5;
// The most bytes a list file may hold. A hundred entries take a few kilobytes; the bound only
// keeps a wrong file (a disk image, a log) out of memory, and the longest entry, which a load
// holds once, well below a hundred megabytes.
inline constexpr qint64 ListFileByteLimit = qint64(64) * 1024 * 1024;

// The count of potions a generation makes until the user types another.
inline constexpr qint32 DefaultGenerateCount = 10;

// List numbers, in the order of the list files.
enum ListIndex : int
{
    ColorList = 0,
    OdorList = 1,
    AppearanceList = 2,
    TranslucencyList = 3,
    TypeList = 4,
};

// Everything the program works on. Fixed arrays indexed directly: nothing grows in storage,
// only the counts change, and a count never passes ListCapacity.
struct Catalogue
{
    bool FirstActivation = true;
    std::array<std::array<Text, ListCapacity>, ListCount> Lists{};
    std::array<qint32, ListCapacity> Weights{};
    std::array<qint32, ListCount> Counts{};
    qint32 GenerateCount = DefaultGenerateCount;
    bool Populating = false;
};

// Takes list k back to its first count entries, the ones after emptied (with their weights).
inline void CutList(Catalogue& catalogue, int list, qint32 count)
{
    for (qint32 i = count; i < catalogue.Counts[list]; ++i) {
        catalogue.Lists[list][i] = Text();
        if (list == TypeList)
            catalogue.Weights[i] = 0;
    }
    catalogue.Counts[list] = count;
}

} // namespace vialwright
