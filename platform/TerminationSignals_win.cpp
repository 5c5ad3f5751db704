#include "platform/TerminationSignals.h"

#include <QMetaObject>

#include <mutex>

#include <windows.h>

namespace vialwright {

namespace {

std::mutex g_lock;
TerminationSignals* g_instance = nullptr; // under g_lock
bool g_requested = false;                 // under g_lock

BOOL WINAPI OnConsoleEvent(DWORD event)
{
    {
        const std::lock_guard guard(g_lock);
        g_requested = true;
        if (g_instance) {
            // Posting is safe from any thread; the event goes with the object should it go.
            QMetaObject::invokeMethod(
                g_instance, [target = g_instance] { emit target->terminationRequested(); },
                Qt::QueuedConnection);
        }
    }
    // For the closing console, a logoff or a shutdown the system ends the process as soon as
    // this returns: wait here for the save, which ends the process in its own time.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        ::Sleep(INFINITE);
    return TRUE;
}

// Once a request has come, later ones are swallowed while the program ends through its save.
BOOL WINAPI SwallowConsoleEvent(DWORD)
{
    return TRUE;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    const std::lock_guard guard(g_lock);
    if (g_instance || !::SetConsoleCtrlHandler(OnConsoleEvent, TRUE))
        return;
    g_instance = this;
    g_requested = false;
    m_active = true;
}

TerminationSignals::~TerminationSignals()
{
    if (!m_active)
        return;
    ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    const std::lock_guard guard(g_lock);
    g_instance = nullptr;
    if (g_requested)
        ::SetConsoleCtrlHandler(SwallowConsoleEvent, TRUE);
}

} // namespace vialwright
