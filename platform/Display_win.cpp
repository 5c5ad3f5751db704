#include "platform/Display.h"

namespace vialwright {

// Every Windows session has its desktop.
bool DisplayMayOpen(int, const char* const*)
{
    return true;
}

} // namespace vialwright
