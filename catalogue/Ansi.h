#pragma once

#include "catalogue/Text.h"

#include <QString>
#include <QStringView>

#include <array>

namespace vialwright {

// Windows-1252 both ways by a fixed table of its own, every byte mapped, whatever ICU the
// machine has: a second path beside platform/CodePage, for the tests and fuzzers that check the
// 8-bit lists against it. The catalogue's texts are UTF-8.

// Every byte decodes; the five bytes Windows-1252 leaves undefined become U+0081 and so on.
[[nodiscard]] QString DecodeAnsi(QByteArrayView bytes);

// The byte Windows-1252 has for c, the one DecodeAnsi turns into c; -1 when it has none.
[[nodiscard]] int AnsiByteOf(char32_t c);

// A character Windows-1252 lacks becomes '?': never 0x1A, which would end a list file early.
[[nodiscard]] Text EncodeAnsi(QStringView text);

// The UTF-8 form of one byte, the character DecodeAnsi gives for it: one to three bytes, held in
// four so that a writer may copy every entry whole.
struct Utf8OfAnsi
{
    std::array<char, 4> bytes{};
    quint8 size = 0;
};

// Every byte's UTF-8 form, by byte value: for writers that convert a byte at a time.
[[nodiscard]] const std::array<Utf8OfAnsi, 256>& AnsiUtf8Table();

} // namespace vialwright
