#pragma once

#include "catalogue/Catalogue.h"

#include <QList>

namespace vialwright {

// A type draw takes one generator value, 0 to 2147483647, each equally likely over the
// generator's period; the odds count how many of these values end at each type.
inline constexpr quint64 DrawValues = quint64(1) << 31;

struct Odds
{
    qint32 totalWeight = 0;   // the wrapped sum of the weights, as the draw uses it
    QList<quint64> typeDraws; // per used type, in list order: the draw values that pick it
    quint64 noneDraws = 0;    // the draw values whose walk ends without a pick
};

// The exact odds of one type draw: what the type draw picks for each value, counted range by range
// rather than value by value. typeDraws and noneDraws add up to DrawValues.
[[nodiscard]] Odds ComputeOdds(const qint32* weights, int types);
[[nodiscard]] Odds ComputeOdds(const Catalogue& catalogue);

// The fraction of all draw values, exact: every count below 2^53 is a double.
[[nodiscard]] constexpr double Chance(quint64 draws)
{
    return double(draws) / double(DrawValues);
}

} // namespace vialwright
