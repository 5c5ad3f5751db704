#pragma once

#include <QString>

namespace vialwright {

// The temporary files of a save are named "<file>.~<program>-<process id>-<number>-<role>~"
// (e.g. "Types.pot.~vialwright-4711-1-new~"): a name no user would choose, which tells which
// process made it, so that a leftover of a process that is gone can be removed at once and a
// file of any other name is never touched.
[[nodiscard]] QString TemporaryPath(const QString& target, const QString& role);

// Removes the leftovers of saves of target whose process is gone: whole files, never links,
// and only names of the pattern above. None is removed while an import's journal is in the
// folder: its files are what that import needs to be finished.
void RemoveLeftovers(const QString& target);

// The name the temporary files give to this program.
[[nodiscard]] QString SavingProgramName();

} // namespace vialwright
