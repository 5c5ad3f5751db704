#pragma once

#include <QObject>

namespace vialwright {

// Turns a request to end the program from outside into a Qt signal on the user-interface
// thread: SIGTERM, SIGINT and SIGHUP on Linux; Ctrl+C, Ctrl+Break and the closing of the
// console on Windows. The system's handler only passes a note to the event loop, which is all
// such a handler may safely do. A signal that was ignored when the program started (nohup)
// stays ignored. One instance at a time; the old handlers come back when it goes, unless a
// request has come: from then on the program is ending through its save, and a later request
// must neither end it with another status nor cut the save short.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // False where the requests cannot be watched.
    [[nodiscard]] bool active() const { return m_active; }

signals:
    void terminationRequested();

private:
    bool m_active = false;
};

} // namespace vialwright
