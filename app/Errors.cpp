#include "Errors.h"

#include "Functions.h"

namespace vialwright {

qint32 StrToInt(const QString& text)
{
    if (auto value = TextToInteger(text.toLatin1()))
        return *value;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace vialwright
