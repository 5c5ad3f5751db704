#include "lists/Utf8Lines.h"

namespace vialwright {

namespace {

[[nodiscard]] bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence a lead byte starts, with the range its second byte must lie in
// (which rules out overlong forms, surrogates and code points past U+10FFFF); 0 when the byte
// starts none.
struct Lead
{
    int length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
};

[[nodiscard]] Lead LeadOf(unsigned char byte)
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

} // namespace

Utf8Line DecodeUtf8Line(QByteArrayView bytes)
{
    Utf8Line line;
    line.chars.reserve(size_t(bytes.size()));
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    for (qsizetype i = 0; i < bytes.size();) {
        const unsigned char first = at(i);
        if (first < 0x80) {
            line.chars.push_back(first);
            ++i;
            continue;
        }
        const Lead lead = LeadOf(first);
        bool valid = lead.length > 0 && i + lead.length <= bytes.size() &&
                     at(i + 1) >= lead.secondLow && at(i + 1) <= lead.secondHigh;
        for (int k = 2; valid && k < lead.length; ++k)
            valid = IsContinuation(at(i + k));
        if (!valid) {
            line.badAt = qsizetype(line.chars.size());
            line.badByte = first;
            return line;
        }
        char32_t code = first & (0x7F >> lead.length);
        for (int k = 1; k < lead.length; ++k)
            code = (code << 6) | (at(i + k) & 0x3F);
        line.chars.push_back(code);
        i += lead.length;
    }
    return line;
}

} // namespace vialwright
