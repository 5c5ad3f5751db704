#pragma once

#include <QtGlobal>

#include <cstring>

namespace vialwright {

// The end of the run of ASCII bytes from p on. Lists and reports are mostly ASCII and every
// byte of them passes through here, so it goes a few words at a time.
[[nodiscard]] inline const char* AsciiRunEnd(const char* p, const char* const end)
{
    constexpr quint64 HighBits = 0x8080808080808080ULL;
    constexpr qsizetype Stride = 4 * sizeof(quint64);
    while (end - p >= Stride) {
        quint64 words[4];
        std::memcpy(words, p, Stride);
        if (((words[0] | words[1] | words[2] | words[3]) & HighBits) != 0)
            break;
        p += Stride;
    }
    while (p != end && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    return p;
}

// What a byte beyond ASCII starts in strict UTF-8: the length of its sequence and the range its
// second byte must lie in, which rules out overlong forms, surrogates and code points past
// U+10FFFF. A length of 0: the byte starts no sequence.
struct Utf8Lead
{
    int length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
};

[[nodiscard]] constexpr Utf8Lead Utf8LeadOf(unsigned char byte)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2};
    if (byte == 0xE0)
        return {3, 0xA0, 0xBF};
    if (byte == 0xED)
        return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {3};
    if (byte == 0xF0)
        return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {4};
    if (byte == 0xF4)
        return {4, 0x80, 0x8F};
    return {};
}

} // namespace vialwright
