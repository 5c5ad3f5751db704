#include "catalogue/Recovery.h"

#include "catalogue/DeviceWrite.h"
#include "platform/StateFolder.h"
#include "platform/SyncToDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace vialwright {

namespace {

// Enough for the ends of several programs within one second; past that something is wrong.
constexpr int MaxAttempts = 1000;

// The types are the user's own: the folder and the file are for the owner alone.
constexpr QFile::Permissions OwnerOnlyFolder =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions OwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

// Makes the folder and each missing folder above it, or gives the reason it cannot.
Expected<void> MakeFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return {};
    if (info.exists() || info.isSymLink())
        return Unexpected{
            QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(folder))};
    const QString parent = info.path();
    if (parent != folder) {
        if (Expected<void> made = MakeFolder(parent); !made)
            return made;
    }
    if (QDir().mkdir(folder, OwnerOnlyFolder))
        return {};
    // QDir does not say why, and errno after it may be anyone's; the same request through the
    // standard library keeps the system's reason.
    std::error_code error;
    if (std::filesystem::create_directory(std::filesystem::path(folder.toStdU16String()), error)) {
        if (QFile::setPermissions(folder, OwnerOnlyFolder))
            return {};
        return Unexpected{
            QStringLiteral("%1 cannot be made private").arg(QDir::toNativeSeparators(folder))};
    }
    // Another program may have made it in the meantime.
    if (QFileInfo(folder).isDir())
        return {};
    return Unexpected{
        error ? QString::fromLocal8Bit(error.message())
              : QStringLiteral("%1 cannot be made").arg(QDir::toNativeSeparators(folder))};
}

// Writes every byte and makes sure they are on the disk before the system may go down.
Expected<void> WriteAllBytes(QFile& file, const QByteArray& bytes)
{
    if (!WriteEveryByte(file, bytes))
        return Unexpected{file.errorString()};
    if (Expected<void> synced = SyncToDisk(file); !synced)
        return synced;
    file.close();
    if (file.error() != QFileDevice::NoError)
        return Unexpected{file.errorString()};
    return {};
}

} // namespace

QString RecoveryFolder(const QString& stateHome, const QString& home)
{
    return QDir::cleanPath(XdgStateHome(stateHome, home) + QStringLiteral("/vialwright"));
}

QString RecoveryFolder()
{
    return QDir::cleanPath(StateHome() + QStringLiteral("/vialwright"));
}

QString RecoveryFileName(const QDateTime& when, int attempt)
{
    const QString stamp = when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (attempt <= 1)
        return QStringLiteral("Types-%1.pot").arg(stamp);
    return QStringLiteral("Types-%1-%2.pot").arg(stamp).arg(attempt);
}

QString PathOf(const RecoveryCopy& copy)
{
    return copy ? *copy : copy.error().path;
}

RecoveryCopy WriteRecoveryFile(const QByteArray& bytes, const QString& folder, const QDateTime& now)
{
    const QDir dir(folder);
    QString path = dir.filePath(RecoveryFileName(now));
    const auto failed = [&path](QString reason) {
        return Unexpected{RecoveryFailure{path, std::move(reason)}};
    };
    if (const Expected<void> made = MakeFolder(folder); !made)
        return failed(made.error());
    for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
        path = dir.filePath(RecoveryFileName(now, attempt));
        QFile file(path);
        // NewOnly fails on any name that is taken, a dangling link too, and never follows one.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                       OwnerOnlyFile)) {
            const QFileInfo taken(path);
            if (taken.exists() || taken.isSymLink())
                continue;
            return failed(file.errorString());
        }
        if (const Expected<void> written = WriteAllBytes(file, bytes); !written) {
            QString reason = written.error();
            // Half a copy would pass for the whole one.
            if (!file.remove())
                reason += QStringLiteral("; what was written of it is left there, not "
                                         "whole, as it could not be removed (%1)")
                              .arg(file.errorString());
            return failed(reason);
        }
        return path;
    }
    return failed(QStringLiteral("every name for this second is taken"));
}

QString UnsavedTypesMessage(const QString& saveError, const RecoveryCopy& kept)
{
    const QString failed =
        QStringLiteral("vialwright: the potion types could not be saved to \"Types.pot\" (") +
        saveError + QStringLiteral(")");
    const QString path = QDir::toNativeSeparators(PathOf(kept));
    if (kept)
        return failed + QStringLiteral("; a copy of them is kept in ") + path +
               QStringLiteral(".\n");
    return failed + QStringLiteral(", and no copy of them could be kept in ") + path +
           QStringLiteral(" (") + kept.error().reason + QStringLiteral(").\n");
}

} // namespace vialwright
