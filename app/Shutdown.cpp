#include "app/Shutdown.h"

#include "app/Main.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QtGlobal>

#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#ifdef Q_OS_UNIX
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace vialwright {

#ifdef Q_OS_UNIX

namespace {

constexpr std::array<int, 3> WatchedSignals = {SIGTERM, SIGINT, SIGHUP};

// The write end of the socket pair. Set before any handler is installed and reset after the
// last one is removed, so the handler never sees it change.
volatile std::sig_atomic_t g_writeEnd = -1;
int g_readEnd = -1;
std::array<struct sigaction, WatchedSignals.size()> g_previous{};
std::array<bool, WatchedSignals.size()> g_installed{};

extern "C" void OnTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    // A full socket already holds a request, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = savedErrno;
}

bool MakeSocketPair()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return false;
    for (const int end : ends) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    return true;
}

void InstallHandlers()
{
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
        if (g_installed[i])
            ::sigaction(WatchedSignals[i], &g_previous[i], nullptr);
        g_installed[i] = false;
    }
    ::close(g_writeEnd);
    ::close(g_readEnd);
    g_writeEnd = -1;
    g_readEnd = -1;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (g_readEnd >= 0 || !MakeSocketPair())
        return;
    m_notifier = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    InstallHandlers();
}

TerminationSignals::~TerminationSignals()
{
    if (m_notifier)
        RemoveHandlers();
}

void TerminationSignals::drain()
{
    char bytes[64];
    while (::read(g_readEnd, bytes, sizeof bytes) > 0) {
    }
    emit terminationRequested();
}

#else

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}
TerminationSignals::~TerminationSignals() = default;
void TerminationSignals::drain() {}

#endif

ShutdownWatch::ShutdownWatch(TForm1& form, QObject* parent)
    : QObject(parent), m_form(form), m_signals(new TerminationSignals(this))
{
    connect(m_signals, &TerminationSignals::terminationRequested, this,
            &ShutdownWatch::endForSignal);
#if QT_CONFIG(sessionmanager)
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &ShutdownWatch::endSession);
#endif
}

ShutdownWatch::~ShutdownWatch() = default;

void ShutdownWatch::endSession([[maybe_unused]] QSessionManager& manager)
{
#if QT_CONFIG(sessionmanager)
    const bool interactionAllowed = manager.allowsInteraction();
    commitData(interactionAllowed);
    if (interactionAllowed)
        manager.release();
#endif
}

void ShutdownWatch::commitData(bool interactionAllowed)
{
    m_form.SaveForShutdown(interactionAllowed);
}

void ShutdownWatch::endForSignal()
{
    // The signal may come inside a long generation's event processing, which would go on to its
    // end after exit() unless it is told to stop.
    m_form.CancelGeneration();
    m_form.SaveForShutdown();
    // exit() rather than quit(): quit() would close the window, and the close would be one
    // more save to skip.
    QCoreApplication::exit(0);
}

} // namespace vialwright
