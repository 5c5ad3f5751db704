#pragma once

#include "platform/Expected.h"
#include "platform/StandardStream.h"

namespace vialwright {

// What every program of ours does first, before Qt or any file:
// - past the file size limit (ulimit -f) a write then fails with a reason to tell, and a saved
//   file's temporary copy is removed, instead of a signal ending the program in the middle of it;
// - a standard stream that was closed at start is opened on the null device, so that the next
//   file opened, Qt's own included, cannot take its place and receive what was meant for it;
// - the standard streams carry bytes as they are, so that a report is the same on every system;
// - an interrupt from the console ends the program at once, whatever its threads are doing.
void PrepareProcess();

// Whether the stream was closed when the program started (before PrepareProcess() opened it on
// the null device).
[[nodiscard]] bool ClosedAtStart(StandardStream stream);

// Whether standard output can take what a program prints: one closed at start was opened on the
// null device, which would take it without a word.
inline Expected<void> StandardOutputUsable()
{
    if (ClosedAtStart(StandardStream::Output))
        return Unexpected{QStringLiteral("standard output is closed")};
    return {};
}

} // namespace vialwright
