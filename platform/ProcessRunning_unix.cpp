/*
 * Asks whether the id exists, then compares the name the system keeps for it.
 */
#include "platform/ProcessRunning.h"

#include <QFile>

#include <cerrno>
#include <csignal>

#include <sys/types.h>
#include <unistd.h>

namespace vialwright {

namespace {

// The system keeps this many bytes of a program's name.
constexpr qsizetype CommandNameBytes = 15;

} // namespace

bool ProcessRunning(qint64 pid, const QString& program)
{
    // To kill, zero and negative ids mean process groups; the cast there and back refuses ids too
    // large for pid_t.
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    // Signal 0 only tests for existence, and a failure for lack of permission still proves the
    // process is there.
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return true;
    const QByteArray name = comm.readAll().trimmed();
    if (name.isEmpty())
        return true;
    return name == QFile::encodeName(program).left(CommandNameBytes);
}

} // namespace vialwright
