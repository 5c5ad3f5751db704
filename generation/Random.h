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
// Inline because the report composer takes up to five of these per line.
[[nodiscard]] inline qint32 NextRandom(RandomState& state)
{
    constexpr quint64 Multiplier = 0x0000015A00004E35ULL;
    quint64 s = (quint64(state.high) << 32) | state.low;
    s = s * Multiplier + 1; // unsigned: wraps modulo 2^64 by definition
    state.low = quint32(s);
    state.high = quint32(s >> 32);
    return qint32(state.high & 0x7FFFFFFFu);
}

// 0 without a draw when n is 0, else a draw modulo n (0 to abs(n) - 1).
// The draw is never negative, so even n = -2147483648 cannot overflow the division.
[[nodiscard]] inline qint32 RandomBelow(RandomState& state, qint32 n)
{
    if (n == 0)
        return 0;
    return NextRandom(state) % n;
}

// Seconds since 1970-01-01 UTC, truncated to 32 bits: the seed a new window takes.
[[nodiscard]] quint32 ClockSeed();

} // namespace vialwright
