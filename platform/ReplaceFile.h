#pragma once

#include <QString>

namespace vialwright {

// The result of putting a new file in another's place.
struct Replacement
{
    enum class Outcome
    {
        Swapped,     // the new file stands at the target; the one it replaced is at replacedAt
        Created,     // nothing stood at the target, and the new file stands there now
        Unsupported, // the file system cannot swap; nothing was changed
        Failed,      // nothing was changed; see error
    };
    Outcome outcome = Outcome::Failed;
    QString replacedAt;
    QString error; // the system's reason when Failed
};

// Puts the file at newPath in the place of target in one step, keeping the file it replaced
// (at newPath on Linux, which exchanges the two; at asidePath on Windows, which moves it there),
// so that the caller can look at what was really replaced, not at what stood there a moment
// before. Where nothing stands at target, the new file is put there only while that is still
// so: a file that appears in the meantime is swapped instead. Both paths must be in one folder.
// Swapping the two paths of a Swapped result again puts the replaced file back.
[[nodiscard]] Replacement SwapIn(const QString& newPath, const QString& target,
                                 const QString& asidePath);

// Renames from over to, replacing what stands there, where SwapIn is Unsupported. Returns the
// system's reason when it cannot.
[[nodiscard]] QString RenameOver(const QString& from, const QString& to);

} // namespace vialwright
