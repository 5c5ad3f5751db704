#pragma once

#include <QString>

namespace vialwright {

// Why a folder named on the command line cannot be used: it does not exist, lies below a
// folder the user may not search (the system's reason tells the two apart), or is no folder.
// Empty when it can be read from.
[[nodiscard]] QString FolderProblem(const QString& folder, bool mayBeMissing = false);

} // namespace vialwright
