#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vialwright {

namespace {

constexpr std::array<int, 3> WatchedSignals = {SIGTERM, SIGINT, SIGHUP};

// The write end of the socket pair. Set before any handler is installed and reset after the
// last one is removed, so the handler never sees it change.
volatile std::sig_atomic_t g_writeEnd = -1;
volatile std::sig_atomic_t g_requested = 0;
int g_readEnd = -1;
std::array<struct sigaction, WatchedSignals.size()> g_previous{};
std::array<bool, WatchedSignals.size()> g_installed{};

extern "C" void OnTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    g_requested = 1;
    const char byte = static_cast<char>(signalNumber);
    // A full socket already holds a request, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = savedErrno;
}

// Both ends close on exec and never block: a handler blocked on a full socket would hang the
// program inside the signal.
[[nodiscard]] bool PrepareEnd(int end)
{
    const int flags = ::fcntl(end, F_GETFL);
    return ::fcntl(end, F_SETFD, FD_CLOEXEC) == 0 && flags != -1 &&
           ::fcntl(end, F_SETFL, flags | O_NONBLOCK) == 0;
}

[[nodiscard]] bool MakeSocketPair()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return false;
    if (!PrepareEnd(ends[0]) || !PrepareEnd(ends[1])) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    return true;
}

void InstallHandlers()
{
    g_requested = 0;
    for (std::size_t i = 0; i < WatchedSignals.size(); ++i) {
        struct sigaction previous = {};
        if (::sigaction(WatchedSignals[i], nullptr, &previous) != 0 ||
            previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        g_installed[i] = ::sigaction(WatchedSignals[i], &action, &g_previous[i]) == 0;
    }
}

void RemoveHandlers()
{
    for (std::size_t i = 0; i < WatchedSignals.size(); ++i) {
        if (!g_installed[i])
            continue;
        if (g_requested) {
            struct sigaction ignore = {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            ::sigaction(WatchedSignals[i], &ignore, nullptr);
        } else {
            ::sigaction(WatchedSignals[i], &g_previous[i], nullptr);
        }
        g_installed[i] = false;
    }
    ::close(g_writeEnd);
    ::close(g_readEnd);
    g_writeEnd = -1;
    g_readEnd = -1;
}

// Takes every note the handlers left, however many requests came before the loop got here.
void DrainNotes()
{
    char bytes[64];
    while (::read(g_readEnd, bytes, sizeof bytes) > 0) {
    }
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (g_readEnd >= 0 || !MakeSocketPair())
        return;
    m_active = true;
    const auto* notifier = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        DrainNotes();
        emit terminationRequested();
    });
    InstallHandlers();
}

TerminationSignals::~TerminationSignals()
{
    if (m_active)
        RemoveHandlers();
}

} // namespace vialwright
