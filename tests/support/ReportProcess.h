#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

// vialwright-report run as a user runs it, for the tests of the command line.
namespace reportprocess {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// A run that did not end by itself within two minutes, or ended by a signal, gives exit code
// -1. fileSizeLimit, when set, caps the size of any file the program writes, as a full disk
// would.
inline Run RunReport(const QStringList& arguments, const QString& workingDirectory,
                     rlim_t fileSizeLimit = RLIM_INFINITY)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.setChildProcessModifier([fileSizeLimit] {
        if (fileSizeLimit == RLIM_INFINITY)
            return;
        // A write past the limit then fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(QStringLiteral(VIALWRIGHT_REPORT_EXECUTABLE), arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Which of the program's outputs a terminal takes.
enum class OnTerminal
{
    Output,
    Errors,
    NamedByOutputOption, // --output names the terminal's device
};

// The same run with one output on a terminal of its own; what the terminal receives, with the
// terminal's own carriage returns before line feeds taken out again.
inline Run RunOnTerminal(QStringList arguments, const QString& workingDirectory,
                         OnTerminal where = OnTerminal::Output)
{
    int terminal = -1;
    int program = -1;
    if (::openpty(&terminal, &program, nullptr, nullptr, nullptr) != 0)
        return {};
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    if (where == OnTerminal::NamedByOutputOption) {
        arguments += {"--output", QFile::decodeName(::ttyname(program))};
    } else {
        const int stream = where == OnTerminal::Output ? STDOUT_FILENO : STDERR_FILENO;
        process.setChildProcessModifier([program, stream] { ::dup2(program, stream); });
    }
    process.start(QStringLiteral(VIALWRIGHT_REPORT_EXECUTABLE), arguments);
    const bool finished =
        process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
    ::close(program);
    QByteArray shown;
    ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
    char buffer[4096];
    for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, got);
    ::close(terminal);
    if (!finished)
        return {};
    shown.replace("\r\n", "\n");
    if (where == OnTerminal::Errors)
        return {process.exitCode(), process.readAllStandardOutput(), shown};
    return {process.exitCode(), shown, process.readAllStandardError()};
}

} // namespace reportprocess
