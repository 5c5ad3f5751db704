#pragma once

#include "platform/Expected.h"

#include <QString>

namespace vialwright {

// Whether a folder named on the command line can be read from; why not when it does not exist,
// lies below a folder the user may not search (the system's reason tells the two apart), or is
// no folder.
Expected<void> FolderUsable(const QString& folder, bool mayBeMissing = false);

} // namespace vialwright
