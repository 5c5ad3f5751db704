#pragma once

#include "catalogue/ListFolder.h"

#include <QString>

namespace vialwright {

// The text of the one box that tells what the first load found wrong: one line per finding,
// naming its file (and line, where there is one) and the problem.
[[nodiscard]] QString LoadWarningText(const QList<LoadFinding>& findings);

} // namespace vialwright
