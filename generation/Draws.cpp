#include "generation/Draws.h"

namespace vialwright {

qint32 TotalWeight(const Catalogue& catalogue)
{
    qint32 total = 0;
    const int types = UsedCount(catalogue, TypeList);
    for (int i = 0; i < types; ++i)
        total = WrappingAdd(total, catalogue.Weights[i]);
    return total;
}

int PickTypeIndex(const Catalogue& catalogue, RandomState& state, qint32 total)
{
    const qint32 b = RandomBelow(state, total);
    return WeightedWalk(catalogue.Weights.data(), UsedCount(catalogue, TypeList), b);
}

Text PickType(const Catalogue& catalogue, RandomState& state, qint32 total)
{
    const int index = PickTypeIndex(catalogue, state, total);
    return index < 0 ? Text() : catalogue.Lists[TypeList][index];
}

Potion DrawPotion(const Catalogue& catalogue, RandomState& state, qint32 total)
{
    // Each statement is one step of the fixed order; an empty list takes entry 0 without a draw.
    Potion potion;
    potion.type = PickType(catalogue, state, total);
    const auto draw = [&](int list) {
        return catalogue.Lists[list][RandomBelow(state, UsedCount(catalogue, list))];
    };
    potion.color = draw(ColorList);
    potion.odor = draw(OdorList);
    potion.appearance = draw(AppearanceList);
    potion.translucency = draw(TranslucencyList);
    return potion;
}

} // namespace vialwright
