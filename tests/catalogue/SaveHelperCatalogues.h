#pragma once

#include "catalogue/Catalogue.h"

namespace vialwright::testing {

// Two full catalogues whose files differ in every line and in length, so that any mix of
// the two, or a cut-off copy of either, is told apart from both.
[[nodiscard]] inline Catalogue SaveHelperCatalogue(bool second)
{
    Catalogue catalogue;
    const int count = second ? ListCapacity : ListCapacity / 2;
    const Text stem = second ? Text(120, 'b') : Text(200, 'a');
    for (int i = 0; i < count; ++i) {
        catalogue.Lists[TypeList][i] = stem + ' ' + Text::number(i);
        catalogue.Weights[i] = second ? -i : i * 1000;
    }
    catalogue.Counts[TypeList] = count;
    return catalogue;
}

} // namespace vialwright::testing
