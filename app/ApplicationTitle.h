#pragma once

#include <QString>

namespace vialwright {

// The application title: the executable's file name without its folder, cut before its first
// ".", every letter after the first in lower case.
[[nodiscard]] QString ApplicationTitle(const QString& executablePath);
// The title of the running program, the caption of every box it shows.
[[nodiscard]] QString ApplicationTitle();

} // namespace vialwright
