#pragma once

#include "catalogue/Catalogue.h"
#include "generation/Odds.h"
#include "generation/ReportFormat.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

namespace vialwright {

// Takes the next bytes of the odds; false stops the writing.
using OddsSink = std::function<bool(QByteArrayView)>;

// Names of the text table up to this many characters line up; a longer one pushes the rest of
// its own row along rather than widening every row to its length.
inline constexpr qsizetype OddsNameColumn = 40;

// Writes the odds of the catalogue's types in the format, in UTF-8, to sink in parts of a
// bounded size: a type's name of any length is escaped a part at a time, never held whole
// beside the catalogue's own. Text is an aligned table with percentages and bars; the others
// give each chance as the exact fraction, and a last row "(no type)" without a weight for the
// walks that pick nothing (JSON has its "none" for that). False when sink refused a part.
[[nodiscard]] bool WriteOdds(const Catalogue& catalogue, const Odds& odds, ReportFormat format,
                             const OddsSink& sink);

// The same bytes, whole.
[[nodiscard]] QByteArray FormatOdds(const Catalogue& catalogue, const Odds& odds,
                                    ReportFormat format);

// A count of draw values as a percentage with two decimals, for people: a chance that rounds
// to 0.00 or 100.00 without being that says so.
[[nodiscard]] QString PercentText(quint64 draws);

} // namespace vialwright
