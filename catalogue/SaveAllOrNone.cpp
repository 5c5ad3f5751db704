#include "catalogue/SaveAllOrNone.h"

#include "catalogue/AtomicSave.h"
#include "catalogue/Catalogue.h"
#include "catalogue/WholeFile.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace vialwright {

namespace {

// A file as it stood before the first save, to put back should a later one fail.
struct Snapshot
{
    QString path;
    std::optional<QByteArray> bytes; // none: nothing stood there
};

Expected<void> Usable(const QString& path)
{
    const FileCheck check = CheckFile(path);
    const QString name = QFileInfo(path).fileName();
    if (check.isMissing() || (check.isRegular() && check.size <= ListFileByteLimit))
        return {};
    if (check.isRegular())
        return Unexpected{QStringLiteral("%1 is larger than %2 MiB: move it away first")
                              .arg(name)
                              .arg(ListFileByteLimit / (1024 * 1024))};
    return Unexpected{QStringLiteral("%1 %2").arg(name, check.description())};
}

Expected<void> Take(const QString& path, QList<Snapshot>& snapshots)
{
    const WholeFile file = ReadWholeFile(path);
    if (file.missing) {
        snapshots.append({path, std::nullopt});
        return {};
    }
    if (!file.read())
        return Unexpected{QStringLiteral("%1 %2").arg(QFileInfo(path).fileName(), file.error)};
    snapshots.append({path, file.bytes});
    return {};
}

// Puts one file back; a file that is as it was is not written again.
Expected<void> PutBack(const Snapshot& snapshot)
{
    const WholeFile now = ReadWholeFile(snapshot.path);
    const QString name = QFileInfo(snapshot.path).fileName();
    if (!snapshot.bytes) {
        if (now.missing || QFile::remove(snapshot.path))
            return {};
        return Unexpected{QStringLiteral("%1 could not be removed again").arg(name)};
    }
    if (now.read() && now.bytes == *snapshot.bytes)
        return {};
    const Expected<void> restored = SaveAtomically(snapshot.path, *snapshot.bytes, false);
    if (restored)
        return {};
    return Unexpected{QStringLiteral("%1 could not be put back (%2)").arg(name, restored.error())};
}

// What could not be put back; empty when everything was.
[[nodiscard]] QString PutAllBack(const QList<Snapshot>& snapshots)
{
    QStringList failures;
    for (qsizetype i = snapshots.size() - 1; i >= 0; --i) {
        if (const Expected<void> back = PutBack(snapshots[i]); !back)
            failures.append(back.error());
    }
    return failures.join(QStringLiteral(", "));
}

} // namespace

Expected<void, SaveAllFailure> SaveAllOrNone(const QList<PlannedFile>& files, bool keepBackups)
{
    const auto touched = [keepBackups](const PlannedFile& file) {
        QStringList paths(file.path);
        if (keepBackups)
            paths.append(BackupPath(file.path));
        return paths;
    };
    for (const PlannedFile& file : files) {
        for (const QString& path : touched(file)) {
            if (const Expected<void> usable = Usable(path); !usable)
                return Unexpected{SaveAllFailure{file.path, usable.error(), QString()}};
        }
    }
    QList<Snapshot> snapshots;
    for (const PlannedFile& file : files) {
        Expected<void> step;
        for (const QString& path : touched(file)) {
            if (step)
                step = Take(path, snapshots);
        }
        if (step)
            step = SaveAtomically(file.path, file.bytes, keepBackups);
        if (step)
            continue;
        return Unexpected{SaveAllFailure{file.path, step.error(), PutAllBack(snapshots)}};
    }
    return {};
}

} // namespace vialwright
