#include "platform/ReplaceFile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif
#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif

namespace vialwright {

namespace {

// Through the system call itself: older C libraries have no wrapper for it.
[[nodiscard]] int Rename2(const QByteArray& from, const QByteArray& to, unsigned flags)
{
    return int(
        ::syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), flags));
}

// What a file system says when it has no such rename; the others are real failures.
[[nodiscard]] bool NotSupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// Another program that makes and removes the target as fast as we look would keep us here.
constexpr int MaxTries = 100;

} // namespace

Expected<Replacement> SwapIn(const QString& newPath, const QString& target, const QString&)
{
    const QByteArray from = QFile::encodeName(newPath);
    const QByteArray to = QFile::encodeName(target);
    for (int attempt = 0; attempt < MaxTries; ++attempt) {
        if (Rename2(from, to, RENAME_EXCHANGE) == 0)
            return Replacement{Replacement::Outcome::Swapped, newPath};
        int error = errno;
        if (error == ENOENT && QFile::exists(newPath)) {
            // Nothing at the target: put the new file there unless one appears meanwhile.
            if (Rename2(from, to, RENAME_NOREPLACE) == 0)
                return Replacement{Replacement::Outcome::Created, QString()};
            error = errno;
            if (error == EEXIST)
                continue;
            if (NotSupported(error)) {
                // A hard link is made only where nothing stands either.
                if (::link(from.constData(), to.constData()) == 0) {
                    ::unlink(from.constData());
                    return Replacement{Replacement::Outcome::Created, QString()};
                }
                error = errno;
                if (error == EEXIST)
                    continue;
            }
        }
        if (NotSupported(error))
            return Replacement{Replacement::Outcome::Unsupported, QString()};
        return Unexpected{qt_error_string(error)};
    }
    return Unexpected{QStringLiteral("another program keeps making and removing the file")};
}

Expected<void> RenameOver(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    return Unexpected{qt_error_string(errno)};
}

} // namespace vialwright
