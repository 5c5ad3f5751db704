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

[[nodiscard]] SaveResult Failed(QString reason)
{
    return {false, std::move(reason), QString()};
}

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

SaveResult WriteAtomically(const QString& path, const ChunkSource& source)
{
    // Unbuffered, so that every write reaches the file here and a short one is seen: a
    // buffered write fails only inside commit(), whose flush error this Qt does not check,
    // and the cut-off file would replace the whole one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Failed(SaveFileError(file));
    QByteArrayView chunk;
    QString error;
    while (source(chunk, error)) {
        if (!WriteEveryByte(file, chunk)) {
            const QString reason = SaveFileError(file);
            file.cancelWriting();
            return Failed(reason);
        }
    }
    if (!error.isEmpty()) {
        file.cancelWriting();
        return Failed(error);
    }
    if (!file.commit())
        return Failed(SaveFileError(file));
    return {true, QString(), QString()};
}

namespace {

// Writing through anything but a regular file would feed a pipe, fill a device or create the
// file a dangling link points to, and a rename over it would put a file where the user keeps
// something else: such a target is left alone, with the reason.
[[nodiscard]] QString RefusedTarget(const QString& path)
{
    const FileCheck target = CheckFile(path);
    const QString name = QFileInfo(path).fileName();
    switch (target.kind) {
    case FileCheck::Kind::Regular:
    case FileCheck::Kind::Missing:
        return QString();
    case FileCheck::Kind::NotRegular:
        return QStringLiteral("%1 is not a regular file (%2), so it was not written")
            .arg(name, target.detail);
    case FileCheck::Kind::Unreadable:
        return QStringLiteral("%1 cannot be read (%2), so it was not written")
            .arg(name, target.detail);
    }
    return QString();
}

// Copies the file as it is now to "<file>.bak", replacing an older copy, a piece at a time
// (the file may be too large to be read whole). A file that is gone has nothing to keep.
[[nodiscard]] SaveResult KeepBackup(const QString& path)
{
    const QString backupPath = path + QStringLiteral(".bak");
    const auto failed = [&](const QString& reason) {
        return Failed(QStringLiteral("could not keep the old file as %1 (%2)")
                          .arg(QFileInfo(backupPath).fileName(), reason));
    };
    if (const QString refused = RefusedTarget(backupPath); !refused.isEmpty())
        return failed(refused);
    RegularFile old(path);
    switch (old.check().kind) {
    case FileCheck::Kind::Regular:
        break;
    case FileCheck::Kind::Missing:
        return {true, QString(), QString()};
    case FileCheck::Kind::NotRegular:
        return failed(QStringLiteral("it is not a regular file (%1)").arg(old.check().detail));
    case FileCheck::Kind::Unreadable:
        return failed(old.check().detail);
    }
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    const SaveResult written =
        WriteAtomically(backupPath, [&](QByteArrayView& chunk, QString& error) {
            const qint64 got = old.read(buffer.data(), buffer.size());
            if (got < 0)
                error = old.errorString();
            chunk = QByteArrayView(buffer.constData(), qMax(got, qint64(0)));
            return got > 0;
        });
    return written.ok ? written : failed(written.error);
}

} // namespace

SaveResult SaveAtomically(const QString& path, const QByteArray& bytes, bool keepBackup)
{
    if (const QString refused = RefusedTarget(path); !refused.isEmpty())
        return Failed(refused);
    RemoveLeftovers(path);
    RemoveLeftovers(path + QStringLiteral(".bak"));
    if (keepBackup) {
        if (SaveResult backup = KeepBackup(path); !backup.ok)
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
    if (file.isOpen() || CheckFile(path).kind != FileCheck::Kind::Regular)
        return file.errorString();
    // Opening the target itself to append changes nothing in it, and where it cannot be
    // written that open fails with the system's own reason.
    QFile target(path);
    if (target.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        return file.errorString();
    return target.errorString();
}

} // namespace vialwright
