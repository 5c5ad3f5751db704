#include "catalogue/AtomicSave.h"

#include "catalogue/DeviceWrite.h"
#include "platform/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

namespace vialwright {

namespace {

// A save in flight writes its temporary file all the time; one left untouched this long is
// no save's any more.
constexpr qint64 LeftoverAgeSeconds = 10 * 60;

// QSaveFile names its temporary file after the target: a dot and six random letters, upper
// and lower case mixed. A name of one case only ("Types.pot.backup") is more likely the user's
// own and is left alone, at the cost of the few leftovers that happen to be named so.
[[nodiscard]] bool IsLeftoverSuffix(QStringView suffix)
{
    if (suffix.size() != 6)
        return false;
    bool upper = false;
    bool lower = false;
    for (const QChar c : suffix) {
        const bool isUpper = c >= u'A' && c <= u'Z';
        const bool isLower = c >= u'a' && c <= u'z';
        if (!isUpper && !isLower)
            return false;
        upper = upper || isUpper;
        lower = lower || isLower;
    }
    return upper && lower;
}

// A save killed between QSaveFile's link and rename leaves the whole new file beside the target
// under its temporary name, and nothing else would ever remove it.
void RemoveLeftovers(const QString& path)
{
    const QFileInfo target(path);
    const QString prefix = target.fileName() + u'.';
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-LeftoverAgeSeconds);
    const QFileInfoList entries = target.dir().entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (!name.startsWith(prefix) ||
            !IsLeftoverSuffix(QStringView(name).sliced(prefix.size())) || entry.isSymLink() ||
            entry.lastModified().toUTC() >= before)
            continue;
        // One that cannot be removed does no harm where it is; the save goes on.
        (void)QFile::remove(entry.filePath());
    }
}

} // namespace

QString BackupPath(const QString& path)
{
    return path + QStringLiteral(".bak");
}

bool OpenSaveFile(QSaveFile& file)
{
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

Expected<void> WriteAtomically(const QString& path, const ChunkSource& source)
{
    QSaveFile file(path);
    if (!OpenSaveFile(file))
        return Unexpected{SaveFileError(file)};
    QByteArrayView chunk;
    QString error;
    while (source(chunk, error)) {
        if (!WriteEveryByte(file, chunk)) {
            const QString reason = SaveFileError(file);
            file.cancelWriting();
            return Unexpected{reason};
        }
    }
    if (!error.isEmpty()) {
        file.cancelWriting();
        return Unexpected{error};
    }
    if (!file.commit())
        return Unexpected{SaveFileError(file)};
    return {};
}

namespace {

// Writing through anything but a regular file would feed a pipe, fill a device or create the
// file a dangling link points to, and a rename over it would put a file where the user keeps
// something else: such a target is left alone, with the reason.
Expected<void> RefusedTarget(const QString& path)
{
    const FileCheck target = CheckFile(path);
    if (target.isRegular() || target.isMissing())
        return {};
    return Unexpected{QStringLiteral("%1 %2, so it was not written")
                          .arg(QFileInfo(path).fileName(), target.description())};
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
    if (const Expected<void> usable = RefusedTarget(backupPath); !usable)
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

} // namespace

Expected<void> SaveAtomically(const QString& path, const QByteArray& bytes, bool keepBackup)
{
    if (Expected<void> usable = RefusedTarget(path); !usable)
        return usable;
    RemoveLeftovers(path);
    RemoveLeftovers(BackupPath(path));
    if (keepBackup) {
        if (Expected<void> backup = KeepBackup(path); !backup)
            return backup;
    }
    bool given = false;
    return WriteAtomically(path, [&](QByteArrayView& chunk, QString&) {
        chunk = bytes;
        return !std::exchange(given, true);
    });
}

QString SaveFileError(const QSaveFile& file)
{
    const QString path = file.fileName();
    if (file.isOpen() || !CheckFile(path).isRegular())
        return file.errorString();
    // Opening the target itself to append changes nothing in it, and where it cannot be
    // written that open fails with the system's own reason.
    QFile target(path);
    if (target.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        return file.errorString();
    return target.errorString();
}

} // namespace vialwright
