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
    // The epoch count is independent of the time zone; keeping its low 32 bits is the
    // documented truncation (well defined for unsigned targets).
    return quint32(QDateTime::currentSecsSinceEpoch());
}

} // namespace vialwright
