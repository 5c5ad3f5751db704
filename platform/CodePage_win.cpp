#include "platform/CodePage.h"

#include <windows.h>

namespace vialwright {

int SystemCodePageNumber()
{
    return int(::GetACP());
}

std::optional<std::array<char16_t, 256>> SystemCodePageCharacters(int number)
{
    CPINFO info{};
    if (!::GetCPInfo(UINT(number), &info) || info.MaxCharSize != 1)
        return std::nullopt;
    std::array<char16_t, 256> characters{};
    for (int byte = 0; byte < 256; ++byte) {
        const char one = static_cast<char>(byte);
        wchar_t wide[2] = {};
        // Strict: an undefined byte fails rather than coming back as the system's best fit.
        const int got = ::MultiByteToWideChar(UINT(number), MB_ERR_INVALID_CHARS, &one, 1, wide, 2);
        characters[std::size_t(byte)] = got == 1 ? char16_t(wide[0]) : char16_t(0xFFFD);
    }
    return characters;
}

} // namespace vialwright
