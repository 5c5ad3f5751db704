/*
 * Picks an exception's text by its dynamic type and finishes it for the error box.
 */
#include "app/ErrorDisplay.h"

#include <new>

namespace vialwright {

QString ErrorBoxText(const QString& message)
{
    // back() needs a non-empty text. "!" sorts below ".", so "Stop!" stays as it is.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

QString ErrorMessage(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return own->message();
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral("Out of memory");
    return QString::fromLocal8Bit(error.what());
}

} // namespace vialwright
