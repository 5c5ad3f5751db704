/*
 * Turns random draws into catalogue texts. A run's total weight is computed once and passed to
 * each draw; the walk or DrawPotionIndices then picks list indices, and only afterwards are the
 * texts looked up.
 */
#include "generation/Draws.h"
#include "generation/Draws_p.h"

namespace vialwright {

qint32 TotalWeight(const Catalogue& catalogue)
{
    return TotalWeight(catalogue.Weights.data(), UsedCount(catalogue, TypeList));
}

int PickTypeIndex(const Catalogue& catalogue, RandomState& state, qint32 totalWeight)
{
    const qint32 b = RandomBelow(state, totalWeight);
    // With weights 3, -1, 2 the total is 4; b = 3 becomes 0, then 1, and picks index 2.
    return WeightedWalk(catalogue.Weights.data(), UsedCount(catalogue, TypeList), b);
}

Text PickType(const Catalogue& catalogue, RandomState& state, qint32 totalWeight)
{
    const int index = PickTypeIndex(catalogue, state, totalWeight);
    return index < 0 ? Text() : catalogue.Lists[TypeList][index];
}

DrawSource::DrawSource(const Catalogue& catalogue) : DrawSource(catalogue, TotalWeight(catalogue))
{
}

// Borrows the weights but copies the counts, so the catalogue must outlive this object and stay
// unchanged while it is used.
DrawSource::DrawSource(const Catalogue& catalogue, qint32 totalWeight)
    : weights(catalogue.Weights.data()), counts{}, totalWeight(totalWeight)
{
    for (int list = 0; list < ListCount; ++list)
        counts[std::size_t(list)] = UsedCount(catalogue, list);
}

Potion PotionAt(const Catalogue& catalogue, const PotionIndices& index)
{
    const auto entry = [&](int list) { return catalogue.Lists[list][index[std::size_t(list)]]; };
    // NoTypeIndex is one past the list, so it must be tested before indexing.
    return {index[TypeList] == NoTypeIndex ? Text() : entry(TypeList), entry(ColorList),
            entry(OdorList), entry(AppearanceList), entry(TranslucencyList)};
}

Potion DrawPotion(const Catalogue& catalogue, RandomState& state, qint32 totalWeight)
{
    return PotionAt(catalogue, DrawPotionIndices(DrawSource(catalogue, totalWeight), state));
}

} // namespace vialwright
