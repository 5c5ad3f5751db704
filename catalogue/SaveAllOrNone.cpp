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

QString BackupOf(const QString& path)
{
    return path + QStringLiteral(".bak");
}

// A file as it stood before the first save, to put back should a later one fail.
struct Snapshot
{
    QString path;
    std::optional<QByteArray> bytes; // none: nothing stood there
};

[[nodiscard]] QString Unusable(const QString& path)
{
    const FileCheck check = CheckFile(path);
    const QString name = QFileInfo(path).fileName();
    switch (check.kind) {
    case FileCheck::Kind::Missing:
        return QString();
    case FileCheck::Kind::Regular:
        if (check.size <= ListFileByteLimit)
            return QString();
        return QStringLiteral("%1 is larger than %2 MiB: move it away first")
            .arg(name)
            .arg(ListFileByteLimit / (1024 * 1024));
    case FileCheck::Kind::NotRegular:
        return QStringLiteral("%1 is not a regular file (%2)").arg(name, check.detail);
    case FileCheck::Kind::Unreadable:
        return QStringLiteral("%1 cannot be read (%2)").arg(name, check.detail);
    }
    return QString();
}

[[nodiscard]] QString Take(const QString& path, QList<Snapshot>& snapshots)
{
    const WholeFile file = ReadWholeFile(path);
    if (file.missing) {
        snapshots.append({path, std::nullopt});
        return QString();
    }
    if (!file.read())
        return QStringLiteral("%1 %2").arg(QFileInfo(path).fileName(), file.error);
    snapshots.append({path, file.bytes});
    return QString();
}

// Puts one file back; a file that is as it was is not written again.
[[nodiscard]] QString PutBack(const Snapshot& snapshot)
{
    const WholeFile now = ReadWholeFile(snapshot.path);
    const QString name = QFileInfo(snapshot.path).fileName();
    if (!snapshot.bytes) {
        if (now.missing || QFile::remove(snapshot.path))
            return QString();
        return QStringLiteral("%1 could not be removed again").arg(name);
    }
    if (now.read() && now.bytes == *snapshot.bytes)
        return QString();
    const SaveResult restored = SaveAtomically(snapshot.path, *snapshot.bytes, false);
    if (restored.ok)
        return QString();
    return QStringLiteral("%1 could not be put back (%2)").arg(name, restored.error);
}

[[nodiscard]] QString PutAllBack(const QList<Snapshot>& snapshots)
{
    QStringList failures;
    for (qsizetype i = snapshots.size() - 1; i >= 0; --i) {
        if (const QString failed = PutBack(snapshots[i]); !failed.isEmpty())
            failures.append(failed);
    }
    return failures.join(QStringLiteral(", "));
}

} // namespace

SaveAllResult SaveAllOrNone(const QList<PlannedFile>& files, bool keepBackups)
{
    const auto touched = [keepBackups](const PlannedFile& file) {
        QStringList paths(file.path);
        if (keepBackups)
            paths.append(BackupOf(file.path));
        return paths;
    };
    for (const PlannedFile& file : files) {
        for (const QString& path : touched(file)) {
            if (const QString unusable = Unusable(path); !unusable.isEmpty())
                return {false, file.path, unusable, QString()};
        }
    }
    QList<Snapshot> snapshots;
    for (const PlannedFile& file : files) {
        QString failed;
        for (const QString& path : touched(file)) {
            if (failed.isEmpty())
                failed = Take(path, snapshots);
        }
        if (failed.isEmpty()) {
            const SaveResult saved = SaveAtomically(file.path, file.bytes, keepBackups);
            if (saved.ok)
                continue;
            failed = saved.error;
        }
        return {false, file.path, failed, PutAllBack(snapshots)};
    }
    return {true, QString(), QString(), QString()};
}

} // namespace vialwright
