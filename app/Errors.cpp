/*
 * Converts typed text to an integer, turning a refusal by TextToInteger into an exception that
 * quotes the text.
 */
#include "app/Errors.h"

#include "catalogue/IntegerText.h"

namespace vialwright {

void RaiseConvertError(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

qint32 StrToInt(const QString& text)
{
    if (auto value = TextToInteger(text.toLatin1()))
        return *value;
    RaiseConvertError(text);
}

} // namespace vialwright
