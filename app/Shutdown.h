#pragma once

#include "platform/TerminationSignals.h"

#include <QObject>

class QSessionManager;

namespace vialwright {

class MainWindow;

// Saves the types when the desktop session commits its data, and ends the program as a close
// of the window would when a termination signal arrives: a generation in progress stops as
// Cancel stops it, the types are saved, then the event loop ends. The session's own end comes
// to the window as a close.
class ShutdownWatch : public QObject
{
    Q_OBJECT

public:
    explicit ShutdownWatch(MainWindow& window, QObject* parent = nullptr);
    ~ShutdownWatch() override;

    // What the session's request to commit its data does: the types are saved, and the program
    // goes on, for another program may still cancel the logout; the session manager ends it
    // later. Public because only Qt can make a QSessionManager, so tests make the request here.
    void commitData(bool interactionAllowed);

private:
    void endSession(QSessionManager& manager);
    void endForSignal();

    MainWindow& m_window;
    TerminationSignals* m_signals = nullptr;
};

} // namespace vialwright
