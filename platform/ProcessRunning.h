#pragma once

#include <QString>

namespace vialwright {

// Whether the process with this id is still running the program of this name (its file name
// without folder or ".exe"). A process that is gone, or whose id now belongs to another
// program, is not; one that cannot be looked at closely enough counts as running, so that
// nothing of a live process is ever taken for a leftover.
[[nodiscard]] bool ProcessRunning(qint64 pid, const QString& program);

} // namespace vialwright
