#include "generation/Odds.h"

#include "generation/Draws.h"

#include <algorithm>
#include <vector>

namespace vialwright {

namespace {

constexpr quint64 Circle = quint64(1) << 32; // the values of a wrapping 32-bit remainder
constexpr quint64 FirstNegative = quint64(1) << 31;

// Remainders b from lo up to hi (exclusive), in the original space of RandomBelow's result.
struct Span
{
    quint64 lo;
    quint64 hi;
};

// How many draw values give a remainder in [lo, hi): draw % m spreads DrawValues values over
// m remainders, the first DrawValues % m of them taking one value more.
class RemainderWeights
{
public:
    explicit RemainderWeights(quint64 m) : m_each(DrawValues / m), m_extra(DrawValues % m) {}

    [[nodiscard]] quint64 draws(Span span) const
    {
        const quint64 extra = span.lo < m_extra ? std::min(span.hi, m_extra) - span.lo : quint64(0);
        return (span.hi - span.lo) * m_each + extra;
    }

private:
    quint64 m_each;
    quint64 m_extra;
};

} // namespace

Odds ComputeOdds(const qint32* weights, int types)
{
    Odds odds;
    types = std::max(types, 0);
    odds.totalWeight = TotalWeight(weights, types);
    odds.typeDraws.fill(0, types);

    // RandomBelow(0) makes no draw and gives 0, which is every draw value landing on b = 0;
    // otherwise b = draw % abs(total).
    const quint64 m = odds.totalWeight == 0
                          ? 1
                          : (odds.totalWeight < 0 ? 0 - quint64(qint64(odds.totalWeight))
                                                  : quint64(odds.totalWeight));
    const RemainderWeights remainders(m);

    // The remainders still walking. At step i the walk holds b - (sum of the weights before i)
    // in 32-bit wrap-around, and goes on for the values from max(weight, 0) to 2^31 - 1: on the
    // circle of 2^32 values two arcs of at most 2^31 meet in one, so this stays a single range;
    // a list spares the code from relying on that.
    std::vector<Span> walking{{0, m}};
    std::vector<Span> next;
    quint32 passed = 0; // the sum of the weights walked past, wrapping
    quint64 picked = 0;
    for (int i = 0; i < types && !walking.empty(); ++i) {
        const quint64 weight = quint64(std::max(weights[i], 0));
        next.clear();
        for (const Span span : walking) {
            // The walk's value for span.lo, as an unsigned 32-bit pattern; along the span it
            // rises by one per remainder and may wrap once past 2^32.
            const quint64 start = quint32(quint32(span.lo) - passed);
            quint64 from = span.lo;
            for (quint64 u = start; from < span.hi; u = 0) {
                const quint64 end = std::min(Circle, u + (span.hi - from));
                // Values from 2^31 up are negative: the walk stops there without a pick.
                const quint64 nonNegativeEnd = std::min(end, FirstNegative);
                if (u < nonNegativeEnd) {
                    const quint64 pickEnd = std::min(nonNegativeEnd, std::max(u, weight));
                    if (u < pickEnd) {
                        const quint64 drawn = remainders.draws({from, from + (pickEnd - u)});
                        odds.typeDraws[i] += drawn;
                        picked += drawn;
                    }
                    if (pickEnd < nonNegativeEnd)
                        next.push_back({from + (pickEnd - u), from + (nonNegativeEnd - u)});
                }
                from += end - u;
            }
        }
        walking.swap(next);
        passed += quint32(weights[i]);
    }
    odds.noneDraws = DrawValues - picked;
    return odds;
}

Odds ComputeOdds(const Catalogue& catalogue)
{
    return ComputeOdds(catalogue.Weights.data(), UsedCount(catalogue, TypeList));
}

} // namespace vialwright
