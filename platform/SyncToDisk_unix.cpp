#include "platform/SyncToDisk.h"

#include <cerrno>

#include <unistd.h>

namespace vialwright {

QString SyncToDisk(QFileDevice& file)
{
    if (::fsync(file.handle()) != 0)
        return qt_error_string(errno);
    return {};
}

} // namespace vialwright
