#pragma once

#include <QObject>

class QSessionManager;
class QSocketNotifier;

namespace vialwright {

class TForm1;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the user-interface thread. The handler
// only writes a byte into a socket pair, which is all a signal handler may safely do; the
// event loop reads it. A signal that was ignored when the program started (nohup) stays
// ignored. One instance at a time; the old handlers come back when it goes.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // False where the system has no such signals or the socket pair could not be made.
    [[nodiscard]] bool active() const { return m_notifier != nullptr; }

signals:
    void terminationRequested();

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
};

// Saves the types when the desktop session commits its data, and ends the program as a close
// of the window would when a termination signal arrives: a generation in progress stops as
// Cancel stops it, the types are saved, then the event loop ends. The session's own end comes
// to the window as a close.
class ShutdownWatch : public QObject
{
    Q_OBJECT

public:
    explicit ShutdownWatch(TForm1& form, QObject* parent = nullptr);
    ~ShutdownWatch() override;

    // What the session's request to commit its data does: the types are saved, and the program
    // goes on, for another program may still cancel the logout; the session manager ends it
    // later. Public because only Qt can make a QSessionManager, so tests make the request here.
    void commitData(bool interactionAllowed);

private:
    void endSession(QSessionManager& manager);
    void endForSignal();

    TForm1& m_form;
    TerminationSignals* m_signals = nullptr;
};

} // namespace vialwright
