#pragma once

#include "catalogue/Recovery.h"

#include <QString>

namespace vialwright {

// What the window tells after "Close without saving": where the types are kept, or why no
// copy could be kept.
[[nodiscard]] QString UnsavedTypesBoxText(const RecoveryResult& kept);

// What the window tells when the "Types.pot" it replaced had been changed by another program,
// and that version was kept at copyPath: in a box, and as a line on standard error.
[[nodiscard]] QString ChangedTypesBoxText(const QString& copyPath);
[[nodiscard]] QString ChangedTypesMessage(const QString& copyPath);

} // namespace vialwright
