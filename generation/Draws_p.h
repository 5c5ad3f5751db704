#pragma once

// Not for the room's users: the type draw alone, for the tests that walk it.

#include "generation/Draws.h"

namespace vialwright {

// The weighted walk over the types; the empty text when it ends without a pick.
[[nodiscard]] Text PickType(const Catalogue& catalogue, RandomState& state, qint32 totalWeight);
// Index form of PickType: the picked type's index, or -1 for no pick.
[[nodiscard]] int PickTypeIndex(const Catalogue& catalogue, RandomState& state, qint32 totalWeight);

} // namespace vialwright
