#include "app/Shutdown.h"

#include "app/MainWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

namespace vialwright {

ShutdownWatch::ShutdownWatch(MainWindow& window, QObject* parent)
    : QObject(parent), m_window(window), m_signals(new TerminationSignals(this))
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
    m_window.saveForShutdown(interactionAllowed);
}

void ShutdownWatch::endForSignal()
{
    // The signal may come inside a long generation's event processing, which would go on to its
    // end after exit() unless it is told to stop.
    m_window.cancelGeneration();
    m_window.saveForShutdown();
    // exit() rather than quit(): quit() would close the window, and the close would be one
    // more save to skip.
    QCoreApplication::exit(0);
}

} // namespace vialwright
