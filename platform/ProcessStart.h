#pragma once

namespace vialwright {

// What every program of ours does first, before Qt or any file: past the file size limit
// (ulimit -f) a write then fails with a reason to tell, and a saved file's temporary copy is
// removed, instead of a signal ending the program in the middle of it.
void PrepareProcess();

} // namespace vialwright
