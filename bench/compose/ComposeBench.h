#pragma once

// What the composing benchmarks share: the built-in lists, vialwright-report run in a process of
// its own as a user runs it, the peak memory of this process, and the median of runs.

#include "catalogue/ListFolder.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace composebench {

inline const vialwright::Catalogue& BuiltInCatalogue()
{
    static const vialwright::Catalogue catalogue = [] {
        vialwright::Catalogue loaded;
        const QTemporaryDir empty; // no list files: every list comes from the built-in ones
        (void)vialwright::ListFolder(empty.path()).LoadCatalogue(loaded);
        return loaded;
    }();
    return catalogue;
}

[[nodiscard]] inline double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

[[nodiscard]] inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Linux keeps the process's peak resident memory; writing 5 to clear_refs starts it afresh, so
// that each benchmark measures its own peak.
inline void ResetPeakMemory()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

struct ProgramRun
{
    double seconds = -1; // negative when it could not be run or failed
    double peakMegabytes = 0;
};

// vialwright-report with these arguments, its standard output to /dev/null: the time from its
// start to its exit and the peak of its resident memory.
[[nodiscard]] inline ProgramRun RunProgram(const QByteArrayList& arguments)
{
    // The child starts in this process's memory and keeps its peak through exec, so that peak
    // must be no more than what this process holds now.
    ResetPeakMemory();
    std::vector<char*> argv{const_cast<char*>("vialwright-report")};
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned =
        posix_spawn(&child, VIALWRIGHT_REPORT_EXECUTABLE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {};
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {Seconds(std::chrono::steady_clock::now() - start), double(usage.ru_maxrss) / 1024};
}

[[nodiscard]] inline double PeakMegabytes()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

} // namespace composebench
