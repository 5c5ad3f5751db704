#pragma once

#include <QString>

namespace vialwright {

// The exit statuses of our command-line programs, as shells and scripts read them.
namespace ExitStatus {
inline constexpr int Success = 0;
inline constexpr int Failed = 1;
inline constexpr int BadArguments = 2;
} // namespace ExitStatus

// What a command-line program tells its user on standard error, each line led by the
// program's name. Messages quote entries of the list files, which may hold escape sequences:
// on a terminal they go through the same filter as the report.
class ProgramMessages
{
public:
    explicit ProgramMessages(const char* program) : m_program(program) {}

    [[nodiscard]] const char* program() const { return m_program; }

    void complain(const QString& message) const;
    // Complains and gives the status of a run that failed.
    [[nodiscard]] int failed(const QString& message) const;
    // Complains and gives the status of a run refused for its arguments.
    [[nodiscard]] int badArguments(const QString& message) const;

    // Says so when standard output cannot take the output (see StandardOutputUsable()),
    // naming what could not be written, and gives true.
    [[nodiscard]] bool standardOutputClosed(const QString& what) const;

private:
    const char* m_program;
};

// A path as the system names it in messages: with backslashes on Windows.
[[nodiscard]] QString ShownPath(const QString& path);

// "path", "path:line" or "path:line:column" (the path as ShownPath() gives it), as compilers and
// editors name a place in a file; a line or column of 0 is left out.
[[nodiscard]] QString Where(const QString& path, int line, int column = 0);

} // namespace vialwright
