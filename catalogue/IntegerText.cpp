#include "catalogue/IntegerText.h"

#include "catalogue/TokenCodec.h"

#include <algorithm>
#include <limits>

namespace vialwright {

std::optional<qint32> TextToInteger(QByteArrayView text)
{
    qsizetype pos = 0;
    const bool negative = !text.isEmpty() && text.front() == '-';
    if (negative)
        ++pos;
    if (pos == text.size())
        return std::nullopt;
    constexpr qint64 Limit = qint64(1) << 31;
    qint64 magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text.at(pos);
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Tested after each digit, so at most 2^31 goes into the next multiplication and a text of
        // any length cannot overflow the 64 bits.
        if (magnitude > Limit)
            return std::nullopt;
    }
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
    if (magnitude > (negative ? Limit : Limit - 1))
        return std::nullopt;
    return static_cast<qint32>(negative ? -magnitude : magnitude);
}

std::optional<qint32> TextToClampedInteger(QByteArrayView text)
{
    if (const auto value = TextToInteger(text))
        return value;
    // Refused for its size alone when it has the form of a number.
    const bool negative = text.startsWith('-');
    const QByteArrayView digits = negative ? text.sliced(1) : text;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // "-" and "12a" still give no value, while "-3000000000" goes on to give -2147483648.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isDigit))
        return std::nullopt;
    return negative ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max();
}

TypedInteger ReadTypedInteger(const Text& text)
{
    if (!IsNumber(text))
        return {};
    if (const std::optional<qint32> value = TextToInteger(text))
        return {TypedInteger::Kind::Value, *value};
    return {TypedInteger::Kind::Refused, 0};
}

Text IntegerToText(qint32 value)
{
    return Text::number(value);
}

} // namespace vialwright
