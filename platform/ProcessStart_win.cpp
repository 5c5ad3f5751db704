#include "platform/ProcessStart.h"

#include <array>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace vialwright {

namespace {

std::array<bool, 3> g_closedAtStart{};

// The exit codes a shell gives a program ended by SIGINT and SIGHUP, so that scripts see the
// same on both systems.
constexpr UINT InterruptedExit = 128 + 2;
constexpr UINT HungUpExit = 128 + 1;

// Ends the process from the console's handler thread. TerminateProcess rather than ExitProcess:
// the latter runs the C runtime's exit code while the main thread may hold its locks.
BOOL WINAPI EndAtOnce(DWORD event)
{
    const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    ::TerminateProcess(::GetCurrentProcess(), interrupt ? InterruptedExit : HungUpExit);
    return TRUE;
}

} // namespace

void PrepareProcess()
{
    constexpr std::array<DWORD, 3> handles = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE,
                                              STD_ERROR_HANDLE};
    for (std::size_t i = 0; i < handles.size(); ++i) {
        const HANDLE handle = ::GetStdHandle(handles[i]);
        // A window program has no streams at all; that is its normal state, not a closed one.
        g_closedAtStart[i] = handle == INVALID_HANDLE_VALUE;
        // The C runtime would turn every line feed into CR LF on the way out.
        _setmode(int(i), _O_BINARY);
    }
    ::SetConsoleCtrlHandler(EndAtOnce, TRUE);
}

bool ClosedAtStart(StandardStream stream)
{
    return g_closedAtStart[std::size_t(stream)];
}

} // namespace vialwright
