#pragma once

#include "catalogue/Catalogue.h"
#include "generation/Random.h"

#include <algorithm>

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

// Sum of the weights of the used types, wrapping in signed 32 bits.
[[nodiscard]] qint32 TotalWeight(const Catalogue& catalogue);
// The weighted walk over the types; the empty text when it ends without a pick.
[[nodiscard]] Text PickType(const Catalogue& catalogue, RandomState& state, qint32 total);
// Index form of PickType: the picked type's index, or -1 for no pick.
[[nodiscard]] int PickTypeIndex(const Catalogue& catalogue, RandomState& state, qint32 total);
// The draws of one potion in their fixed order: type, color, odor, appearance, translucency.
[[nodiscard]] Potion DrawPotion(const Catalogue& catalogue, RandomState& state, qint32 total);

} // namespace vialwright
