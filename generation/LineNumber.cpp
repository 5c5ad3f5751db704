/*
 * Writes integers as decimal text from the last digit back to the first, two digits per division,
 * so the length need not be known beforehand; the width comes from writing into a scratch buffer
 * and measuring.
 */
#include "generation/LineNumber.h"

#include <cstddef>

namespace vialwright {

namespace {

constexpr char DigitPairs[] = "00010203040506070809"
                              "10111213141516171819"
                              "20212223242526272829"
                              "30313233343536373839"
                              "40414243444546474849"
                              "50515253545556575859"
                              "60616263646566676869"
                              "70717273747576777879"
                              "80818283848586878889"
                              "90919293949596979899";

} // namespace

char* PutDecimalBackwards(char* end, qint64 value)
{
    // Negating in unsigned also covers the lowest qint64, whose magnitude has no signed form.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    char* p = end;
    while (magnitude >= 100) {
        // For 1234 the remainder 34 gives offset 68, and 12 is left for the code after the loop.
        const auto pair = std::size_t(magnitude % 100) * 2;
        magnitude /= 100;
        *--p = DigitPairs[pair + 1];
        *--p = DigitPairs[pair];
    }
    // A single remaining digit, 0 included, gets no leading zero.
    if (magnitude >= 10) {
        const auto pair = std::size_t(magnitude) * 2;
        *--p = DigitPairs[pair + 1];
        *--p = DigitPairs[pair];
    } else {
        *--p = char('0' + magnitude);
    }
    if (value < 0)
        *--p = '-';
    return p;
}

qsizetype DecimalWidth(qint64 value)
{
    char digits[DecimalRoom];
    return std::end(digits) - PutDecimalBackwards(std::end(digits), value);
}

} // namespace vialwright
