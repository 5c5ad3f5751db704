#pragma once

#include <QtGlobal>

namespace vialwright {

// The one random source of the program: a 64-bit linear congruential generator kept as two
// 32-bit words, so that a given seed gives the same report on every machine.
struct RandomState
{
    quint32 low = 0;
    quint32 high = 0;
};

void SeedRandom(RandomState& state, quint32 seed);
// One step of the generator: bits 32 to 62 of the new state, 0 to 2147483647.
[[nodiscard]] qint32 NextRandom(RandomState& state);
// 0 without a draw when n is 0, else a draw modulo n (0 to abs(n) - 1).
[[nodiscard]] qint32 RandomBelow(RandomState& state, qint32 n);

// Seconds since 1970-01-01 UTC, truncated to 32 bits: the seed a new window takes.
[[nodiscard]] quint32 ClockSeed();

} // namespace vialwright
