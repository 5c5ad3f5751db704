#pragma once

#include "catalogue/Catalogue.h"
#include "generation/Odds.h"
#include "generation/Random.h"
#include "platform/Expected.h"

#include <QString>

namespace vialwright {

// Whether a sheet holds count potions, one a row under the titles; why not when it does not.
Expected<void> SheetHoldsPotions(qint64 count);

// A batch of potions as a workbook at path, one sheet "Potions" with the titles of the Markdown
// table: the number a number cell, every entry a text cell. The draws are those of the text
// report, from the same random state. None below 1; more than a sheet holds are refused.
Expected<void> WriteXlsxPotions(const QString& path, const Catalogue& catalogue, RandomState& state,
                                qint32 count);

// The odds of the catalogue's types as a workbook at path: the name, the weight and the exact
// chance as a number shown as a percentage, and a last row "(no type)" without a weight.
Expected<void> WriteXlsxOdds(const QString& path, const Catalogue& catalogue, const Odds& odds);

} // namespace vialwright
