#pragma once

#include "widgets/Exceptions.h"

#include <QString>

namespace vialwright {

// Raises EConvertError "'<text>' is not a valid integer value".
[[noreturn]] void RaiseConvertError(const QString& text);

// The integer conversion of a typed text: raises EConvertError
// "'<text>' is not a valid integer value" for anything it refuses.
[[nodiscard]] qint32 StrToInt(const QString& text);

} // namespace vialwright
