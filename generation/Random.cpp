#include "Random.h"

namespace vialwright {

void SeedRandom(RandomState& state, quint32 seed) { state = {seed, 0}; }
qint32 NextRandom(RandomState&) { return 0; }
qint32 RandomBelow(RandomState&, qint32) { return 0; }
quint32 ClockSeed() { return 0; }

} // namespace vialwright
