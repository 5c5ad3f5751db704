#pragma once

#include "Catalogue.h"
#include "Random.h"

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

// Sum of the weights of the used types, wrapping in signed 32 bits.
[[nodiscard]] qint32 TotalWeight(const Catalogue& catalogue);
// The weighted walk over the types; the empty text when it ends without a pick.
[[nodiscard]] Text PickType(const Catalogue& catalogue, RandomState& state, qint32 total);
// Index form of PickType: the picked type's index, or -1 for no pick.
[[nodiscard]] int PickTypeIndex(const Catalogue& catalogue, RandomState& state, qint32 total);
// The draws of one potion in their fixed order: type, color, odor, appearance, translucency.
[[nodiscard]] Potion DrawPotion(const Catalogue& catalogue, RandomState& state, qint32 total);

} // namespace vialwright
