/*
 * Builds the names of a save's temporary files and deletes those left by ended processes; both
 * sides share one grammar, so that cleanup can split program and process number out of a name and
 * ask whether that process still runs.
 */
#include "catalogue/SaveNames.h"

#include "catalogue/ImportJournal.h"
#include "platform/FileIdentity.h"
#include "platform/ProcessRunning.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vialwright {

namespace {

// Atomic, so that calls from several threads get different numbers; the first is 1.
QAtomicInt g_serial;

// After the file's own name: ".~", the program, the process, a number, the role, "~".
const QRegularExpression& LeftoverSuffix()
{
    // A hyphenated part of the program must start with a letter, so ".~my-tool-4711-1-new~" splits
    // into my-tool and 4711.
    static const QRegularExpression suffix(
        QStringLiteral("^\\.~([A-Za-z0-9_]+(?:-[A-Za-z][A-Za-z0-9_]*)*)-([0-9]{1,10})-"
                       "([0-9]{1,10})-([a-z]+)~$"));
    return suffix;
}

[[nodiscard]] bool IsProgramName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9_]+(?:-[A-Za-z][A-Za-z0-9_]*)*$"));
    return pattern.match(name).hasMatch();
}

} // namespace

QString SavingProgramName()
{
    const QString name =
        QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    // "tool-2" falls back too: with it in a name, LeftoverSuffix() would not match and the
    // leftover would stay.
    return IsProgramName(name) ? name : QStringLiteral("vialwright");
}

QString TemporaryPath(const QString& target, const QString& role)
{
    return QStringLiteral("%1.~%2-%3-%4-%5~")
        .arg(target, SavingProgramName())
        .arg(QCoreApplication::applicationPid())
        .arg(g_serial.fetchAndAddRelaxed(1) + 1)
        .arg(role);
}

void RemoveLeftovers(const QString& target)
{
    const QFileInfo info(target);
    const QDir folder = info.dir();
    // The journal's own leftovers may go even while it stands.
    if (info.fileName() != QLatin1String(ImportJournalName) &&
        folder.exists(QLatin1String(ImportJournalName)))
        return;
    const QString prefix = info.fileName();
    const QStringList names =
        folder.entryList({prefix + QStringLiteral(".~*~")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        // The filter takes * or ? in the file name as wildcards, so the prefix is compared
        // literally before it is cut off.
        if (!name.startsWith(prefix, FileNameCase()))
            continue;
        const QRegularExpressionMatch match =
            LeftoverSuffix().match(QStringView(name).sliced(prefix.size()));
        if (!match.hasMatch())
            continue;
        const QFileInfo entry(folder.filePath(name));
        // isFile() follows links, so links need their own test.
        if (entry.isSymLink() || !entry.isFile())
            continue;
        if (ProcessRunning(match.captured(2).toLongLong(), match.captured(1)))
            continue;
        // One that cannot be removed does no harm where it is; the save goes on.
        (void)QFile::remove(entry.filePath());
    }
}

} // namespace vialwright
