#pragma once

#include "catalogue/Catalogue.h"
#include "generation/Random.h"

#include <algorithm>
#include <array>

namespace vialwright {

// The five texts of one potion, as shared references into the catalogue.
struct Potion
{
    Text type;
    Text color;
    Text odor;
    Text appearance;
    Text translucency;
};

// Entries in use of a list. The catalogue keeps its counts within 0 to ListCapacity; the bound
// is repeated here so that no count, however it came about, can index past the arrays.
[[nodiscard]] inline int UsedCount(const Catalogue& catalogue, int list)
{
    return std::clamp(catalogue.Counts[list], 0, ListCapacity);
}

// Signed 32-bit arithmetic that wraps like the weights do, computed in unsigned so that an
// overflow is defined behaviour.
[[nodiscard]] constexpr qint32 WrappingAdd(qint32 a, qint32 b)
{
    return qint32(quint32(a) + quint32(b));
}
[[nodiscard]] constexpr qint32 WrappingSub(qint32 a, qint32 b)
{
    return qint32(quint32(a) - quint32(b));
}

// The weighted walk from a drawn b over the first `types` weights: the index of the picked type,
// or -1. A negative weight is never picked but raises b; b turns negative only by wrapping past
// 2147483647, and then the walk ends without a pick.
[[nodiscard]] inline int WeightedWalk(const qint32* weights, int types, qint32 b)
{
    for (int i = 0; b >= 0 && i < types; ++i) {
        if (b < weights[i])
            return i;
        b = WrappingSub(b, weights[i]);
    }
    return -1;
}

// Sum of the first `types` weights, wrapping in signed 32 bits, as the type draw uses it.
[[nodiscard]] inline qint32 TotalWeight(const qint32* weights, int types)
{
    qint32 total = 0;
    for (int i = 0; i < types; ++i)
        total = WrappingAdd(total, weights[i]);
    return total;
}
// The same for the used types of the catalogue.
[[nodiscard]] qint32 TotalWeight(const Catalogue& catalogue);

// What the draws of one run read from the catalogue, taken once when the run starts: the used
// count of every list, the weights, and their total.
struct DrawSource
{
    explicit DrawSource(const Catalogue& catalogue);
    DrawSource(const Catalogue& catalogue, qint32 totalWeight);

    const qint32* weights;
    std::array<int, ListCount> counts;
    qint32 totalWeight;
};

// The type index of a potion whose walk picked no type: one past the list, so that a table of
// the type texts can keep the empty text there.
inline constexpr int NoTypeIndex = ListCapacity;

// The entry of each list that one potion takes, by list number.
using PotionIndices = std::array<int, ListCount>;

// The draws of one potion, the only place that fixes their order: type, color, odor,
// appearance, translucency. An empty list gives entry 0 without a draw.
[[nodiscard]] inline PotionIndices DrawPotionIndices(const DrawSource& source, RandomState& state)
{
    PotionIndices index;
    const int type = WeightedWalk(source.weights, source.counts[TypeList],
                                  RandomBelow(state, source.totalWeight));
    index[TypeList] = type < 0 ? NoTypeIndex : type;
    index[ColorList] = RandomBelow(state, source.counts[ColorList]);
    index[OdorList] = RandomBelow(state, source.counts[OdorList]);
    index[AppearanceList] = RandomBelow(state, source.counts[AppearanceList]);
    index[TranslucencyList] = RandomBelow(state, source.counts[TranslucencyList]);
    return index;
}

// The texts of the entries drawn for one potion.
[[nodiscard]] Potion PotionAt(const Catalogue& catalogue, const PotionIndices& index);
// Draws one potion: the texts DrawPotionIndices picks, for a caller that takes one potion at a
// time. totalWeight is TotalWeight's value, taken once for the run.
[[nodiscard]] Potion DrawPotion(const Catalogue& catalogue, RandomState& state, qint32 totalWeight);

} // namespace vialwright
