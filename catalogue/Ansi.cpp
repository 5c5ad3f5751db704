#include "Ansi.h"

namespace vialwright {

QString DecodeAnsi(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes);
}

Text EncodeAnsi(QStringView text)
{
    return text.toLatin1();
}

} // namespace vialwright
