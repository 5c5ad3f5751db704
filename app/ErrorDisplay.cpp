#include "ErrorDisplay.h"

namespace vialwright {

QString ErrorBoxText(const QString& message)
{
    return message;
}

QString ApplicationTitle(const QString& executablePath)
{
    return executablePath;
}

} // namespace vialwright
