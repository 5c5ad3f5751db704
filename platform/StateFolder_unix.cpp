/*
 * Finds the state folder from the environment and syncs open files by descriptor.
 */
#include "platform/StateFolder.h"

#include <cerrno>

#include <unistd.h>

namespace vialwright {

QString StateHome()
{
    return XdgStateHome(qEnvironmentVariable("XDG_STATE_HOME"), QDir::homePath());
}

QString SyncToDisk(QFileDevice& file)
{
    // Bytes still in Qt's own buffer are not covered.
    if (::fsync(file.handle()) != 0)
        return qt_error_string(errno);
    return {};
}

} // namespace vialwright
