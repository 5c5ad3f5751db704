#pragma once

#include <QFileDevice>
#include <QString>

namespace vialwright {

// Makes sure what was written to the open file is on the disk, not only in the system's cache,
// before the system may go down. Returns the system's reason when it cannot.
[[nodiscard]] QString SyncToDisk(QFileDevice& file);

} // namespace vialwright
