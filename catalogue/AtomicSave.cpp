#include "catalogue/AtomicSave.h"

#include "catalogue/DeviceWrite.h"
#include "catalogue/ReplacementHook.h"
#include "catalogue/SaveNames.h"
#include "platform/RegularFile.h"
#include "platform/ReplaceFile.h"
#include "platform/SyncToDisk.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

namespace vialwright {

namespace {

using Refused = Unexpected<SaveRefusal>;

[[nodiscard]] Refused Refuse(QString reason, bool fileLeft = false)
{
    return Refused{SaveRefusal{std::move(reason), fileLeft}};
}

// A file that cannot be written is not replaced either, though its folder would allow it:
// read-only is the user's word that it stays as it is. Opening it to append changes nothing
// in it, and where it cannot be written that open fails with the system's own reason.
Expected<void> Writable(const QString& path)
{
    if (!CheckFile(path).isRegular())
        return {};
    QFile target(path);
    if (target.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        return {};
    return Unexpected{target.errorString()};
}

// Undoes a swap whose replaced version the check wants kept in the file: the two swap again,
// and what comes out is the new file. Returns what the reason then has to add.
[[nodiscard]] QString SwapBack(const Replacement& swapped, const QString& target)
{
    const Expected<Replacement> back =
        SwapIn(swapped.replacedAt, target, TemporaryPath(target, QStringLiteral("old")));
    if (!back || back->outcome != Replacement::Outcome::Swapped)
        return QStringLiteral("; that version could not be put back (%1), and it is kept as %2")
            .arg(back.error(), QFileInfo(swapped.replacedAt).fileName());
    (void)QFile::remove(back->replacedAt);
    return QString();
}

Expected<QString, SaveRefusal> Replace(const QString& staged, const QString& target,
                                       const ReplacedCheck& check)
{
    const auto judge = [&check](const FileNow& replaced) {
        return check ? check(replaced) : ReplacedVerdict{};
    };
    AtReplacement(ReplacementMoment::Before);
    const Expected<Replacement> swapped =
        SwapIn(staged, target, TemporaryPath(target, QStringLiteral("old")));
    AtReplacement(ReplacementMoment::After);
    if (!swapped) {
        (void)QFile::remove(staged);
        return Refuse(swapped.error());
    }
    switch (swapped->outcome) {
    case Replacement::Outcome::Swapped: {
        const ReplacedVerdict verdict = judge(ReadFileNow(swapped->replacedAt));
        if (verdict.putBack)
            return Refuse(verdict.reason + SwapBack(*swapped, target), true);
        // One that cannot be removed is a leftover of ours, removed by a later save.
        (void)QFile::remove(swapped->replacedAt);
        return verdict.changedCopy;
    }
    case Replacement::Outcome::Created:
        return QString();
    case Replacement::Outcome::Unsupported: {
        // The file system cannot swap: the look is taken as late as it can be, just before.
        const ReplacedVerdict verdict = judge(ReadFileNow(target));
        if (verdict.putBack) {
            (void)QFile::remove(staged);
            return Refuse(verdict.reason, true);
        }
        if (const Expected<void> renamed = RenameOver(staged, target); !renamed) {
            (void)QFile::remove(staged);
            return Refuse(renamed.error());
        }
        return verdict.changedCopy;
    }
    }
    Q_UNREACHABLE();
    return QString();
}

Expected<QString, SaveRefusal> WriteChecked(const QString& path, const ChunkSource& source,
                                            const ReplacedCheck& check)
{
    const QString target = FileToReplace(path);
    if (const Expected<void> writable = Writable(target); !writable)
        return Refuse(writable.error());
    const Expected<QString> staged = StageFile(target, source);
    if (!staged)
        return Refuse(staged.error());
    return Replace(*staged, target, check);
}

// Copies the file as it is now to "<file>.bak", replacing an older copy, a piece at a time
// (the file may be too large to be read whole). A file that is gone has nothing to keep.
Expected<void> KeepBackup(const QString& path)
{
    const QString backupPath = BackupPath(path);
    const auto failed = [&](const QString& reason) {
        return Unexpected{QStringLiteral("could not keep the old file as %1 (%2)")
                              .arg(QFileInfo(backupPath).fileName(), reason)};
    };
    if (const Expected<void> usable = UsableSaveTarget(backupPath); !usable)
        return failed(usable.error());
    RegularFile old(path);
    if (old.check().isMissing())
        return {};
    if (!old.check().isRegular())
        return failed(QStringLiteral("it %1").arg(old.check().description()));
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    const Expected<void> written =
        WriteAtomically(backupPath, [&](QByteArrayView& chunk, QString& error) {
            const qint64 got = old.read(buffer.data(), buffer.size());
            if (got < 0)
                error = old.errorString();
            chunk = QByteArrayView(buffer.constData(), qMax(got, qint64(0)));
            return got > 0;
        });
    if (!written)
        return failed(written.error());
    return {};
}

[[nodiscard]] ChunkSource WholeBytes(const QByteArray& bytes)
{
    return [&bytes, given = false](QByteArrayView& chunk, QString&) mutable {
        chunk = bytes;
        return !std::exchange(given, true);
    };
}

} // namespace

QString FileToReplace(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

Expected<void> UsableSaveTarget(const QString& path)
{
    const FileCheck target = CheckFile(path);
    if (target.isRegular() || target.isMissing())
        return {};
    return Unexpected{QStringLiteral("%1 %2, so it was not written")
                          .arg(QFileInfo(path).fileName(), target.description())};
}

QString BackupPath(const QString& path)
{
    return path + QStringLiteral(".bak");
}

bool OpenSaveFile(QSaveFile& file)
{
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

Expected<QString> StageFile(const QString& target, const ChunkSource& source)
{
    QFile file(TemporaryPath(target, QStringLiteral("new")));
    const auto failed = [&file](QString reason) {
        if (file.isOpen())
            file.close();
        (void)file.remove();
        return Unexpected{std::move(reason)};
    };
    // Unbuffered, so that every write reaches the file here and a short one is seen. NewOnly
    // never follows a link or writes into someone else's file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return Unexpected{file.errorString()};
    // The new file takes over who may read and write the old one.
    if (QFileInfo::exists(target))
        (void)file.setPermissions(QFile::permissions(target));
    QByteArrayView chunk;
    QString error;
    while (source(chunk, error)) {
        if (!WriteEveryByte(file, chunk))
            return failed(file.errorString());
    }
    if (!error.isEmpty())
        return failed(error);
    if (const Expected<void> synced = SyncToDisk(file); !synced)
        return failed(synced.error());
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failed(file.errorString());
    return file.fileName();
}

Expected<QString> StageBytes(const QString& target, const QByteArray& bytes)
{
    return StageFile(target, WholeBytes(bytes));
}

Expected<void> WriteAtomically(const QString& path, const ChunkSource& source)
{
    const Expected<QString, SaveRefusal> written = WriteChecked(path, source, {});
    if (!written)
        return Unexpected{written.error().reason};
    return {};
}

Expected<QString, SaveRefusal> SaveCheckingReplaced(const QString& path, const QByteArray& bytes,
                                                    bool keepBackup, const ReplacedCheck& check)
{
    if (const Expected<void> usable = UsableSaveTarget(path); !usable)
        return Refuse(usable.error());
    RemoveLeftovers(FileToReplace(path));
    RemoveLeftovers(FileToReplace(BackupPath(path)));
    if (keepBackup) {
        if (const Expected<void> backup = KeepBackup(path); !backup)
            return Refuse(backup.error());
    }
    return WriteChecked(path, WholeBytes(bytes), check);
}

Expected<void> SaveAtomically(const QString& path, const QByteArray& bytes, bool keepBackup)
{
    const Expected<QString, SaveRefusal> saved = SaveCheckingReplaced(path, bytes, keepBackup, {});
    if (!saved)
        return Unexpected{saved.error().reason};
    return {};
}

QString SaveFileError(const QSaveFile& file)
{
    if (file.isOpen())
        return file.errorString();
    const Expected<void> writable = Writable(file.fileName());
    return writable ? file.errorString() : writable.error();
}

} // namespace vialwright
