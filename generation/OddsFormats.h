#pragma once

#include "Catalogue.h"
#include "Odds.h"
#include "ReportFormat.h"

#include <QByteArray>

namespace vialwright {

// The odds of the catalogue's types in the format, in UTF-8, whole: at most ListCapacity rows.
// Text is an aligned table with percentages and bars; the others give each chance as the exact
// fraction, and a last row "(no type)" without a weight for the walks that pick nothing (JSON
// has its "none" for that).
[[nodiscard]] QByteArray FormatOdds(const Catalogue& catalogue, const Odds& odds,
                                    ReportFormat format);

// A count of draw values as a percentage with two decimals, for people: a chance that rounds
// to 0.00 or 100.00 without being that says so.
[[nodiscard]] QString PercentText(quint64 draws);

} // namespace vialwright
