#include "generation/Random.h"

#include <QDateTime>

namespace vialwright {

void SeedRandom(RandomState& state, quint32 seed)
{
    state.low = seed * 22695477u + 1u;
    state.high = 0;
}

quint32 ClockSeed()
{
    // The epoch count is independent of the time zone. The seed is its low 32 bits, the count
    // modulo 2^32: after 2106 the seeds start again from 0 (well defined for unsigned targets).
    return quint32(QDateTime::currentSecsSinceEpoch());
}

} // namespace vialwright
