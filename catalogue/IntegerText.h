#pragma once

#include "catalogue/Text.h"

#include <QByteArrayView>

#include <optional>

namespace vialwright {

// The strict integer conversion of typed texts: an optional '-' in first place, then one or
// more decimal digits (leading zeros allowed), within the signed 32-bit range. Anything else
// gives no value; the caller raises the conversion error.
[[nodiscard]] std::optional<qint32> TextToInteger(QByteArrayView text);

// The same conversion, for a text that only needs to say where a number lies: a whole number
// beyond the signed 32-bit range gives the nearer end of that range instead of no value.
[[nodiscard]] std::optional<qint32> TextToClampedInteger(QByteArrayView text);

// A typed text read as a number, as the window's fields and the report's --count take it.
struct TypedInteger
{
    enum class Kind
    {
        // TextToInteger's value.
        Value,
        // Only digits and minus signs (IsNumber), yet TextToInteger refuses it: the caller
        // raises the conversion error.
        Refused,
        // Anything else, which the caller takes back or refuses in its own words.
        NotANumber
    };
    Kind kind = Kind::NotANumber;
    qint32 value = 0;
};

// First whether the text has the form of a number, then its conversion.
[[nodiscard]] TypedInteger ReadTypedInteger(const Text& text);

// Plain decimal text of an integer: '-' before negatives, no leading zeros, no grouping.
[[nodiscard]] Text IntegerToText(qint32 value);

} // namespace vialwright
