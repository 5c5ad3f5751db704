#pragma once

#include "platform/Expected.h"

#include <QString>

namespace vialwright {

// What putting a new file in another's place did; where it failed, nothing was changed and
// the system's reason is the error.
struct Replacement
{
    enum class Outcome
    {
        Swapped,     // the new file stands at the target; the one it replaced is at replacedAt
        Created,     // nothing stood at the target, and the new file stands there now
        Unsupported, // the file system cannot swap; nothing was changed
    };
    Outcome outcome = Outcome::Unsupported;
    QString replacedAt;
};

// Puts the file at newPath in the place of target in one step, keeping the file it replaced
// (at newPath on Linux, which exchanges the two; at asidePath on Windows, which moves it there),
// so that the caller can look at what was really replaced, not at what stood there a moment
// before. Where nothing stands at target, the new file is put there only while that is still
// so: a file that appears in the meantime is swapped instead. Both paths must be in one folder.
// Swapping the two paths of a Swapped result again puts the replaced file back.
Expected<Replacement> SwapIn(const QString& newPath, const QString& target,
                             const QString& asidePath);

// Renames from over to, replacing what stands there, where SwapIn is Unsupported; the system's
// reason when it cannot.
Expected<void> RenameOver(const QString& from, const QString& to);

} // namespace vialwright
