/*
 * fsync works on the descriptor, so bytes still in the QFileDevice's own buffer must be flushed
 * beforehand.
 */
#include "platform/SyncToDisk.h"

#include <cerrno>

#include <unistd.h>

namespace vialwright {

Expected<void> SyncToDisk(QFileDevice& file)
{
    if (::fsync(file.handle()) != 0)
        return Unexpected{qt_error_string(errno)};
    return {};
}

} // namespace vialwright
