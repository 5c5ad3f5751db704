/*
 * Identifies a file by its device and inode numbers, which stat takes from a link's target, and
 * compares file names by exact case.
 */
#include "platform/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace vialwright {

std::optional<FileIdentity> IdentifyFile(const QString& path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

Qt::CaseSensitivity FileNameCase()
{
    return Qt::CaseSensitive;
}

} // namespace vialwright
