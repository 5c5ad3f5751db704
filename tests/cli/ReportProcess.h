#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>

#include <sys/resource.h>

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

} // namespace reportprocess
