/*
 * Puts the rejected text into the message of the thrown exception.
 */
#include "app/Errors.h"

namespace vialwright {

void RaiseConvertError(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace vialwright
