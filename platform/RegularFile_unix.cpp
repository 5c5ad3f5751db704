#include "platform/RegularFile.h"

#include "platform/FileKind_unix_p.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vialwright {

namespace {

using Kind = FileCheck::Kind;

[[nodiscard]] FileCheck FromStat(const struct stat& info)
{
    const Kind kind = KindOf(info.st_mode);
    return {kind, QString(), kind == Kind::Regular ? qint64(info.st_size) : 0};
}

} // namespace

FileCheck CheckFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(native.constData(), &info) == 0)
        return FromStat(info);
    const int error = errno;
    if (error != ENOENT)
        return FileCheck::unreadable(qt_error_string(error));
    // Only a path with nothing at all there is missing; a link to nothing must not be
    // mistaken for a first start, or the save would create the file it points to.
    struct stat link = {};
    if (::lstat(native.constData(), &link) == 0)
        return FileCheck::unreadable(
            QStringLiteral("a symbolic link to nothing: %1").arg(qt_error_string(error)));
    return {};
}

RegularFile::RegularFile(const QString& path)
{
    m_check = CheckFile(path);
    if (!m_check.isRegular())
        return;
    // Without O_NONBLOCK a pipe put in the file's place since the check would block the open
    // until some writer came, which may be never.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        m_check = FileCheck::unreadable(qt_error_string(errno));
        return;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        m_check = FileCheck::unreadable(qt_error_string(errno));
        ::close(fd);
        return;
    }
    m_check = FromStat(info);
    if (!m_check.isRegular()) {
        ::close(fd);
        return;
    }
    if (!m_file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle)) {
        m_check = FileCheck::unreadable(m_file.errorString());
        ::close(fd);
    }
}

} // namespace vialwright
