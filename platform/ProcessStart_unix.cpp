#include "platform/ProcessStart.h"

#include <csignal>

namespace vialwright {

void PrepareProcess()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace vialwright
