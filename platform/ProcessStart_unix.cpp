#include "platform/ProcessStart.h"

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace vialwright {

namespace {

std::array<bool, 3> g_closedAtStart{};

} // namespace

void PrepareProcess()
{
    std::signal(SIGXFSZ, SIG_IGN);
    // In order, so that each open takes the lowest free number: the one just found closed.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        g_closedAtStart[std::size_t(fd)] = true;
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

bool ClosedAtStart(StandardStream stream)
{
    return g_closedAtStart[std::size_t(stream)];
}

} // namespace vialwright
