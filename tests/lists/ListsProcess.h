#pragma once

#include "support/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <csignal>

#include <sys/resource.h>
#endif

// vialwright-lists and vialwright-report run as a user runs them, for the tests of the list
// converter.
namespace listsprocess {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Whether RunProgram can cap the size of the files a program writes on this system.
#ifdef Q_OS_UNIX
inline constexpr bool CanLimitFileSize = true;
#else
inline constexpr bool CanLimitFileSize = false;
#endif

// A run that did not end by itself within two minutes, or ended by a signal, gives exit code
// -1. fileSizeLimit, when above 0 (and CanLimitFileSize), caps the size of any file the program
// writes, as a full disk would. replacementHook, when set, is the program's
// VIALWRIGHT_TEST_REPLACEMENT, which stops it at a chosen replacement of a file.
inline Run RunProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory, qint64 fileSizeLimit = 0,
                      const QString& replacementHook = {})
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    if (!replacementHook.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VIALWRIGHT_TEST_REPLACEMENT"), replacementHook);
        process.setProcessEnvironment(environment);
    }
#ifdef Q_OS_UNIX
    process.setChildProcessModifier([fileSizeLimit] {
        if (fileSizeLimit <= 0)
            return;
        // A write past the limit then fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
#else
    Q_UNUSED(fileSizeLimit);
#endif
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

inline Run RunLists(const QStringList& arguments, const QString& workingDirectory,
                    qint64 fileSizeLimit = 0)
{
    return RunProgram(QStringLiteral(VIALWRIGHT_LISTS_EXECUTABLE), arguments, workingDirectory,
                      fileSizeLimit);
}

// vialwright-lists with the replacement hook set; an empty hook is a plain run.
inline Run RunListsHooked(const QString& hook, const QStringList& arguments,
                          const QString& workingDirectory)
{
    return RunProgram(QStringLiteral(VIALWRIGHT_LISTS_EXECUTABLE), arguments, workingDirectory, 0,
                      hook);
}

inline Run RunReport(const QStringList& arguments, const QString& workingDirectory)
{
    return RunProgram(QStringLiteral(VIALWRIGHT_REPORT_EXECUTABLE), arguments, workingDirectory);
}

// The text files of a list folder, in the order of the lists.
inline const QStringList TextFiles = {"Colors.txt", "Odors.txt", "Appearances.txt",
                                      "Translucencies.txt", "Types.txt"};

// What a folder holds: every name, hidden ones too, with the bytes of each file.
using FolderState = QMap<QString, QByteArray>;

inline FolderState StateOf(const QString& folder)
{
    FolderState state;
    const QDir dir(folder);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        state.insert(entry.fileName(),
                     entry.isFile() ? testfiles::ReadAll(entry.filePath()) : "(folder)");
    return state;
}

// Puts the files of a state into folder, which exists.
[[nodiscard]] inline bool WriteState(const QString& folder, const FolderState& state)
{
    for (auto it = state.cbegin(); it != state.cend(); ++it) {
        if (!testfiles::WriteAll(folder + '/' + it.key(), it.value()))
            return false;
    }
    return true;
}

} // namespace listsprocess
