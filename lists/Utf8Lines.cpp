/*
 * Turns the bytes of one line into code points, stopping at the first sequence that is not strict
 * UTF-8. Utf8LeadOf gives the length of a sequence and the range allowed for its second byte; the
 * bytes after that need only be continuations.
 */
#include "lists/Utf8Lines.h"

#include "catalogue/Utf8Bytes.h"

namespace vialwright {

namespace {

[[nodiscard]] bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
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
        const Utf8Lead lead = Utf8LeadOf(first);
        // The length is tested against the end of the line before at(i + 1) is read, so a cut-off
        // sequence is refused without reading past the bytes.
        bool valid = lead.length > 0 && i + lead.length <= bytes.size() &&
                     at(i + 1) >= lead.secondLow && at(i + 1) <= lead.secondHigh;
        for (int k = 2; valid && k < lead.length; ++k)
            valid = IsContinuation(at(i + k));
        if (!valid) {
            line.badAt = qsizetype(line.chars.size());
            // The lead byte is reported even when a later byte of the sequence is the wrong one.
            line.badByte = first;
            return line;
        }
        // The mask keeps the lead's payload bits: for E2 82 AC the length 3 gives 0x0F, and the
        // code grows from 0x2 over 0x82 to 0x20AC.
        char32_t code = first & (0x7F >> lead.length);
        for (int k = 1; k < lead.length; ++k)
            code = (code << 6) | (at(i + k) & 0x3F);
        line.chars.push_back(code);
        i += lead.length;
    }
    return line;
}

} // namespace vialwright
