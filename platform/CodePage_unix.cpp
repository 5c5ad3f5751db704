#include "platform/CodePage.h"

#include <QStringDecoder>

namespace vialwright {

int SystemCodePageNumber()
{
    // Linux has no code page of its own for 8-bit text: the lists' default.
    return 1252;
}

std::optional<std::array<char16_t, 256>> SystemCodePageCharacters(int number)
{
    // Qt converts the Windows code pages through ICU here.
    const QByteArray name = "windows-" + QByteArray::number(number);
    QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    std::array<char16_t, 256> characters{};
    for (int byte = 0; byte < 256; ++byte) {
        const char one = static_cast<char>(byte);
        const QString decoded = decoder.decode(QByteArrayView(&one, 1));
        characters[std::size_t(byte)] = decoded.size() == 1 ? decoded.at(0).unicode() : 0xFFFD;
    }
    return characters;
}

} // namespace vialwright
