#include "platform/InterruptFlag.h"

#include <atomic>
#include <cstdlib>

#include <windows.h>

namespace vialwright {

namespace {

std::atomic<DWORD> g_event{0};
std::atomic<bool> g_raised{false};

BOOL WINAPI NoteEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        if (!g_raised.exchange(true))
            g_event = event;
        // Handled: the work undoes or finishes its steps and then ends the program itself.
        // The console closing waits for that only a few seconds.
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

InterruptFlag::InterruptFlag()
{
    g_raised = false;
    ::SetConsoleCtrlHandler(NoteEvent, TRUE);
}

InterruptFlag::~InterruptFlag()
{
    if (!m_restore)
        return;
    ::SetConsoleCtrlHandler(NoteEvent, FALSE);
}

bool InterruptFlag::raised() const
{
    return g_raised;
}

void InterruptFlag::endAsRequested()
{
    // What the console reports for a program that Ctrl+C ended.
    ::ExitProcess(g_event == CTRL_C_EVENT ? STATUS_CONTROL_C_EXIT : 128 + 15);
}

} // namespace vialwright
