/*
 * Notes the first watched signal in a global that raised reads between steps of the work. The
 * constructor saves the old handlers and the destructor puts them back unless holdUntilExit was
 * called. This state belongs to the process, so a second live instance would overwrite the saved
 * handlers with NoteSignal.
 */
#include "platform/InterruptFlag.h"

#include <array>
#include <csignal>
#include <cstdlib>

#include <unistd.h>

namespace vialwright {

namespace {

constexpr std::array<int, 3> Watched = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t g_signal = 0;
std::array<struct sigaction, Watched.size()> g_old{};

extern "C" void NoteSignal(int number)
{
    if (g_signal == 0)
        g_signal = number;
}

} // namespace

InterruptFlag::InterruptFlag()
{
    g_signal = 0;
    for (std::size_t i = 0; i < Watched.size(); ++i) {
        ::sigaction(Watched[i], nullptr, &g_old[i]);
        if (g_old[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = NoteSignal;
        sigemptyset(&action.sa_mask);
        // Lets system calls that can be restarted carry on after the signal, instead of failing
        // with EINTR in the middle of the work.
        action.sa_flags = SA_RESTART;
        ::sigaction(Watched[i], &action, nullptr);
    }
}

InterruptFlag::~InterruptFlag()
{
    if (!m_restore)
        return;
    for (std::size_t i = 0; i < Watched.size(); ++i)
        ::sigaction(Watched[i], &g_old[i], nullptr);
}

bool InterruptFlag::raised() const
{
    return g_signal != 0;
}

void InterruptFlag::endAsRequested()
{
    const int number = g_signal == 0 ? SIGTERM : int(g_signal);
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
    // A blocked signal would only stay pending after raise, so it is unblocked once the default
    // action is back.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, number);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(number);
    std::_Exit(128 + number);
}

} // namespace vialwright
