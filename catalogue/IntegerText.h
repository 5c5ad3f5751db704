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

// Plain decimal text of an integer: '-' before negatives, no leading zeros, no grouping.
[[nodiscard]] Text IntegerToText(qint32 value);

} // namespace vialwright
