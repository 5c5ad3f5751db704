#pragma once

#include "catalogue/Text.h"
#include "catalogue/TextStreams.h"

#include <optional>

namespace vialwright {

// Writes one text as one token and its separator: tab when another field follows on the same
// line, line feed when the text ends its line.
void WriteToken(Text text, TextOutStream& stream, bool lastField);

// Reads the next token into destination (replaced in every case). Whether a token was found
// is told by the stream's eof() and fail().
void ReadToken(Text& destination, TextInStream& stream);

// True for a non-empty text made only of digits and minus signs. A true result may still be
// refused by TextToInteger.
[[nodiscard]] bool IsNumber(const Text& text);

// The strict integer conversion of typed texts: an optional '-' in first place, then one or
// more decimal digits (leading zeros allowed), within the signed 32-bit range. Anything else
// gives no value; the caller raises the conversion error.
[[nodiscard]] std::optional<qint32> TextToInteger(QByteArrayView text);

// The same conversion, for a text that only needs to say where a number lies: a whole number
// beyond the signed 32-bit range gives the nearer end of that range instead of no value.
[[nodiscard]] std::optional<qint32> TextToClampedInteger(QByteArrayView text);

// Plain decimal text of an integer: '-' before negatives, no leading zeros, no grouping.
[[nodiscard]] Text IntegerToText(qint32 value);

} // namespace vialwright
