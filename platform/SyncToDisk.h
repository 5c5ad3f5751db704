#pragma once

#include "platform/Expected.h"

#include <QFileDevice>
#include <QString>

namespace vialwright {

// Makes sure what was written to the open file is on the disk, not only in the system's cache,
// before the system may go down; the system's reason when it cannot.
Expected<void> SyncToDisk(QFileDevice& file);

} // namespace vialwright
