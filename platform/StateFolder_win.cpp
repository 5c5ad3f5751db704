#include "platform/StateFolder.h"

#include <QStandardPaths>

namespace vialwright {

QString StateHome()
{
    const QString local = qEnvironmentVariable("LOCALAPPDATA");
    if (!local.isEmpty() && QDir::isAbsolutePath(local))
        return QDir::cleanPath(QDir::fromNativeSeparators(local));
    // GenericDataLocation is the same folder, as the shell knows it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

} // namespace vialwright
