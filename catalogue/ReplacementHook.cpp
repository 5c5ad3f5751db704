/*
 * Stops or pauses the process around a file replacement when an environment variable asks for it.
 * The variable is parsed once into a Hook, and AtReplacement numbers the replacements and acts
 * when kind, number and moment fit. The count is a plain static without a lock, so calls are
 * expected from one thread, Before ahead of its After.
 */
#include "catalogue/ReplacementHook.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdlib>

namespace vialwright {

namespace {

struct Hook
{
    enum class Kind
    {
        None,
        KillBefore,
        KillAfter,
        Wait,
    };
    Kind kind = Kind::None;
    int at = 0;
    QString folder;
};

[[nodiscard]] Hook ReadHook()
{
    const QString value = qEnvironmentVariable("VIALWRIGHT_TEST_REPLACEMENT");
    // The first colon alone splits the value, so a wait folder such as C:/t keeps its own.
    const qsizetype colon = value.indexOf(u':');
    if (colon < 0)
        return {};
    const QString kind = value.left(colon);
    const QString rest = value.mid(colon + 1);
    if (kind == QLatin1String("wait"))
        return {Hook::Kind::Wait, 0, rest};
    // Text that is no number gives 0, which no count matches once the first Before has made it 1.
    const int at = rest.toInt();
    if (kind == QLatin1String("kill-before"))
        return {Hook::Kind::KillBefore, at, QString()};
    if (kind == QLatin1String("kill-after"))
        return {Hook::Kind::KillAfter, at, QString()};
    return {};
}

// A test's patience, not the program's: a test that never lets go fails instead of hanging.
constexpr int WaitMilliseconds = 30 * 1000;

void WaitForGo(const QString& folder, int number)
{
    const QDir dir(folder);
    QFile ready(dir.filePath(QStringLiteral("ready-%1").arg(number)));
    (void)ready.open(QIODevice::WriteOnly);
    ready.close();
    const QString go = dir.filePath(QStringLiteral("go-%1").arg(number));
    const QDeadlineTimer deadline(WaitMilliseconds);
    while (!QFile::exists(go) && !deadline.hasExpired())
        QThread::msleep(1);
}

} // namespace

void AtReplacement(ReplacementMoment moment)
{
    static const Hook hook = ReadHook();
    static int count = 0;
    if (hook.kind == Hook::Kind::None)
        return;
    // Counted at Before only, so that both moments of one replacement share a number: kill-after:2
    // ends at the second After.
    if (moment == ReplacementMoment::Before)
        ++count;
    switch (hook.kind) {
    case Hook::Kind::None:
        return;
    case Hook::Kind::Wait:
        if (moment == ReplacementMoment::Before)
            WaitForGo(hook.folder, count);
        return;
    case Hook::Kind::KillBefore:
    case Hook::Kind::KillAfter:
        if (count == hook.at &&
            (moment == ReplacementMoment::Before) == (hook.kind == Hook::Kind::KillBefore))
            std::_Exit(137);
        return;
    }
}

} // namespace vialwright
