#include "platform/ProcessStart.h"

namespace vialwright {

// Windows has no file size signal: a write past a quota simply fails.
void PrepareProcess() {}

} // namespace vialwright
