#pragma once

#include "widgets/Exceptions.h"

#include <QString>

namespace vialwright {

// Raises EConvertError "'<text>' is not a valid integer value".
[[noreturn]] void RaiseConvertError(const QString& text);

} // namespace vialwright
