#pragma once

namespace vialwright {

// Notes a request to end the program (SIGTERM, SIGINT and SIGHUP on Linux; Ctrl+C, Ctrl+Break
// and the closing of the console on Windows) for work that looks between its steps and must
// finish or undo them before it ends. A request that was ignored when the program started
// (nohup) stays ignored. One instance at a time; the old handlers come back when it goes.
class InterruptFlag
{
public:
    InterruptFlag();
    ~InterruptFlag();
    InterruptFlag(const InterruptFlag&) = delete;
    InterruptFlag& operator=(const InterruptFlag&) = delete;

    [[nodiscard]] bool raised() const;
    // The work is done: a request from now on is noted and passed over, also after this goes,
    // so that a program ending with its work complete does not end as if it had been cut short.
    void holdUntilExit() { m_restore = false; }
    // Ends the program as the request would have ended it, had nobody been watching, so that
    // a shell reports it as it always does (130 after SIGINT, 143 after SIGTERM).
    [[noreturn]] void endAsRequested();

private:
    bool m_restore = true;
};

} // namespace vialwright
