/*
 * Sorts the mode from a stat call into the kinds a file check reports. A mode holds one file type,
 * so the order of the tests does not matter; a type not tested for, such as a symbolic link's own,
 * becomes Other.
 */
#pragma once

// Private to the Unix half of platform/.

#include "platform/FileCheck.h"

#include <sys/stat.h>

namespace vialwright {

[[nodiscard]] inline FileCheck::Kind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileCheck::Kind::Regular;
    if (S_ISDIR(mode))
        return FileCheck::Kind::Folder;
    if (S_ISFIFO(mode))
        return FileCheck::Kind::NamedPipe;
    if (S_ISCHR(mode))
        return FileCheck::Kind::CharacterDevice;
    if (S_ISBLK(mode))
        return FileCheck::Kind::BlockDevice;
    if (S_ISSOCK(mode))
        return FileCheck::Kind::Socket;
    return FileCheck::Kind::Other;
}

} // namespace vialwright
